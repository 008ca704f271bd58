// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

namespace book_tools {

struct InstallOptions
{
    std::string bookPath;
    bool force = false; // replace files already in the user's book folder
};

// The "install" command: reads the book file and its companion
// (book::CompanionPath) once, checks them as "check" does, and copies those
// bytes into the user's book folder (book::userBookFolder, created when
// needed): the book under its own name, the companion under the book's name
// with ".tx2", the name the window looks for first. Each file is written
// whole or not at all (writeBookPair). Findings go to err, the success line
// to out. Writes nothing, and says why on err, when the name does not end in
// ".txt", when the check finds an error, when there is no user folder or it
// cannot be made, and when either file is already there and force is off.
// Returns 0 when both files were copied, 1 otherwise.
int runInstall(const InstallOptions &options, std::ostream &out, std::ostream &err);

} // namespace book_tools
