// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "line_layout.h"
#include "text_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace book_tools {

// The raw lines of the companion file of a book: every content line of the
// sections 1 to the count line with its words scrambled (scrambleWords) and
// its own line end kept; every other line - lines 1 and 2, markers,
// terminators, lines outside sections - copied as stored. A content line
// whose scrambled text would read as a marker or a terminator line keeps
// its stored form, so the companion's sections match the book's.
// Throws book::BookError when the count line is not an integer of at least 1.
std::vector<std::string> buildCompanionLines(const TextFile &book, std::uint32_t seed);

// The same lines passed to the sink one by one, in order, the book read
// line by line (layout: the book's), so that no file is held whole.
// Throws book::BookError as above, or when the book can't be read.
void writeCompanionLines(const TextFile &book, const LineLayout &layout, std::uint32_t seed,
    const std::function<void(std::string_view)> &sink);

} // namespace book_tools
