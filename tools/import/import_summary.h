// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What an import makes of its source, told to the teacher: the summary
// after writing, the list of chapters before it (import --list), and the
// guard against a book that would miss much of its source.

#include "diagnostic.h"
#include "source_book.h"

#include <optional>
#include <string>
#include <vector>

namespace book_tools {

// The words of a text: runs of characters between blanks.
long countWords(const std::u32string &text);

// "12 chapters, 3,411 lines; left out: 2 pages (cover, contents), 40 notes",
// the part after "; " only when something was left out.
std::string bookSummary(const SourceBook &book);
std::string bookSummary(long chapters, long lines, const SourceLeftOut &leftOut);

// What the listing says of a chapter, gathered line by line.
struct ChapterOutline
{
    std::u32string name;
    long lines = 0;
    long words = 0;
    std::u32string firstLine;

    void add(const std::u32string &line);
};

std::vector<ChapterOutline> chapterOutlines(const SourceBook &book);

// One line per chapter, "N. NAME: L lines, W words: "FIRST LINE"" (the
// first line cut after 60 characters), then the summary.
std::string chapterListing(const SourceBook &book);
std::string chapterListing(const std::vector<ChapterOutline> &chapters, const SourceLeftOut &leftOut);

// An error when fewer than nine tenths of the source's words reach the
// chapters (SourceBook::sourceWords), none when the reader keeps every line.
std::optional<Diagnostic> missingWordsError(const SourceBook &book, const std::string &sourcePath);

} // namespace book_tools
