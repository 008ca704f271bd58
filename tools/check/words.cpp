// SPDX-License-Identifier: GPL-3.0-or-later
#include "words.h"

#include <algorithm>
#include <cstring>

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

constexpr std::size_t kKeyBytes = 7;

// A number that stands for a word of up to seven bytes exactly (its bytes
// and its length); a longer word shares it with those of the same length
// and start. Sorting numbers is much faster than sorting words.
std::uint64_t wordKey(std::string_view word)
{
    std::uint64_t key = 0;
    std::memcpy(&key, word.data(), std::min(word.size(), kKeyBytes));
    return key | std::uint64_t(std::min<std::size_t>(word.size(), 0xFF)) << 56;
}

// The words' keys, sorted, and the words longer than a key, sorted.
void sortWords(const std::vector<std::string_view> &words, std::vector<std::uint64_t> &keys,
    std::vector<std::string_view> &longWords)
{
    keys.clear();
    longWords.clear();
    for (const std::string_view word : words) {
        keys.push_back(wordKey(word));
        if (word.size() > kKeyBytes)
            longWords.push_back(word);
    }
    std::sort(keys.begin(), keys.end());
    std::sort(longWords.begin(), longWords.end());
}

} // namespace

std::vector<std::string_view> splitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    splitWords(text, words);
    return words;
}

void splitWords(std::string_view text, std::vector<std::string_view> &words)
{
    words.clear();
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

namespace book_tools {

WordMatcher::Match WordMatcher::compare(std::string_view reference, std::string_view other)
{
    splitWords(reference, m_reference);
    splitWords(other, m_other);
    if (m_reference == m_other)
        return Match::SameOrder;
    if (m_reference.size() != m_other.size())
        return Match::Different;
    // Equal keys mean equal short words; the long ones are compared whole.
    sortWords(m_reference, m_referenceKeys, m_referenceLong);
    sortWords(m_other, m_otherKeys, m_otherLong);
    return m_referenceKeys == m_otherKeys && m_referenceLong == m_otherLong ? Match::OtherOrder
                                                                            : Match::Different;
}

} // namespace book_tools
