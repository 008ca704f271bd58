// SPDX-License-Identifier: GPL-3.0-or-later
#include "words.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace book_tools {

namespace {

constexpr std::size_t kBlock = 64;

// Bit i set when byte i of the block is a blank, and every bit from size
// on. Sixteen bytes at a time on x86-64.
std::uint64_t blankMask(const char *bytes, std::size_t size)
{
    std::uint64_t mask = 0;
    std::size_t i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    for (; i + 16 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
        const __m128i blanks = _mm_or_si128(_mm_cmpeq_epi8(chunk, space), _mm_cmpeq_epi8(chunk, tab));
        mask |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(blanks))) << i;
    }
#endif
    for (; i < size; ++i)
        mask |= std::uint64_t(bytes[i] == ' ' || bytes[i] == '\t') << i;
    return size < kBlock ? mask | ~std::uint64_t { 0 } << size : mask;
}

// Calls add(word) for each word in order. The words are found from bit
// masks of a block of bytes at a time rather than by a branch per byte,
// whose mispredictions at every word's end cost most of a line's check.
template <class Add> void forEachWord(std::string_view text, Add add)
{
    const char *const base = text.data();
    constexpr std::size_t kNone = std::size_t(-1);
    std::size_t wordStart = kNone; // a word running on from the block before
    for (std::size_t block = 0; block < text.size(); block += kBlock) {
        const std::uint64_t blank = blankMask(base + block, std::min(kBlock, text.size() - block));
        const std::uint64_t afterWord = ~blank << 1 | std::uint64_t(wordStart != kNone);
        const std::uint64_t starts = ~blank & ~afterWord;
        // Starts and ends alternate, so one bit loop walks both in order.
        for (std::uint64_t events = starts | (blank & afterWord); events != 0; events &= events - 1) {
            const std::size_t at = block + std::size_t(std::countr_zero(events));
            if (wordStart == kNone) {
                wordStart = at;
            } else {
                add(std::string_view(base + wordStart, at - wordStart));
                wordStart = kNone;
            }
        }
    }
    if (wordStart != kNone)
        add(std::string_view(base + wordStart, text.size() - wordStart));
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
// and start. Comparing and sorting numbers is much faster than words.
// end is the end of the text holding the word: where eight bytes are
// there, one load takes them and the bytes past the word are masked off.
std::uint64_t wordKey(std::string_view word, const char *end)
{
    const std::size_t size = std::min(word.size(), kKeyBytes);
    std::uint64_t key = 0;
    if (std::endian::native == std::endian::little && end - word.data() >= 8) {
        std::memcpy(&key, word.data(), 8);
        key &= (std::uint64_t { 1 } << (8 * size)) - 1;
    } else {
        std::memcpy(&key, word.data(), size);
    }
    return key | std::uint64_t(std::min<std::size_t>(word.size(), 0xFF)) << 56;
}

// The keys of the text's words in order, the words longer than a key apart,
// and the words themselves when words is given; the vectors are cleared
// first.
void splitKeyed(std::string_view text, std::vector<std::string_view> *words, std::vector<std::uint64_t> &keys,
    std::vector<std::string_view> &longWords)
{
    if (words)
        words->clear();
    keys.clear();
    longWords.clear();
    const char *const end = text.data() + text.size();
    forEachWord(text, [&](std::string_view word) {
        keys.push_back(wordKey(word, end));
        if (word.size() > kKeyBytes)
            longWords.push_back(word);
        if (words)
            words->push_back(word);
    });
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
    forEachWord(text, [&words](std::string_view word) { words.push_back(word); });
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
    splitKeyed(reference, &m_reference, m_referenceKeys, m_referenceLong);
    splitKeyed(other, nullptr, m_otherKeys, m_otherLong);
    if (m_referenceKeys.size() != m_otherKeys.size() || m_referenceLong.size() != m_otherLong.size())
        return Match::Different;
    // Equal keys mean equal short words, and a long word in the same place
    // on both sides; the long ones are compared whole.
    if (m_referenceKeys == m_otherKeys && m_referenceLong == m_otherLong)
        return Match::SameOrder;
    std::sort(m_referenceKeys.begin(), m_referenceKeys.end());
    std::sort(m_otherKeys.begin(), m_otherKeys.end());
    if (m_referenceKeys != m_otherKeys)
        return Match::Different;
    std::sort(m_referenceLong.begin(), m_referenceLong.end());
    std::sort(m_otherLong.begin(), m_otherLong.end());
    return m_referenceLong == m_otherLong ? Match::OtherOrder : Match::Different;
}

} // namespace book_tools
