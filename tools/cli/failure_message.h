// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>

namespace book_tools {

// The words for a failure no command reported itself, as the window puts
// them: "out of memory" for a failed allocation, an exception's own text
// when it reads as a sentence, "unexpected error" for anything else, so no
// type or function name reaches the user.
std::string failureMessage(const std::exception_ptr &failure);

} // namespace book_tools
