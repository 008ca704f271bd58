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

// scrambleWords on each text, with the same results, several at once: the
// generators of the lines are started side by side, which is faster.
std::vector<std::string> scrambleLines(const std::vector<std::string> &texts, std::uint32_t seed);

} // namespace book_tools
