// SPDX-License-Identifier: GPL-3.0-or-later
#include "book_check.h"

#include "book_file.h"
#include "chapter_limit.h"
#include "encoding_check.h"
#include "section_index.h"

namespace book_tools {

namespace {

constexpr std::int32_t kContentsSection = 2;
constexpr long kCountLineNumber = 2;
constexpr std::size_t kLongLine = 10000;

std::string countLineText(const TextFile &book)
{
    return book.lines.size() >= 2 ? book.lines[1] : std::string();
}

// Missing sections come in runs when the count line is too high, so a run
// is reported once instead of once per number.
void checkSectionsPresent(
    const TextFile &book, const SectionIndex &index, std::int32_t count, Diagnostics &found)
{
    const std::string expected = "; the count line asks for sections " + sectionRangeText(1, count);
    std::int64_t next = 1;
    auto reportGapBefore = [&](std::int64_t present) {
        if (present <= next)
            return;
        const auto first = static_cast<std::int32_t>(next);
        const auto last = static_cast<std::int32_t>(present - 1);
        const std::string what = first == last ? "section " : "sections ";
        found.push_back(makeError(
            book.path, kCountLineNumber, what + sectionRangeText(first, last) + " not found" + expected));
    };
    for (const std::int32_t section : index.presentSections(count)) {
        reportGapBefore(section);
        next = std::int64_t { section } + 1;
    }
    reportGapBefore(std::int64_t { count } + 1);
}

void checkTerminated(const TextFile &book, std::int32_t section, const SectionSpan &span, Diagnostics &found)
{
    if (!span.terminated) {
        found.push_back(
            makeError(book.path, static_cast<long>(span.marker) + 1, missingTerminatorMessage(section)));
    }
}

void checkNoMarkerInside(const TextFile &book, std::int32_t section, const SectionSpan &span,
    std::int32_t count, Diagnostics &found)
{
    for (std::size_t i = span.firstLine; i < span.endLine; ++i) {
        const auto inner = markerSection(book.lines[i]);
        if (inner && *inner >= 1 && *inner <= count) {
            const std::string marker = book::sectionMarker(section);
            found.push_back(makeWarning(book.path, static_cast<long>(i) + 1,
                "section " + marker + ": this line is the marker " + book::sectionMarker(*inner)
                    + " inside section " + marker + "; is the terminator of section " + marker
                    + " missing?"));
            return; // further markers follow from the same missing terminator
        }
    }
}

void checkContentsEntries(
    const TextFile &book, const SectionSpan &span, std::int32_t count, Diagnostics &found)
{
    const std::string prefix = "section " + book::sectionMarker(kContentsSection) + ": contents entry '";
    for (std::size_t i = span.firstLine; i < span.endLine; ++i) {
        const std::string &entry = book.lines[i];
        const long lineNumber = static_cast<long>(i) + 1;
        std::int32_t named = 0;
        try {
            named = book::contentsEntrySection(entry);
        } catch (const book::BookError &) {
            const bool tooLarge = book::isOutOfRange(book::TextBefore(book::TextAfter(entry, "("), ")"));
            found.push_back(makeError(book.path, lineNumber,
                prefix + entry
                    + (tooLarge ? "' names a section number out of range"
                                : "' has no section number in parentheses")));
            continue;
        }
        // A named section from 1 to the count that the book lacks is already
        // reported as not found.
        if (named < 1 || named > count) {
            found.push_back(makeError(book.path, lineNumber,
                prefix + entry + "' names section " + book::sectionMarker(named) + ", outside "
                    + sectionRangeText(1, count)));
        }
    }
}

// Nobody types such a line in one go, and the window slows down over it.
void checkLineLengths(const TextFile &book, Diagnostics &found)
{
    for (std::size_t i = 0; i < book.lines.size(); ++i) {
        const std::size_t length = book.lines[i].size();
        if (length > kLongLine) {
            found.push_back(makeWarning(book.path, static_cast<long>(i) + 1,
                "line of " + std::to_string(length) + " characters, longer than " + std::to_string(kLongLine)
                    + "; split it into shorter lines"));
        }
    }
}

// The window refuses such a section at load.
void checkWindowShowsSection(
    const TextFile &book, std::int32_t section, const SectionSpan &span, Diagnostics &found)
{
    book::SectionSize size;
    size.lines = span.lineCount();
    std::size_t longestAt = span.marker;
    for (std::size_t i = span.firstLine; i < span.endLine; ++i) {
        const std::string &line = book.lines[i];
        size.bytes += line.size();
        size.unbroken += book::unbrokenBytes(line);
        if (line.size() > size.longestLine) {
            size.longestLine = line.size();
            longestAt = i;
        }
    }
    if (const auto problem = book::chapterSizeProblem(size)) {
        const std::size_t at = size.longestLine > book::kMaxChapterLineBytes ? longestAt : span.marker;
        found.push_back(makeWarning(book.path, static_cast<long>(at) + 1,
            "section " + book::sectionMarker(section) + ": " + *problem));
    }
}

} // namespace

std::optional<std::int32_t> validSectionCount(const TextFile &book)
{
    const auto count = book::parseInteger(countLineText(book));
    if (!count || *count < 1)
        return std::nullopt;
    return count;
}

std::string sectionRangeText(std::int32_t first, std::int32_t last)
{
    const std::string text = book::sectionMarker(first);
    return first == last ? text : text + " to " + book::sectionMarker(last);
}

std::string missingTerminatorMessage(std::int32_t section)
{
    return "section " + book::sectionMarker(section)
        + ": no terminator line (ten hyphens) before the end of the file";
}

Diagnostics checkBookText(const TextFile &book)
{
    Diagnostics found;
    if (const auto warning = encodingWarning(book))
        found.push_back(*warning);
    checkLineLengths(book, found);

    const std::string countLine = countLineText(book);
    const auto count = validSectionCount(book);
    if (!count) {
        const std::string problem = book::IsInteger(countLine)
            ? "'" + countLine + "' is below 1; it must be the highest section number"
            : book::notAnIntegerMessage(countLine);
        found.push_back(makeError(book.path, kCountLineNumber, "count line: " + problem));
        sortByLine(found);
        return found;
    }

    const SectionIndex index(book.lines);
    checkSectionsPresent(book, index, *count, found);
    for (const std::int32_t section : index.presentSections(*count)) {
        const SectionSpan span = *index.find(section);
        checkTerminated(book, section, span, found);
        checkNoMarkerInside(book, section, span, *count, found);
        checkWindowShowsSection(book, section, span, found);
        if (section == kContentsSection)
            checkContentsEntries(book, span, *count, found);
    }
    sortByLine(found);
    return found;
}

} // namespace book_tools
