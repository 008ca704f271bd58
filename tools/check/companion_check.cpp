// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion_check.h"

#include "book_check.h"
#include "book_file.h"
#include "words.h"

namespace book_tools {

namespace {

// At most this many words are quoted in a message.
constexpr std::size_t kListedWords = 3;

// For example, {a, b, c, d} gives "'a', 'b', 'c', ..."; an empty list gives an empty string.
std::string listWords(const std::vector<std::string> &words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size() && i < kListedWords; ++i)
        text += (i > 0 ? ", '" : "'") + words[i] + "'";
    if (words.size() > kListedWords)
        text += ", ...";
    return text;
}

// For example, "missing 'x'; extra 'y'"; either part is left out when it has no words.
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

// A section number with its span in the book and its span in the companion.
struct SectionPair
{
    std::int32_t section;
    SectionSpan book;
    SectionSpan companion;
};

// Fewer companion lines is an error, since lines are missing; more is a warning. Both are placed
// at the companion's marker line.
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

// The two files are walked side by side, so only one line of each is held.
struct PairCursors
{
    LineCursor book;
    LineCursor companion;
};

void checkLines(const TextFile &companion, const SectionPair &pair, PairCursors &cursors, Diagnostics &found)
{
    const std::string prefix = "section " + book::sectionMarker(pair.section) + ": ";
    // Only the lines both sections have are compared, pairing the k-th line of one with the k-th
    // of the other; checkLineCounts reports the rest.
    const std::size_t common = std::min(pair.book.lineCount(), pair.companion.lineCount());
    cursors.book.moveTo(pair.book.firstLine);
    cursors.companion.moveTo(pair.companion.firstLine);
    std::string reference;
    std::string scrambled;
    // Created once per section and reused for each line pair; referenceWords() gives the words of
    // the last reference compared.
    WordMatcher matcher;
    for (std::size_t k = 0; k < common; ++k) {
        const std::size_t bookIndex = pair.book.firstLine + k;
        const std::size_t companionIndex = pair.companion.firstLine + k;
        if (!cursors.book.next(reference) || !cursors.companion.next(scrambled))
            break; // a file that shrank while being read
        const long lineNumber = static_cast<long>(companionIndex) + 1;
        // The text is built only when a finding needs it.
        const auto bookLine
            = [bookIndex] { return "line " + std::to_string(bookIndex + 1) + " of the book"; };

        const WordMatcher::Match match = matcher.compare(reference, scrambled);
        if (match == WordMatcher::Match::Different) {
            found.push_back(makeError(companion.path, lineNumber,
                prefix + "not the same words as " + bookLine() + ": "
                    + describeDifference(compareWords(reference, scrambled))));
            continue;
        }
        // A line whose words are all the same cannot be reordered, so same-order warns only with
        // two or more different words.
        if (match == WordMatcher::Match::SameOrder && hasTwoDifferentWords(matcher.referenceWords())) {
            found.push_back(makeWarning(companion.path, lineNumber,
                prefix + "the words keep the order of " + bookLine() + "; the line is not scrambled"));
        }
    }
}

} // namespace

Diagnostics checkCompanionText(const TextFile &book, const TextFile &companion)
{
    return checkCompanionText(book, LineLayout(book), companion, LineLayout(companion));
}

Diagnostics checkCompanionText(const TextFile &book, const LineLayout &bookIndex, const TextFile &companion,
    const LineLayout &companionIndex)
{
    Diagnostics found;
    if (const auto &warning = companionIndex.encodingWarning())
        found.push_back(*warning);
    // Without a valid count in the book, only the companion's encoding warning is reported.
    const auto count = validSectionCount(bookIndex);
    if (!count)
        return found;

    // One cursor per file, shared across sections; checkLines moves both to each section's start.
    PairCursors cursors { LineCursor(book), LineCursor(companion) };
    const long endLine = static_cast<long>(companionIndex.lineCount());
    for (const std::int32_t section : bookIndex.presentSections(*count)) {
        const auto companionSpan = companionIndex.find(section);
        if (!companionSpan) {
            // A missing section has no line of its own, so it is placed at the companion's last
            // line.
            found.push_back(
                makeError(companion.path, endLine, "section " + book::sectionMarker(section) + " not found"));
            continue;
        }
        const SectionPair pair { section, *bookIndex.find(section), *companionSpan };
        // An unterminated section is reported and still compared line by line.
        if (!pair.companion.terminated) {
            found.push_back(makeError(companion.path, static_cast<long>(pair.companion.marker) + 1,
                missingTerminatorMessage(section)));
        }
        checkLineCounts(companion, pair, found);
        checkLines(companion, pair, cursors, found);
    }
    sortByLine(found);
    return found;
}

} // namespace book_tools
