// SPDX-License-Identifier: GPL-3.0-or-later
#include "words.h"

#include <algorithm>

namespace book_tools {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::vector<std::string_view> sortedWords(std::string_view text)
{
    std::vector<std::string_view> words = splitWords(text);
    std::sort(words.begin(), words.end());
    return words;
}

} // namespace

std::vector<std::string_view> splitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool hasTwoDifferentWords(const std::vector<std::string_view> &words)
{
    return std::adjacent_find(words.begin(), words.end(), std::not_equal_to<>()) != words.end();
}

WordDifference compareWords(std::string_view reference, std::string_view other)
{
    const auto referenceWords = sortedWords(reference);
    const auto otherWords = sortedWords(other);
    std::vector<std::string_view> missing;
    std::vector<std::string_view> extra;
    std::set_difference(referenceWords.begin(), referenceWords.end(), otherWords.begin(), otherWords.end(),
        std::back_inserter(missing));
    std::set_difference(otherWords.begin(), otherWords.end(), referenceWords.begin(), referenceWords.end(),
        std::back_inserter(extra));
    return { { missing.begin(), missing.end() }, { extra.begin(), extra.end() } };
}

} // namespace book_tools
