// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_scrambler.h"

#include "words.h"

#include <algorithm>
#include <random>
#include <vector>

namespace book_tools {

namespace {

// Each line gets its own generator, seeded from its text and the seed, so
// editing one line of a book leaves the scrambling of the others unchanged.
std::uint32_t lineSeed(std::string_view text, std::uint32_t seed)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    hash ^= std::uint64_t { seed } * 0x9E3779B97F4A7C15ull;
    // SplitMix64 finalizer: spreads the seed over every bit.
    hash ^= hash >> 30;
    hash *= 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 27;
    hash *= 0x94D049BB133111EBull;
    hash ^= hash >> 31;
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// A value below the bound, each equally likely. Written here because the
// standard distributions differ between library implementations, while
// mt19937's own output is fixed by the standard.
std::uint32_t drawBelow(std::mt19937 &engine, std::uint32_t bound)
{
    constexpr std::uint64_t kRange = std::uint64_t { 1 } << 32;
    const std::uint64_t limit = kRange - kRange % bound;
    for (;;) {
        const std::uint64_t value = engine() & 0xFFFFFFFFu;
        if (value < limit)
            return static_cast<std::uint32_t>(value % bound);
    }
}

void shuffle(std::vector<std::string_view> &words, std::mt19937 &engine)
{
    for (std::size_t i = words.size(); i > 1; --i) {
        const std::size_t j = drawBelow(engine, static_cast<std::uint32_t>(i));
        std::swap(words[i - 1], words[j]);
    }
}

std::string join(const std::vector<std::string_view> &words)
{
    std::string text;
    for (const std::string_view word : words) {
        if (!text.empty())
            text += ' ';
        text += word;
    }
    return text;
}

} // namespace

std::string scrambleWords(std::string_view text, std::uint32_t seed)
{
    const std::vector<std::string_view> original = splitWords(text);
    std::vector<std::string_view> words = original;
    if (hasTwoDifferentWords(words)) {
        std::mt19937 engine(lineSeed(text, seed));
        shuffle(words, engine);
        // Turning by one place changes any order that holds two different
        // words, so the shuffle's chance of giving the old order back is
        // covered.
        if (words == original)
            std::rotate(words.begin(), words.begin() + 1, words.end());
    }
    return join(words);
}

} // namespace book_tools
