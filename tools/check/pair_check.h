// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostic.h"
#include "text_file.h"

#include <optional>
#include <string>

namespace book_tools {

// checkBookText and checkCompanionText on a pair in memory: the book's
// findings, then the companion's.
Diagnostics checkPairText(const TextFile &book, const TextFile &companion);

// Reads a book file and its companion (book::CompanionPath) and runs
// checkBookText and checkCompanionText: the book's findings, then the
// companion's. A file that is missing, not a regular file or unreadable
// becomes an error finding; never throws book::BookError. The files are
// walked from disk, never held whole, so memory stays flat whatever
// their size.
Diagnostics checkBookPair(const std::string &bookPath);

// A book pair as read once and checked.
struct CheckedPair
{
    std::optional<TextFile> book; // none when it could not be read
    std::optional<TextFile> companion; // none when it, or the book, could not be read
    Diagnostics findings; // as checkBookPair gives them
};

// checkBookPair on the files read whole into memory, keeping them, so that
// what was checked is what the caller goes on with.
CheckedPair readCheckedBookPair(const std::string &bookPath);

} // namespace book_tools
