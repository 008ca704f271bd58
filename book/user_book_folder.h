// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace book {

// The folder of the user's own books, as bytes: "$XDG_DATA_HOME/frasorio/libri",
// where an unset, empty or relative XDG_DATA_HOME counts as
// "$HOME/.local/share". Empty when HOME is needed and is unset, empty or
// relative. Whether the folder exists is not looked at.
std::string userBookFolder();

} // namespace book
