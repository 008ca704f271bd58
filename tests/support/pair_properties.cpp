// SPDX-License-Identifier: GPL-3.0-or-later
#include "pair_properties.h"

#include "book_check.h"
#include "book_file.h"
#include "pair_check.h"
#include "pair_writer.h"
#include "section_index.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pairproperties {

namespace {

// Reads sections as book::loadSection does, from the file's start, without
// reading the file anew for each, which costs the square of the number of
// sections. The line of each section's first marker is learnt in one plain
// line-by-line pass first; a section whose first marker lies past the line
// read last is read on from there, where book::FindSectionMarker must stop
// at that very line; any other section is read from a new reader at the
// file's start.
class SectionLoader
{
public:
    SectionLoader(std::string_view bytes, std::string name, std::int32_t count)
        : m_bytes(bytes)
        , m_name(std::move(name))
        , m_firstMarker(std::size_t(count) + 1, 0)
    {
        std::unordered_map<std::string, std::int32_t> sections;
        for (std::int32_t section = 1; section <= count; ++section)
            sections.emplace(book::sectionMarker(section), section);
        book::LineReader reader(bytes, m_name);
        std::string line;
        while (reader.readLine(line)) {
            const auto found = sections.find(line);
            if (found != sections.end() && m_firstMarker[std::size_t(found->second)] == 0)
                m_firstMarker[std::size_t(found->second)] = reader.lineNumber();
        }
    }

    // The section's lines into lines; empty, or how the reading broke the
    // promise. Throws book::BookError as book::loadSection does.
    std::string load(std::int32_t section, std::vector<std::string> &lines)
    {
        const long first = m_firstMarker[std::size_t(section)];
        if (!m_reader || first == 0 || first <= m_reader->lineNumber())
            m_reader = std::make_unique<book::LineReader>(m_bytes, m_name);
        book::FindSectionMarker(*m_reader, section);
        if (m_reader->lineNumber() != first)
            return "section " + book::sectionMarker(section) + " of " + m_name + " is found at line "
                + std::to_string(m_reader->lineNumber()) + ", its first marker is line "
                + std::to_string(first);
        lines.clear();
        book::ReadSectionLines(*m_reader, [&lines](const std::string &line) { lines.push_back(line); });
        return {};
    }

private:
    std::string_view m_bytes;
    std::string m_name;
    std::vector<long> m_firstMarker; // 1-based line numbers by section, 0 for none
    std::unique_ptr<book::LineReader> m_reader;
};

std::string checkedThenLoaded(const book_tools::TextFile &book, const book_tools::TextFile &companion,
    std::string_view bookBytes, std::string_view companionBytes, const book_tools::Diagnostics &findings)
{
    if (book_tools::countErrors(findings) > 0)
        return {};
    const bool warned = !findings.empty();
    const std::int32_t count = *book_tools::validSectionCount(book);
    const std::vector<std::string> bookText = book_tools::textLines(book);
    const book_tools::SectionIndex bookIndex(bookText);
    const book_tools::SectionIndex companionIndex(book_tools::textLines(companion));
    SectionLoader bookLoader(bookBytes, book.path, count);
    SectionLoader companionLoader(companionBytes, companion.path, count);
    std::vector<std::string> bookLines;
    std::vector<std::string> companionLines;
    for (std::int32_t section = 1; section <= count; ++section) {
        const std::string marker = book::sectionMarker(section);
        const auto bookSpan = bookIndex.find(section);
        const auto companionSpan = companionIndex.find(section);
        if (!bookSpan || !companionSpan)
            return "section " + marker + " passed the check without a marker";
        try {
            if (std::string broken = bookLoader.load(section, bookLines); !broken.empty())
                return broken;
            const auto first = bookText.begin() + std::ptrdiff_t(bookSpan->firstLine);
            if (!std::equal(
                    bookLines.begin(), bookLines.end(), first, first + std::ptrdiff_t(bookSpan->lineCount())))
                return "section " + marker + " of the book loads other lines than the check saw";
            if (std::string broken = companionLoader.load(section, companionLines); !broken.empty())
                return broken;
            if (companionLines.size() != companionSpan->lineCount())
                return "section " + marker
                    + " of the companion loads another number of lines than the check saw";
            if (companionLines.size() < bookLines.size()
                || (!warned && companionLines.size() != bookLines.size()))
                return "section " + marker + " has other line counts in book and companion";
        } catch (const book::BookError &e) {
            return "section " + marker + " does not load: " + e.what();
        }
    }
    return {};
}

} // namespace

std::string brokenPromise(std::string_view bookBytes, std::string_view companionBytes)
{
    const auto book = book_tools::textFileFromBytes("libro.txt", bookBytes);
    const auto companion = book_tools::textFileFromBytes("libro.tx2", companionBytes);
    return checkedThenLoaded(
        book, companion, bookBytes, companionBytes, book_tools::checkPairText(book, companion));
}

std::string brokenPromise(const book_tools::TextFile &book, const book_tools::TextFile &companion)
{
    return brokenPromise(book, companion, book_tools::checkPairText(book, companion));
}

std::string brokenPromise(const book_tools::TextFile &book, const book_tools::TextFile &companion,
    const book_tools::Diagnostics &findings)
{
    return checkedThenLoaded(
        book, companion, book_tools::joinedRawLines(book), book_tools::joinedRawLines(companion), findings);
}

} // namespace pairproperties
