// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion_check.h"

#include "book_check.h"
#include "book_file.h"
#include "encoding_check.h"
#include "section_index.h"
#include "words.h"

namespace book_tools {

namespace {

constexpr std::size_t kListedWords = 3;

std::string listWords(const std::vector<std::string> &words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size() && i < kListedWords; ++i)
        text += (i > 0 ? ", '" : "'") + words[i] + "'";
    if (words.size() > kListedWords)
        text += ", ...";
    return text;
}

std::string describeDifference(const WordDifference &difference)
{
    std::string text;
    if (!difference.missing.empty())
        text += "missing " + listWords(difference.missing);
    if (!difference.extra.empty())
        text += (text.empty() ? "extra " : "; extra ") + listWords(difference.extra);
    return text;
}

std::string lineCountText(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " content line" : " content lines");
}

struct SectionPair
{
    std::int32_t section;
    SectionSpan book;
    SectionSpan companion;
};

void checkLineCounts(const TextFile &companion, const SectionPair &pair, Diagnostics &found)
{
    const std::size_t bookCount = pair.book.lineCount();
    const std::size_t companionCount = pair.companion.lineCount();
    if (bookCount == companionCount)
        return;
    const long markerLine = static_cast<long>(pair.companion.marker) + 1;
    const std::string message = "section " + book::sectionMarker(pair.section) + ": "
        + lineCountText(companionCount) + ", but the book has " + std::to_string(bookCount);
    if (companionCount < bookCount)
        found.push_back(makeError(companion.path, markerLine, message));
    else
        found.push_back(
            makeWarning(companion.path, markerLine, message + "; the extra lines have no reference line"));
}

void checkLines(const TextFile &book, const TextFile &companion, const SectionPair &pair, Diagnostics &found)
{
    const std::string prefix = "section " + book::sectionMarker(pair.section) + ": ";
    const std::size_t common = std::min(pair.book.lineCount(), pair.companion.lineCount());
    for (std::size_t k = 0; k < common; ++k) {
        const std::size_t bookIndex = pair.book.firstLine + k;
        const std::size_t companionIndex = pair.companion.firstLine + k;
        const std::string &reference = book.lines[bookIndex];
        const std::string &scrambled = companion.lines[companionIndex];
        const long lineNumber = static_cast<long>(companionIndex) + 1;
        const std::string bookLine = "line " + std::to_string(bookIndex + 1) + " of the book";

        const WordDifference difference = compareWords(reference, scrambled);
        if (!difference.empty()) {
            found.push_back(makeError(companion.path, lineNumber,
                prefix + "not the same words as " + bookLine + ": " + describeDifference(difference)));
            continue;
        }
        const auto words = splitWords(reference);
        if (hasTwoDifferentWords(words) && splitWords(scrambled) == words) {
            found.push_back(makeWarning(companion.path, lineNumber,
                prefix + "the words keep the order of " + bookLine + "; the line is not scrambled"));
        }
    }
}

} // namespace

Diagnostics checkCompanionText(const TextFile &book, const TextFile &companion)
{
    Diagnostics found;
    if (const auto warning = encodingWarning(companion))
        found.push_back(*warning);
    const auto count = validSectionCount(book);
    if (!count)
        return found;

    const SectionIndex bookIndex(book.lines);
    const SectionIndex companionIndex(companion.lines);
    const long endLine = static_cast<long>(companion.lines.size());
    for (const std::int32_t section : bookIndex.presentSections(*count)) {
        const auto companionSpan = companionIndex.find(section);
        if (!companionSpan) {
            found.push_back(
                makeError(companion.path, endLine, "section " + book::sectionMarker(section) + " not found"));
            continue;
        }
        const SectionPair pair { section, *bookIndex.find(section), *companionSpan };
        if (!pair.companion.terminated) {
            found.push_back(makeError(companion.path, static_cast<long>(pair.companion.marker) + 1,
                missingTerminatorMessage(section)));
        }
        checkLineCounts(companion, pair, found);
        checkLines(book, companion, pair, found);
    }
    sortByLine(found);
    return found;
}

} // namespace book_tools
