// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace book_tools {

// Writes the bytes to a temporary file in the path's folder, then renames it
// over the path, so the path holds either its old content or all of the new.
// Throws book::BookError when any step fails; the temporary file is removed
// on every failure.
void replaceFile(const std::string &path, std::string_view bytes);

} // namespace book_tools
