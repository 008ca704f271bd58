// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_layout.h"

#include "book_file.h"
#include "encoding_check.h"

#include <algorithm>
#include <cstring>

namespace book_tools {

namespace {

constexpr std::size_t kLongLine = 10000;

// The text of a raw line as book::lineText gives it, without a copy when
// the only CR is the one before the LF, as in nearly every line.
std::string_view textOf(std::string_view raw, std::string &buffer)
{
    if (raw.ends_with('\n'))
        raw.remove_suffix(1);
    if (raw.ends_with('\r'))
        raw.remove_suffix(1);
    if (std::memchr(raw.data(), '\r', raw.size()) == nullptr)
        return raw;
    buffer.assign(raw);
    std::erase(buffer, '\r');
    return buffer;
}

} // namespace

LineLayout::LineLayout(const TextFile &file)
{
    const auto reader = file.open();
    EncodingScan encoding;
    std::string raw;
    std::string buffer;
    while (reader->readRawLine(raw)) {
        const std::size_t index = m_lineCount++;
        encoding.addRawLine(raw);
        const std::string_view text = textOf(raw, buffer);
        if (index == 1)
            m_countLine = text;
        if (text.size() > kLongLine)
            m_longLines.push_back({ index, text.size() });
        if (text == book::kTerminatorLine)
            m_terminators.push_back(index);
        else if (const auto section = markerSection(text))
            m_markers.push_back({ index, *section });
    }
    m_encodingWarning = encoding.warning(file.path);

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
    const auto terminator = std::lower_bound(m_terminators.begin(), m_terminators.end(), span.firstLine);
    span.terminated = terminator != m_terminators.end();
    span.endLine = span.terminated ? *terminator : m_lineCount;
    return span;
}

std::vector<std::int32_t> LineLayout::presentSections(std::int32_t last) const
{
    std::vector<std::int32_t> sections;
    for (const Marker &marker : m_firstMarkers) {
        if (marker.section >= 1 && marker.section <= last)
            sections.push_back(marker.section);
    }
    return sections;
}

} // namespace book_tools
