// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostic.h"
#include "line_layout.h"
#include "text_file.h"

#include <cstdint>
#include <optional>
#include <string>

namespace book_tools {

// The highest section number from line 2, when it is an integer of at
// least 1; nothing otherwise. Throws book::BookError when the file can't be
// read.
std::optional<std::int32_t> validSectionCount(const LineLayout &book);
std::optional<std::int32_t> validSectionCount(const TextFile &book);

// "[first]" or "[first] to [last]" for messages.
std::string sectionRangeText(std::int32_t first, std::int32_t last);

// "section [n]: no terminator line ..." for a section that runs to the end
// of its file.
std::string missingTerminatorMessage(std::int32_t section);

// The checks that need the book file alone: the count line; sections 1 to
// the count present and terminated; contents entries naming a section from 1
// to the count; no marker of a later section inside a section (its
// terminator is likely missing); the encoding; no line longer than 10,000
// characters, and no section beyond what the window shows (warnings).
// Sorted by line. Reads the file section by section, never whole; throws
// book::BookError when it can't be read.
Diagnostics checkBookText(const TextFile &book);
// The same with the book's layout read already.
Diagnostics checkBookText(const TextFile &book, const LineLayout &layout);

} // namespace book_tools
