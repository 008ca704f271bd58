// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostic.h"
#include "source_book.h"

#include <string>
#include <string_view>

namespace book_tools {

// A source read into a book, with what stands in the way of writing it.
struct SourceReading
{
    SourceBook book;
    Diagnostics findings; // errors keep the book from being written
};

// Reads a plain UTF-8 text (a byte-order mark at the start skipped, LF or
// CR LF line ends), every line normalised (normalisedText):
//   # Title                  the first line that is not empty
//   Front lines              author, source: those not empty are kept
//   ## Chapter name          starts a chapter; its lines run to the next
//   Chapter lines            heading, empty lines at either end dropped
//   \# a line               a line starting with "\" is the rest as it stands
// Reports, with line and column: bytes that are not UTF-8, a missing title,
// a second title line, a missing chapter; and as a warning a chapter with
// no text. The text's own faults are checkSourceBook's.
SourceReading readPlainTextSource(const std::string &path, std::string_view bytes);

} // namespace book_tools
