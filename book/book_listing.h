#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace book_tools {

// True when the name ends in ".txt", in any case.
bool hasBookExtension(std::string_view name);

// The book files of a folder as paths below it: regular files named
// "*.txt" in any case, hidden files and subfolders left out, sorted by name
// without regard to case. Throws book::BookError when the folder can't be
// listed.
std::vector<std::string> listBookFiles(const std::string &folder);

} // namespace book_tools
