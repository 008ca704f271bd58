// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace book_tools {

// Where one section lies in a file's lines, as 0-based line indices.
struct SectionSpan
{
    std::size_t marker = 0; // the marker line "[n]"
    std::size_t firstLine = 0; // the first content line
    std::size_t endLine = 0; // the terminator line, or the line count when there is none
    bool terminated = false;

    std::size_t lineCount() const { return endLine - firstLine; }
};

// The section number of a marker line: a line that book::sectionMarker
// would write. Nothing for any other line.
std::optional<std::int32_t> markerSection(std::string_view line);

// Finds sections in a file's text lines the way FindSectionMarker and
// ReadSectionLines do: the first line equal to the marker, counted from the
// file start, then every line up to the next terminator line.
class SectionIndex
{
public:
    explicit SectionIndex(const std::vector<std::string> &lines);

    // Nothing when no line is the section's marker.
    std::optional<SectionSpan> find(std::int32_t section) const;

    // The sections from 1 to last that have a marker, in ascending order.
    std::vector<std::int32_t> presentSections(std::int32_t last) const;

private:
    std::map<std::int32_t, std::size_t> m_firstMarker;
    std::vector<std::size_t> m_nextTerminator; // index i: first terminator at or after line i
};

} // namespace book_tools
