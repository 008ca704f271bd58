// SPDX-License-Identifier: GPL-3.0-or-later
#include "import_summary.h"

#include <algorithm>

namespace book_tools {

namespace {

// 3411 as "3,411": English, as the rest of the tool's messages.
std::string withSeparators(long number)
{
    // Puts a comma before each digit that has a multiple of three digits after it. For 1234567
    // (seven digits) that happens at index 1 (six left) and index 4 (three left), giving
    // "1,234,567".
    const std::string digits = std::to_string(number);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

std::string counted(long number, const std::string &one, const std::string &many)
{
    // Only exactly 1 takes the singular, so 0 reads "0 chapters".
    return withSeparators(number) + " " + (number == 1 ? one : many);
}

// Counts only the words of chapter lines, not the chapter names. missingWordsError compares this
// total with the source's count.
long bookWords(const SourceBook &book)
{
    long words = 0;
    for (const SourceChapter &chapter : book.chapters) {
        for (const SourceText &line : chapter.lines)
            words += countWords(line.text);
    }
    return words;
}

std::string leftOutSaid(const SourceLeftOut &leftOut)
{
    std::vector<std::string> parts;
    if (!leftOut.pages.empty()) {
        std::vector<std::string> kinds;
        // Removes repeated kinds but keeps the order in which they first appear. The page count
        // still includes the repeats, so the pages {cover, contents, contents} read "3 pages
        // (cover, contents)".
        for (const std::string &kind : leftOut.pages) {
            if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                kinds.push_back(kind);
        }
        std::string named;
        for (const std::string &kind : kinds)
            named.append(named.empty() ? "" : ", ").append(kind);
        parts.push_back(counted(long(leftOut.pages.size()), "page", "pages") + " (" + named + ")");
    }
    if (leftOut.notes > 0)
        parts.push_back(counted(leftOut.notes, "note", "notes"));
    // Stays empty when nothing was left out. bookSummary relies on that to drop the "; left out:"
    // part.
    std::string text;
    for (const std::string &part : parts)
        text.append(text.empty() ? "" : ", ").append(part);
    return text;
}

} // namespace

long countWords(const std::u32string &text)
{
    long words = 0;
    bool inWord = false;
    for (const char32_t c : text) {
        // Only space and tab separate words. A line break or a no-break space counts as part of a
        // word. "a  b" is 2 words and "  " is 0.
        const bool blank = c == U' ' || c == U'\t';
        words += !blank && !inWord ? 1 : 0;
        inWord = !blank;
    }
    return words;
}

std::string bookSummary(long chapters, long lines, const SourceLeftOut &leftOut)
{
    std::string text = counted(chapters, "chapter", "chapters") + ", " + counted(lines, "line", "lines");
    const std::string leftOutText = leftOutSaid(leftOut);
    return leftOutText.empty() ? text : text + "; left out: " + leftOutText;
}

std::string bookSummary(const SourceBook &book)
{
    long lines = 0;
    for (const SourceChapter &chapter : book.chapters)
        lines += long(chapter.lines.size());
    return bookSummary(long(book.chapters.size()), lines, book.leftOut);
}

void ChapterOutline::add(const std::u32string &line)
{
    // The post-increment tests the count before this line is added, so only the first call sets
    // firstLine.
    if (lines++ == 0)
        firstLine = line;
    words += countWords(line);
}

std::string chapterListing(const std::vector<ChapterOutline> &chapters, const SourceLeftOut &leftOut)
{
    constexpr std::size_t kFirstLineShown = 60;
    std::string text;
    long lines = 0;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const ChapterOutline &chapter = chapters[i];
        std::u32string first = chapter.firstLine;
        // The cut is made by code points: 60 are kept and then an ellipsis is added.
        if (first.size() > kFirstLineShown)
            first = first.substr(0, kFirstLineShown) + U"\u2026";
        text += std::to_string(i + 1) + ". " + toUtf8(chapter.name) + ": "
            + counted(chapter.lines, "line", "lines") + ", " + counted(chapter.words, "word", "words")
            + ": \"" + toUtf8(first) + "\"\n";
        lines += chapter.lines;
    }
    // The line total is summed from the outlines, so the summary agrees with the listing above it.
    return text + bookSummary(long(chapters.size()), lines, leftOut) + "\n";
}

std::vector<ChapterOutline> chapterOutlines(const SourceBook &book)
{
    std::vector<ChapterOutline> outlines;
    for (const SourceChapter &chapter : book.chapters) {
        ChapterOutline &outline = outlines.emplace_back();
        outline.name = chapter.name.text;
        for (const SourceText &line : chapter.lines)
            outline.add(line.text);
    }
    return outlines;
}

std::string chapterListing(const SourceBook &book)
{
    return chapterListing(chapterOutlines(book), book.leftOut);
}

std::optional<Diagnostic> missingWordsError(const SourceBook &book, const std::string &sourcePath)
{
    // A sourceWords of zero or less means the reader did not count its source, and no check is
    // made.
    if (book.sourceWords <= 0)
        return std::nullopt;
    const long kept = bookWords(book);
    // Compares in whole numbers, with no division. Out of 1000 source words, 900 kept passes,
    // while 899 gives 8990 < 9000 and is an error.
    if (kept * 10 >= book.sourceWords * 9)
        return std::nullopt;
    // The percentage is rounded down: 899 * 100 / 1000 is 89.
    const long percent = kept * 100 / book.sourceWords;
    return makeError(sourcePath, 0,
        "only " + std::to_string(percent) + " % of the source's " + withSeparators(book.sourceWords)
            + " words reach the chapters; check with --list, choose --level, or write it anyway with "
              "--force");
}

} // namespace book_tools
