// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostic.h"

#include <ostream>
#include <string>
#include <vector>

namespace book_tools {

// The "check" command. Each path is a book file or a folder of books (see
// book::listBookFolder). Prints every finding, then a summary line such as
// "2 books checked: 1 error, 0 warnings", to out; writes no file. Returns 0
// when no error was found, 1 otherwise.
int runCheck(const std::vector<std::string> &paths, std::ostream &out);

// What runCheck prints and returns for one book whose pair was checked
// already (checkPairText on the bytes written), so it is not read again.
int reportCheckedBook(const Diagnostics &findings, std::ostream &out);

} // namespace book_tools
