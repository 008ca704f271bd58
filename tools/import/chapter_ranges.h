// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which lines of a source's reading order make which chapter, decided from
// its table of contents (every level of it) and, where the contents says
// nothing useful, from its headings or its pages.

#include "source_book.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace book_tools {

constexpr std::size_t kNoPosition = std::numeric_limits<std::size_t>::max();

// One line of the reading order, every page after the other.
struct ReadingLine
{
    SourceText text;
    int headingLevel = 0; // 1 to 6 for a heading, 0 for other text
    std::size_t page = 0; // the index of its page in the reading order
    bool leftOut = false; // on a cover, title or contents page, or a note
    std::string style; // the class of its paragraph
    bool onlyLinks = false; // its text is all links to places in the document
};

// One entry of the table of contents.
struct ContentsEntry
{
    SourceText label;
    int depth = 1; // 1 for a top-level entry
    std::size_t position = kNoPosition; // the first line at its target
    bool noteLink = false; // its target is a note
};

// A chapter: its name and the lines from start up to end (not included);
// the lines left out inside it are not its text.
struct ChapterRange
{
    SourceText name;
    std::size_t start = 0;
    std::size_t end = 0;
};

// Whether a line repeats a chapter's name: the name in any case, alone or
// after its section number ("2.1. Getting started").
bool repeatsName(const std::u32string &line, const std::u32string &name);

// The text without a leading section number ("2.1. ", "3 ").
std::u32string withoutSectionNumber(const std::u32string &text);

// The depth of each heading (0 for other lines and those left out): one
// more than the headings of a lower level still open above it, so that a
// level skipped (h1 then h3) nests once.
std::vector<int> headingDepths(const std::vector<ReadingLine> &lines);

// The chapters, in reading order, with every line that is not left out in
// exactly one of them:
// - with level 0, every entry is a boundary: a leaf entry's chapter runs to
//   the next entry's position; an entry with children (a part) keeps the
//   text before its first child as a chapter of its own. Of entries at one
//   position, the last (the deepest) names the chapter. When the contents
//   is flat, a chapter is split at the headings one level below the line
//   that repeats its name, else at the other paragraphs of that line's
//   style; a chapter whose name is the texts of several of its headings
//   glued together (LibreOffice names a page so) is split at those.
// - with level N > 0, only entries of depth N or less are boundaries.
// - text before the first boundary is a chapter named by its first heading,
//   else by the title.
// Entries at a left-out line, without a position, or linking a note count
// for nothing. Without any entry that counts, the headings are the
// entries, each at its depth (headingDepths), as a document's headings
// are; without headings, each page is a chapter named by the title and its
// number.
// In a text without headings, the paragraphs of a style whose every line
// looks like a heading (short, not ended like a sentence) and never follows
// another of that style, beside a style that does not, are headings
// (LibreOffice writes its headings so), their levels in the order the
// styles first occur.
// Ranges whose lines are all left out are not returned.
std::vector<ChapterRange> chapterRanges(const std::vector<ContentsEntry> &entries,
    const std::vector<ReadingLine> &lines, int level, const SourceText &title);

} // namespace book_tools
