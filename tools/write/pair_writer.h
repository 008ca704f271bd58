// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text_file.h"

#include <string>

namespace book_tools {

// The file's bytes: those in memory, or read from its file. Throws
// book::BookError.
std::string joinedRawLines(const TextFile &file);

enum class PairWrite
{
    Replace, // an old book or companion at the paths is replaced
    CreateNew // either path being taken is an error
};

// Writes a book and its companion, which lie in one folder, so that the
// folder holds the old pair or the new one, never one of each: both files
// are written to temporary files first, then put in place under a lock on
// the folder, companion first; when the book cannot be put in place, the
// old companion is put back (or the new one removed). Throws
// book::BookError with the failing file's path.
void writeBookPair(const TextFile &book, const TextFile &companion, PairWrite mode = PairWrite::Replace);

} // namespace book_tools
