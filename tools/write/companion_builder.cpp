// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion_builder.h"

#include "book_check.h"
#include "book_file.h"
#include "line_scrambler.h"

#include <algorithm>
#include <utility>

namespace book_tools {

namespace {

constexpr std::size_t kFreeLines = 2; // line 1 and the count line

// The content lines as ascending, disjoint [begin, end) index ranges;
// sections that lack a terminator can overlap others.
std::vector<std::pair<std::size_t, std::size_t>> contentRanges(const LineLayout &layout, std::int32_t count)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const std::int32_t section : layout.presentSections(count)) {
        const SectionSpan span = *layout.find(section);
        const std::size_t first = std::max(span.firstLine, kFreeLines);
        if (first < span.endLine)
            spans.emplace_back(first, span.endLine);
    }
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<std::size_t, std::size_t>> merged;
    for (const auto &span : spans) {
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    return merged;
}

bool readsAsStructure(std::string_view text)
{
    return text == book::kTerminatorLine || markerSection(text).has_value();
}

// The text of a raw line as book::lineText gives it, in place when the only
// CR is the one before the LF, as in nearly every line, else in the buffer.
std::string_view textOf(std::string_view raw, std::string &buffer)
{
    if (raw.ends_with('\n'))
        raw.remove_suffix(1);
    if (raw.ends_with('\r'))
        raw.remove_suffix(1);
    if (raw.find('\r') == std::string_view::npos)
        return raw;
    buffer = book::lineText(raw);
    return buffer;
}

} // namespace

void writeCompanionLines(const TextFile &book, const LineLayout &layout, std::uint32_t seed,
    const std::function<void(std::string_view)> &sink)
{
    const auto count = validSectionCount(layout);
    if (!count)
        throw book::BookError("the count line is not an integer of at least 1", book.path, 2);

    const auto ranges = contentRanges(layout, *count);
    auto range = ranges.begin();
    const auto reader = book.open();
    // Content lines are scrambled in batches (LineScrambler), the lines
    // between them held back so that the order stays.
    constexpr std::size_t kBatch = 64;
    LineScrambler scrambler(seed);
    std::vector<std::string> held(kBatch * 4);
    std::vector<std::string> textBuffers(kBatch);
    std::vector<bool> content;
    std::vector<std::string_view> texts;
    std::string line;
    const auto flush = [&] {
        const std::vector<std::string> &scrambled = scrambler.scramble(texts);
        auto next = scrambled.begin();
        for (std::size_t j = 0; j < content.size(); ++j) {
            const std::string &raw = held[j];
            if (!content[j] || readsAsStructure(*next)) {
                sink(raw);
            } else {
                line.assign(*next);
                line += lineEnd(raw);
                sink(line);
            }
            if (content[j])
                ++next;
        }
        content.clear();
        texts.clear();
    };
    for (std::size_t i = 0; reader->readRawLine(held[content.size()]); ++i) {
        while (range != ranges.end() && range->second <= i)
            ++range;
        const bool isContent = range != ranges.end() && range->first <= i;
        if (isContent)
            texts.push_back(textOf(held[content.size()], textBuffers[texts.size()]));
        content.push_back(isContent);
        if (texts.size() == kBatch || content.size() == held.size())
            flush();
    }
    flush();
}

std::vector<std::string> buildCompanionLines(const TextFile &book, std::uint32_t seed)
{
    std::vector<std::string> lines;
    writeCompanionLines(
        book, LineLayout(book), seed, [&lines](std::string_view raw) { lines.emplace_back(raw); });
    return lines;
}

} // namespace book_tools
