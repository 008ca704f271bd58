// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "import_command.h"
#include "install_command.h"
#include "scramble_command.h"

#include <string>
#include <variant>
#include <vector>

namespace book_tools {

struct HelpRequest
{
};

struct VersionRequest
{
};

struct CheckRequest
{
    std::vector<std::string> paths;
};

using Request
    = std::variant<HelpRequest, VersionRequest, CheckRequest, ScrambleOptions, ImportOptions, InstallOptions>;

// Reads the arguments after the program name:
//   --help | -h
//   --version
//   check [--] PATH...
//   scramble BOOK.txt [--seed N] [--force]   (options before or after BOOK)
//   import SOURCE BOOK.txt [--seed N] [--force]
//   install BOOK.txt [--force]                (options before or after BOOK)
// N is a decimal from 0 to 4294967295; "--seed=N" works too. "--help" after
// a command asks for help as well. Throws UsageError with the message for
// the user on a usage error.
Request parseCommandLine(const std::vector<std::string> &args);

// The text printed for --help.
std::string usageText();

// The line printed for --version: the tool's name and the program's version.
std::string versionText();

} // namespace book_tools
