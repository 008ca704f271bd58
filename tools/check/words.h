// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace book_tools {

// The words of a line: runs of characters other than blanks (space, tab).
std::vector<std::string_view> splitWords(std::string_view text);
// The same into a vector that is cleared first, so its memory serves again.
void splitWords(std::string_view text, std::vector<std::string_view> &words);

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

// How a line stands to its reference as a bag of words, decided without
// building a WordDifference; for walking many lines, it keeps its buffers,
// so a line costs no allocation.
class WordMatcher
{
public:
    enum class Match
    {
        SameOrder, // the same words in the same order
        OtherOrder, // the same words, repeats counted, in another order
        Different // compareWords gives what differs
    };

    Match compare(std::string_view reference, std::string_view other);
    // The reference's words as the last compare split them.
    const std::vector<std::string_view> &referenceWords() const { return m_reference; }

private:
    std::vector<std::string_view> m_reference;
    std::vector<std::uint64_t> m_referenceKeys;
    std::vector<std::uint64_t> m_otherKeys;
    std::vector<std::string_view> m_referenceLong;
    std::vector<std::string_view> m_otherLong;
};

} // namespace book_tools
