// SPDX-License-Identifier: GPL-3.0-or-later
#include "book_check.h"

#include "book_file.h"
#include "chapter_limit.h"
#include "line_layout.h"

#include <algorithm>

namespace book_tools {

namespace {

constexpr std::int32_t kContentsSection = 2;
constexpr long kCountLineNumber = 2;
// Used only in the message; which lines count as long is decided by LineLayout::longLines.
constexpr std::size_t kLongLine = 10000;

// Missing sections come in runs when the count line is too high, so a run
// is reported once instead of once per number.
void checkSectionsPresent(
    const TextFile &book, const LineLayout &index, std::int32_t count, Diagnostics &found)
{
    const std::string expected = "; the count line asks for sections " + sectionRangeText(1, count);
    // The lowest section number not yet seen. With count 5 and sections 1, 2 and 5 present, the
    // gap before 5 reports "sections [3] to [4] not found", and the closing call with 6 finds
    // none. The 64-bit type keeps count + 1 from overflowing, and the walk expects presentSections
    // in ascending order.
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
    // Reports any run missing at the end, up to and including the count.
    reportGapBefore(std::int64_t { count } + 1);
}

// Marker indices are 0-based, so + 1 gives the file line of the marker, where the error is placed.
void checkTerminated(const TextFile &book, std::int32_t section, const SectionSpan &span, Diagnostics &found)
{
    if (!span.terminated) {
        found.push_back(
            makeError(book.path, static_cast<long>(span.marker) + 1, missingTerminatorMessage(section)));
    }
}

// The markers are ordered by line, so lower_bound finds the first one at or after the span's first
// line, and the walk stops at the span's end. A marker whose number lies outside 1 to the count is
// ignored as ordinary text.
void checkNoMarkerInside(const TextFile &book, const LineLayout &layout, std::int32_t section,
    const SectionSpan &span, std::int32_t count, Diagnostics &found)
{
    const auto &markers = layout.markers();
    auto inner = std::lower_bound(markers.begin(), markers.end(), span.firstLine,
        [](const LineLayout::Marker &marker, std::size_t line) { return marker.line < line; });
    for (; inner != markers.end() && inner->line < span.endLine; ++inner) {
        if (inner->section >= 1 && inner->section <= count) {
            const std::string marker = book::sectionMarker(section);
            found.push_back(makeWarning(book.path, static_cast<long>(inner->line) + 1,
                "section " + marker + ": this line is the marker " + book::sectionMarker(inner->section)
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
    // Reads the span's lines one at a time through a cursor. The loop also stops when the cursor
    // runs out before endLine.
    LineCursor cursor(book);
    cursor.moveTo(span.firstLine);
    std::string entry;
    for (std::size_t i = span.firstLine; i < span.endLine && cursor.next(entry); ++i) {
        const long lineNumber = static_cast<long>(i) + 1;
        std::int32_t named = 0;
        try {
            named = book::contentsEntrySection(entry);
        } catch (const book::BookError &) {
            // A malformed entry is told apart by the text between "(" and ")": an out-of-range
            // number gets its own message, anything else is reported as no number.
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
            // With count 3, an entry "Fine (7)" gives "names section [7], outside [1] to [3]".
            found.push_back(makeError(book.path, lineNumber,
                prefix + entry + "' names section " + book::sectionMarker(named) + ", outside "
                    + sectionRangeText(1, count)));
        }
    }
}

// Nobody types such a line in one go, and the window slows down over it.
void checkLineLengths(const TextFile &book, const LineLayout &layout, Diagnostics &found)
{
    // One warning per long line, at its 1-based line number.
    for (const LineLayout::LongLine &line : layout.longLines()) {
        found.push_back(makeWarning(book.path, static_cast<long>(line.line) + 1,
            "line of " + std::to_string(line.length) + " characters, longer than " + std::to_string(kLongLine)
                + "; split it into shorter lines"));
    }
}

// The window refuses such a section at load.
void checkWindowShowsSection(const TextFile &book, const LineLayout &layout, std::int32_t section,
    const SectionSpan &span, Diagnostics &found)
{
    const LineLayout::SpanSize size = layout.sizeOf(span);
    if (const auto problem = book::chapterSizeProblem(size.size)) {
        // A warning about an overlong line points at that line; any other size problem points at
        // the section's marker.
        const std::size_t at
            = size.size.longestLine > book::kMaxChapterLineBytes ? size.longestAt : span.marker;
        found.push_back(makeWarning(book.path, static_cast<long>(at) + 1,
            "section " + book::sectionMarker(section) + ": " + *problem));
    }
}

} // namespace

// Non-integers, zero and negatives all give nullopt.
std::optional<std::int32_t> validSectionCount(const LineLayout &book)
{
    const auto count = book::parseInteger(book.countLine());
    if (!count || *count < 1)
        return std::nullopt;
    return count;
}

// For example, (3, 3) gives the marker of 3 alone, and (1, 4) gives the markers of 1 and 4 joined
// by " to ".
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

// Builds the layout, then delegates to the overload that takes one.
std::optional<std::int32_t> validSectionCount(const TextFile &book)
{
    return validSectionCount(LineLayout(book));
}

Diagnostics checkBookText(const TextFile &book)
{
    return checkBookText(book, LineLayout(book));
}

// The encoding and line-length findings come first, since they need no count. An invalid count
// line stops the check before the per-section checks, which all need the count. The result is
// sorted last, so findings on one line keep the order they were added in.
Diagnostics checkBookText(const TextFile &book, const LineLayout &layout)
{
    Diagnostics found;
    if (const auto &warning = layout.encodingWarning())
        found.push_back(*warning);
    checkLineLengths(book, layout, found);

    const std::string &countLine = layout.countLine();
    const auto count = validSectionCount(layout);
    if (!count) {
        // An integer that is rejected must be below 1; anything else is not an integer.
        const std::string problem = book::IsInteger(countLine)
            ? "'" + countLine + "' is below 1; it must be the highest section number"
            : book::notAnIntegerMessage(countLine);
        found.push_back(makeError(book.path, kCountLineNumber, "count line: " + problem));
        sortByLine(found);
        return found;
    }

    checkSectionsPresent(book, layout, *count, found);
    for (const std::int32_t section : layout.presentSections(*count)) {
        // Dereferenced unchecked: every section presentSections returns is expected to be found by
        // find.
        const SectionSpan span = *layout.find(section);
        checkTerminated(book, section, span, found);
        checkNoMarkerInside(book, layout, section, span, *count, found);
        checkWindowShowsSection(book, layout, section, span, found);
        if (section == kContentsSection)
            checkContentsEntries(book, span, *count, found);
    }
    sortByLine(found);
    return found;
}

} // namespace book_tools
