// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "source_book.h"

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

} // namespace book_tools
