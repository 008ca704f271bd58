// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace book_tools {

// The whole frasorio-libro program, minus the process: parses the arguments
// (without the program name) and runs the command. Never throws. Returns the
// exit status: 0 success, 1 errors found or the command failed, 2 a usage
// error (the message and a hint go to err).
int runTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace book_tools
