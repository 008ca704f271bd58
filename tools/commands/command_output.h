// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every command prints the same way: findings, one a line, compiler
// style; an error about a path; and the refusal to replace existing files
// unless --force is given.

#include "diagnostic.h"

#include <ostream>
#include <string>
#include <vector>

namespace book_tools {

void printFindings(const Diagnostics &found, std::ostream &out);

// Prints an error finding about the path (line 0: the file as a whole).
void printError(const std::string &path, const std::string &message, std::ostream &err, long line = 0);

// True when a file or link of any kind has the name.
bool nameIsTaken(const std::string &path);

// Without force, prints "PATH: error: MESSAGE" for every taken name and
// returns true when there was one; with force, refuses nothing.
bool refusedWithoutForce(
    const std::vector<std::string> &paths, bool force, const std::string &message, std::ostream &err);

} // namespace book_tools
