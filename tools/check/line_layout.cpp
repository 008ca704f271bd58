// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_layout.h"

#include "book_file.h"
#include "chapter_limit.h"
#include "encoding_check.h"

#include <algorithm>
#include <cstring>

namespace book_tools {

namespace {

// Only a line whose text is longer than this is kept as a LongLine, so sizeOf knows exact lengths
// for such lines alone.
constexpr std::size_t kLongLine = 10000;

// The text of a raw line as book::lineText gives it, without a copy when
// the only CR is the one before the LF, as in nearly every line.
std::string_view textOf(std::string_view raw, std::string &buffer)
{
    if (raw.ends_with('\n'))
        raw.remove_suffix(1);
    if (raw.ends_with('\r'))
        raw.remove_suffix(1);
    // "ab\r\n" becomes "ab" as a view into raw. "a\rb\r\n" still holds a CR after both trims, so
    // it is copied and every CR erased, giving "ab".
    if (std::memchr(raw.data(), '\r', raw.size()) == nullptr)
        return raw;
    // The returned view then points into buffer and stays valid only until the next call reuses
    // it.
    buffer.assign(raw);
    std::erase(buffer, '\r');
    return buffer;
}

} // namespace

LineLayout::LineLayout(const TextFile &file)
{
    const auto reader = file.open();
    std::string raw;
    while (reader->readRawLine(raw))
        addRawLine(raw);
    finish(file.path);
}

void LineLayout::addRawLine(std::string_view raw)
{
    const std::size_t index = m_lineCount++;
    m_encoding.addRawLine(raw);
    const std::string_view text = textOf(raw, m_buffer);
    // Index 1 is the file's second line, the count line.
    if (index == 1)
        m_countLine = text;
    if (text.size() > kLongLine)
        m_longLines.push_back({ index, text.size() });
    // The sums before this line are what a terminator ending a section needs, as the terminator's
    // own bytes lie outside the span.
    const Sums before = m_total;
    m_total.bytes += text.size();
    m_total.unbroken += book::unbrokenBytes(text);
    if (text == book::kTerminatorLine) {
        m_terminators.push_back(index);
        // Only the first terminator after a marker ends a span, so only its sums are kept. Further
        // terminators before a new marker are skipped.
        if (m_markerSinceTerminator)
            m_beforeEnds.push_back({ index, before });
        m_markerSinceTerminator = false;
    } else if (const auto section = markerSection(text)) {
        m_markers.push_back({ index, *section });
        // These sums include the marker line itself, so subtracting them leaves only the content
        // after it.
        m_throughMarkers.push_back({ index, m_total });
        m_markerSinceTerminator = true;
    }
}

void LineLayout::finish(const std::string &path)
{
    m_encodingWarning = m_encoding.warning(path);
    m_firstMarkers = m_markers;
    std::stable_sort(m_firstMarkers.begin(), m_firstMarkers.end(),
        [](const Marker &a, const Marker &b) { return a.section < b.section; });
    const auto last = std::unique(m_firstMarkers.begin(), m_firstMarkers.end(),
        [](const Marker &a, const Marker &b) { return a.section == b.section; });
    m_firstMarkers.erase(last, m_firstMarkers.end());
}

std::optional<SectionSpan> LineLayout::find(std::int32_t section) const
{
    const auto found = std::lower_bound(m_firstMarkers.begin(), m_firstMarkers.end(), section,
        [](const Marker &marker, std::int32_t wanted) { return marker.section < wanted; });
    if (found == m_firstMarkers.end() || found->section != section)
        return std::nullopt;
    SectionSpan span;
    span.marker = found->line;
    span.firstLine = span.marker + 1;
    // This is the first terminator at or after the line following the marker. Without one, the
    // span runs to m_lineCount, one past the last index.
    const auto terminator = std::lower_bound(m_terminators.begin(), m_terminators.end(), span.firstLine);
    span.terminated = terminator != m_terminators.end();
    span.endLine = span.terminated ? *terminator : m_lineCount;
    return span;
}

namespace {

// The sums kept at the line; the file's totals when none are kept there
// (a span that runs to the end of the file).
template <class Sums, class LineSums>
Sums sumsAt(const std::vector<LineSums> &kept, std::size_t line, const Sums &total)
{
    const auto found = std::lower_bound(kept.begin(), kept.end(), line,
        [](const LineSums &sums, std::size_t wanted) { return sums.line < wanted; });
    // A terminated span's endLine is in m_beforeEnds, because the first terminator after any
    // marker is recorded. A span reaching the file's end matches nothing and takes the totals.
    return found != kept.end() && found->line == line ? found->sums : total;
}

} // namespace

LineLayout::SpanSize LineLayout::sizeOf(const SectionSpan &span) const
{
    // A span starts after a marker and ends at a terminator or at the end.
    const Sums start = sumsAt(m_throughMarkers, span.marker, m_total);
    const Sums end = sumsAt(m_beforeEnds, span.endLine, m_total);
    SpanSize result { {}, span.marker };
    result.size.lines = span.lineCount();
    result.size.bytes = end.bytes - start.bytes;
    result.size.unbroken = end.unbroken - start.unbroken;
    // A binary search finds the LongLine entries from firstLine up to endLine, endLine excluded.
    auto line = std::lower_bound(m_longLines.begin(), m_longLines.end(), span.firstLine,
        [](const LongLine &longLine, std::size_t wanted) { return longLine.line < wanted; });
    for (; line != m_longLines.end() && line->line < span.endLine; ++line) {
        // The test is strictly greater, so a tie keeps the earlier line.
        if (line->length > result.size.longestLine) {
            result.size.longestLine = line->length;
            result.longestAt = line->line;
        }
    }
    return result;
}

std::vector<std::int32_t> LineLayout::presentSections(std::int32_t last) const
{
    std::vector<std::int32_t> sections;
    for (const Marker &marker : m_firstMarkers) {
        // m_firstMarkers is sorted and unique by section, so the result ascends with no repeats.
        if (marker.section >= 1 && marker.section <= last)
            sections.push_back(marker.section);
    }
    return sections;
}

} // namespace book_tools
