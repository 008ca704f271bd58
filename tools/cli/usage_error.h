// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

namespace book_tools {

// A command line the tool cannot run: an unknown command or option, a
// missing or extra argument, a bad option value. what() is the message for
// the user; the tool then exits with status 2.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace book_tools
