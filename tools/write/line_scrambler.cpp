// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_scrambler.h"

#include "words.h"

#include <algorithm>
#include <array>
#include <memory>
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

} // namespace

// The outputs of a std::mt19937 seeded with one value, the first ones made
// without its full start: seeding fills 624 words and the first draw
// twists them all, though draw k (below 227) reads only the words k, k + 1
// and k + 397. A line needs a few draws, so this costs a third of a fresh
// engine, and seeding one per line is what the scrambling of a big book
// costs most. Past those draws a real engine takes over.
class LineEngine
{
public:
    explicit LineEngine(std::uint32_t seed)
        : m_seed(seed)
    {
        m_words[0] = seed;
    }

    // Lines started together at most; a batch of this many keeps the chains
    // below busy enough to hide the multiplier's latency.
    static constexpr std::size_t kLanes = 64;

    // Readies the first draws of every engine, fresh ones all. The seeding is
    // a chain of multiplications, each waiting for the one before; chains of
    // several lines side by side, in vector registers where the processor
    // has them, keep the multiplier busy. Only the words the draws read are
    // kept: the ones in between are made again if a rare extra draw needs
    // them (operator()).
    static void startTogether(std::vector<LineEngine> &engines, std::size_t draws)
    {
        if (draws == 0)
            return;
        const std::size_t low = std::min(draws, kEarlyDraws); // draw k reads the words k and k + 1
        const std::size_t last = low - 1 + kShift;
        for (std::size_t first = 0; first < engines.size(); first += kLanes) {
            const std::size_t lanes = std::min(kLanes, engines.size() - first);
            std::array<std::uint32_t, kLanes> words {};
            for (std::size_t lane = 0; lane < lanes; ++lane)
                words[lane] = engines[first + lane].m_words[0];
            const auto keep = [&](std::size_t index) {
                for (std::size_t lane = 0; lane < lanes; ++lane)
                    engines[first + lane].m_words[index] = words[lane];
            };
            for (std::size_t i = 1; i <= low; ++i) {
                advance(words, i, i + 1);
                keep(i);
            }
            advance(words, low + 1, kShift);
            for (std::size_t i = kShift; i <= last; ++i) {
                advance(words, i, i + 1);
                keep(i);
            }
            for (std::size_t lane = 0; lane < lanes; ++lane) {
                engines[first + lane].m_started = last + 1;
                engines[first + lane].m_gap = low + 1;
            }
        }
    }

    std::uint32_t operator()()
    {
        if (m_drawn >= kEarlyDraws)
            return fullEngine();
        const std::size_t k = m_drawn++;
        if (k + 1 >= m_gap)
            fillGap();
        startUpTo(k + kShift);
        const std::uint32_t y = (m_words[k] & 0x80000000u) | (m_words[k + 1] & 0x7FFFFFFFu);
        std::uint32_t z = m_words[k + kShift] ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908B0DFu : 0u);
        z ^= z >> 11;
        z ^= (z << 7) & 0x9D2C5680u;
        z ^= (z << 15) & 0xEFC60000u;
        return z ^ (z >> 18);
    }

private:
    static constexpr std::size_t kWords = std::mt19937::state_size;
    static constexpr std::size_t kShift = std::mt19937::shift_size;
    static constexpr std::size_t kEarlyDraws = kWords - kShift;

    static std::uint32_t nextWord(std::uint32_t previous, std::size_t index)
    {
        return std::uint32_t(std::mt19937::initialization_multiplier) * (previous ^ (previous >> 30))
            + std::uint32_t(index);
    }

    // The seeding's words from index to end - 1 on every lane.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    __attribute__((target_clones("avx2", "default")))
