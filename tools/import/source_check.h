// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostic.h"
#include "source_book.h"

namespace book_tools {

// How messages name a character: "U+00E9".
std::string codePointName(char32_t c);

// C0 and C1 control characters, DEL included.
bool isControl(char32_t c);

// An error at a character of a source line (index past the end: the line).
Diagnostic sourceError(const SourceText &at, std::size_t index, std::string message);

// The faults of one line of text (title, front or chapter line): one that
// reads as a terminator or a marker, characters that cannot be typed.
void checkSourceLine(const SourceText &line, Diagnostics &found);

// The faults of a chapter name: empty, characters that cannot be typed.
void checkChapterName(const SourceText &name, Diagnostics &found);

// The faults of the text that no book may hold, each reported where it is,
// all of them: a line that reads as a terminator or a marker (it would end
// or shadow a section), an empty chapter name, an empty title (unless its
// line is 0: the reader has said there is none), and characters that
// cannot be typed (control characters), each named once per line. The
// characters with no Windows-1252 form and the parentheses of chapter
// names are repairCharacters' and repairChapterNames'.
Diagnostics checkSourceBook(const SourceBook &book);

} // namespace book_tools
