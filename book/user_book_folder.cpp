// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_book_folder.h"

#include <cstdlib>

namespace book {

namespace {

// An environment variable that holds an absolute path; empty otherwise.
std::string AbsolutePathVariable(const char *name)
{
    const char *value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    return value;
}

} // namespace

std::string userBookFolder()
{
    std::string dataHome = AbsolutePathVariable("XDG_DATA_HOME");
    if (dataHome.empty()) {
        const std::string home = AbsolutePathVariable("HOME");
        if (home.empty())
            return {};
        dataHome = home + (home.ends_with('/') ? "" : "/") + ".local/share";
    }
    if (!dataHome.ends_with('/'))
        dataHome += '/';
    return dataHome + "frasorio/libri";
}

} // namespace book
