// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace book_tools {

// The seed used when none is given, so that a plain run is reproducible.
inline constexpr std::uint32_t kDefaultSeed = 1;

// The words of the text (see splitWords) in a new order, joined by single
// spaces; blanks only give the empty text. When the words hold two or more
// different words, the new order always differs from the old one.
// The result depends on the text and the seed alone, and is the same on
// every platform and standard library.
std::string scrambleWords(std::string_view text, std::uint32_t seed);

class LineEngine;

// scrambleWords on a stream of lines, with the same results, a batch at a
// time: the generators of a batch are started side by side, which is
// faster, and the buffers serve again, so a line costs no allocation.
class LineScrambler
{
public:
    explicit LineScrambler(std::uint32_t seed);
    ~LineScrambler();
    LineScrambler(const LineScrambler &) = delete;
    LineScrambler &operator=(const LineScrambler &) = delete;

    // Index i, below texts.size(), holds scrambleWords(texts[i], seed);
    // valid until the next call.
    const std::vector<std::string> &scramble(const std::vector<std::string_view> &texts);

private:
    std::uint32_t m_seed;
    std::vector<std::vector<std::string_view>> m_words;
    std::vector<std::string_view> m_shuffled;
    std::vector<LineEngine> m_engines;
    std::vector<std::string> m_lines;
};

} // namespace book_tools
