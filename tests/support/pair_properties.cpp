// SPDX-License-Identifier: GPL-3.0-or-later
#include "pair_properties.h"

#include "book_check.h"
#include "book_file.h"
#include "pair_check.h"
#include "pair_writer.h"
#include "section_index.h"

#include <algorithm>
#include <vector>

namespace pairproperties {

namespace {

std::vector<std::string> loaded(std::string_view bytes, const std::string &name, std::int32_t section)
{
    std::vector<std::string> lines;
    book::loadSection(bytes, name, section, [&lines](const std::string &line) { lines.push_back(line); });
    return lines;
}

std::string checkedThenLoaded(const book_tools::TextFile &book, const book_tools::TextFile &companion,
    std::string_view bookBytes, std::string_view companionBytes)
{
    const book_tools::Diagnostics findings = book_tools::checkPairText(book, companion);
    if (book_tools::countErrors(findings) > 0)
        return {};
    const bool warned = !findings.empty();
    const std::int32_t count = *book_tools::validSectionCount(book);
    const std::vector<std::string> bookText = book_tools::textLines(book);
    const book_tools::SectionIndex bookIndex(bookText);
    const book_tools::SectionIndex companionIndex(book_tools::textLines(companion));
    for (std::int32_t section = 1; section <= count; ++section) {
        const std::string marker = book::sectionMarker(section);
        const auto bookSpan = bookIndex.find(section);
        const auto companionSpan = companionIndex.find(section);
        if (!bookSpan || !companionSpan)
            return "section " + marker + " passed the check without a marker";
        try {
            const std::vector<std::string> bookLines = loaded(bookBytes, book.path, section);
            const auto first = bookText.begin() + std::ptrdiff_t(bookSpan->firstLine);
            if (!std::equal(
                    bookLines.begin(), bookLines.end(), first, first + std::ptrdiff_t(bookSpan->lineCount())))
                return "section " + marker + " of the book loads other lines than the check saw";
            const std::size_t companionLines = loaded(companionBytes, companion.path, section).size();
            if (companionLines != companionSpan->lineCount())
                return "section " + marker
                    + " of the companion loads another number of lines than the check saw";
            if (companionLines < bookLines.size() || (!warned && companionLines != bookLines.size()))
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
    return checkedThenLoaded(book, companion, bookBytes, companionBytes);
}

std::string brokenPromise(const book_tools::TextFile &book, const book_tools::TextFile &companion)
{
    return checkedThenLoaded(
        book, companion, book_tools::joinedRawLines(book), book_tools::joinedRawLines(companion));
}

} // namespace pairproperties
