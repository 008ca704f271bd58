// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace book_tools {

// The words of a line: runs of characters other than blanks (space, tab).
std::vector<std::string_view> splitWords(std::string_view text);

// True when at least two of the words differ, so that some order of them
// differs from the given one.
bool hasTwoDifferentWords(const std::vector<std::string_view> &words);

// How two lines differ as bags of words, repeats counted.
struct WordDifference
{
    std::vector<std::string> missing; // in the reference, not in the other line
    std::vector<std::string> extra; // in the other line, not in the reference

    bool empty() const { return missing.empty() && extra.empty(); }
};

WordDifference compareWords(std::string_view reference, std::string_view other);

} // namespace book_tools
