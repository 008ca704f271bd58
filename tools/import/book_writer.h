// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "source_book.h"

#include <cstdint>
#include <string>
#include <vector>

namespace book_tools {

// The lines of the book file for a source book, in Windows-1252, each with
// its LF:
//   title, the count (2 + chapters),
//   [1] front lines, title ----------
//   [2] one entry "name (n)" per chapter, n from 3 ----------
//   [3] ... one section per chapter, in order.
// Expects a book checkSourceBook finds no error in; a character with no
// Windows-1252 form would become "?".
std::vector<std::string> bookFileLines(const SourceBook &book);

// The same lines joined: the book file's bytes.
std::string bookFileBytes(const SourceBook &book);

// The same bytes made a chapter at a time, so that a chapter's lines are
// held only in the file's own form: the chapters' sections as they come,
// then the head (title, count, front lines, contents) put before them.
class BookFileBuilder
{
public:
    // expectedBytes: room reserved for the whole file, when it is known.
    explicit BookFileBuilder(std::size_t expectedBytes = 0);

    // Opens the next chapter's section, closing the one before.
    void addChapter(const std::u32string &name);
    // A line of the chapter opened last.
    void addLine(const std::u32string &text);
    // The whole file; the builder is spent.
    std::string finish(const std::u32string &title, const std::vector<SourceText> &frontLines);

private:
    void add(const std::u32string &text);
    void add(std::string_view bytes);

    std::string m_bytes;
    std::vector<std::string> m_contents; // the entries of section 2
};

} // namespace book_tools