#endif
    static void
    advance(std::array<std::uint32_t, kLanes> &words, std::size_t index, std::size_t end)
    {
        for (; index < end; ++index) {
            for (std::uint32_t &word : words)
                word = nextWord(word, index);
        }
    }

    void fillGap()
    {
        for (; m_gap < kShift; ++m_gap)
            m_words[m_gap] = nextWord(m_words[m_gap - 1], m_gap);
    }

    // The seeding's words up to the index, as std::mt19937 makes them.
    void startUpTo(std::size_t last)
    {
        for (; m_started <= last; ++m_started)
            m_words[m_started] = nextWord(m_words[m_started - 1], m_started);
    }

    std::uint32_t fullEngine()
    {
        if (!m_full) {
            m_full = std::make_unique<std::mt19937>(m_seed);
            m_full->discard(m_drawn);
        }
        ++m_drawn;
        return static_cast<std::uint32_t>((*m_full)());
    }

    std::uint32_t m_seed;
    std::array<std::uint32_t, kWords> m_words; // filled up to m_started only, but for m_gap to kShift
    std::size_t m_started = 1;
    std::size_t m_gap = kWords; // words from here to kShift not made yet
    std::size_t m_drawn = 0;
    std::unique_ptr<std::mt19937> m_full;
};

namespace {

// A value below the bound, each equally likely. Written here because the
// standard distributions differ between library implementations, while
// mt19937's own output is fixed by the standard.
std::uint32_t drawBelow(LineEngine &engine, std::uint32_t bound)
{
    // 2^32 % bound in 32-bit arithmetic, whose division is the cheaper:
    // values above the last whole run of bound are drawn again.
    const std::uint32_t leftOver = (0u - bound) % bound;
    const std::uint32_t highest = 0xFFFFFFFFu - leftOver;
    for (;;) {
        const std::uint32_t value = engine();
        if (value <= highest)
            return value % bound;
    }
}

void shuffle(std::vector<std::string_view> &words, LineEngine &engine)
{
    for (std::size_t i = words.size(); i > 1; --i) {
        const std::size_t j = drawBelow(engine, static_cast<std::uint32_t>(i));
        std::swap(words[i - 1], words[j]);
    }
}

void joinInto(const std::vector<std::string_view> &words, std::string &text)
{
    text.clear();
    for (const std::string_view word : words) {
        if (!text.empty())
            text += ' ';
        text += word;
    }
}

void scrambleInto(const std::vector<std::string_view> &original, LineEngine &engine,
    std::vector<std::string_view> &words, std::string &text)
{
    words.assign(original.begin(), original.end());
    if (hasTwoDifferentWords(words)) {
        shuffle(words, engine);
        // Turning by one place changes any order that holds two different
        // words, so the shuffle's chance of giving the old order back is
        // covered.
        if (words == original)
            std::rotate(words.begin(), words.begin() + 1, words.end());
    }
    joinInto(words, text);
}

} // namespace

std::string scrambleWords(std::string_view text, std::uint32_t seed)
{
    LineEngine engine(lineSeed(text, seed));
    std::vector<std::string_view> words;
    std::string scrambled;
    scrambleInto(splitWords(text), engine, words, scrambled);
    return scrambled;
}

LineScrambler::LineScrambler(std::uint32_t seed)
    : m_seed(seed)
{
}

LineScrambler::~LineScrambler() = default;

const std::vector<std::string> &LineScrambler::scramble(const std::vector<std::string_view> &texts)
{
    if (m_words.size() < texts.size()) {
        m_words.resize(texts.size());
        m_lines.resize(texts.size());
    }
    m_engines.clear();
    std::size_t draws = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        splitWords(texts[i], m_words[i]);
        m_engines.emplace_back(lineSeed(texts[i], m_seed));
        if (hasTwoDifferentWords(m_words[i]))
            draws = std::max(draws, m_words[i].size() - 1);
    }
    LineEngine::startTogether(m_engines, draws);
    for (std::size_t i = 0; i < texts.size(); ++i)
        scrambleInto(m_words[i], m_engines[i], m_shuffled, m_lines[i]);
    return m_lines;
}

} // namespace book_tools
