// SPDX-License-Identifier: GPL-3.0-or-later
#include "section_index.h"

#include "book_file.h"

namespace book_tools {

std::optional<std::int32_t> markerSection(std::string_view line)
{
    // The shortest possible marker is '[', one digit and ']'.
    if (line.size() < 3 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    const auto number = book::parseInteger(line.substr(1, line.size() - 2));
    // The round trip rejects what the integer rule allows but a marker does
    // not: blanks, signs, leading zeros, hexadecimal.
    if (!number || book::sectionMarker(*number) != line)
        return std::nullopt;
    return number;
}

SectionIndex::SectionIndex(const std::vector<std::string> &lines)
    : m_nextTerminator(lines.size() + 1, lines.size())
{
    // A backward pass: each index takes itself when it is a terminator, else its successor's
    // value. For ["[1]", "a", terminator] this gives [2, 2, 2, 3].
    for (std::size_t i = lines.size(); i-- > 0;)
        m_nextTerminator[i] = lines[i] == book::kTerminatorLine ? i : m_nextTerminator[i + 1];
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto section = markerSection(lines[i]))
            m_firstMarker.try_emplace(*section, i);
    }
}

std::optional<SectionSpan> SectionIndex::find(std::int32_t section) const
{
    const auto found = m_firstMarker.find(section);
    if (found == m_firstMarker.end())
        return std::nullopt;
    SectionSpan span;
    span.marker = found->second;
    span.firstLine = span.marker + 1;
    span.endLine = m_nextTerminator[span.firstLine];
    // The last slot equals the line count, so an endLine below it means a real terminator was
    // found.
    span.terminated = span.endLine < m_nextTerminator.size() - 1;
    return span;
}

std::vector<std::int32_t> SectionIndex::presentSections(std::int32_t last) const
{
    std::vector<std::int32_t> sections;
    // lower_bound(1) leaves out section 0 and negative numbers.
    for (auto it = m_firstMarker.lower_bound(1); it != m_firstMarker.end() && it->first <= last; ++it)
        sections.push_back(it->first);
    return sections;
}

} // namespace book_tools
