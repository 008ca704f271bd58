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

// The word's first eight bytes as a number that orders as they do, so
// that most comparisons in a sort need no memcmp.
std::uint64_t sortKey(std::string_view word)
{
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i)
        key = key << 8 | (i < word.size() ? static_cast<unsigned char>(word[i]) : 0u);
    return key;
}

void sortWords(const std::vector<std::string_view> &words,
    std::vector<std::pair<std::uint64_t, std::string_view>> &sorted)
{
    sorted.clear();
    for (const std::string_view word : words)
        sorted.emplace_back(sortKey(word), word);
    std::sort(sorted.begin(), sorted.end());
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
    sortWords(m_reference, m_sortedReference);
    sortWords(m_other, m_sortedOther);
    return m_sortedReference == m_sortedOther ? Match::OtherOrder : Match::Different;
}

} // namespace book_tools
