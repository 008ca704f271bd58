// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text_file.h"

#include <string>

namespace book_tools {

// The file's bytes: its raw lines joined.
std::string joinedRawLines(const TextFile &file);

// Writes the companion, then the book, each to its own path with
// replaceFile, so each file is written whole or not at all. When the book
// cannot be written, a companion that did not exist before is removed
// again. Throws book::BookError as replaceFile does.
void writeBookPair(const TextFile &book, const TextFile &companion);

} // namespace book_tools
