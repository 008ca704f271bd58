#pragma once

#include "diagnostic.h"

#include <string>

namespace book_tools {

// Reads a book file and its companion (book::CompanionPath) and runs
// CheckBookText and CheckCompanionText: the book's findings, then the
// companion's. A file that is missing, not a regular file or unreadable
// becomes an error finding; never throws book::BookError.
Diagnostics checkBookPair(const std::string &bookPath);

} // namespace book_tools
