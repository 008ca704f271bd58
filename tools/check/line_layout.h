// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostic.h"
#include "section_index.h"
#include "text_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace book_tools {

// What the checks need to know of a file's lines as a whole, learnt in one
// pass without keeping the lines: where the sections lie, the count line,
// the long lines and the encoding. Its size grows with the number of
// markers and terminators, not with the text.
class LineLayout
{
public:
    struct Marker
    {
        std::size_t line; // 0-based index
        std::int32_t section;
    };
    struct LongLine
    {
        std::size_t line; // 0-based index
        std::size_t length; // characters of its text
    };

    // Reads the file once. Throws book::BookError when it can't be read.
    explicit LineLayout(const TextFile &file);

    std::size_t lineCount() const { return m_lineCount; }
    // The text of line 2, empty when there is none.
    const std::string &countLine() const { return m_countLine; }
    // Every marker line, in file order.
    const std::vector<Marker> &markers() const { return m_markers; }
    const std::vector<LongLine> &longLines() const { return m_longLines; }
    // As encodingWarning gives it for the file.
    const std::optional<Diagnostic> &encodingWarning() const { return m_encodingWarning; }

    // Sections found as SectionIndex finds them: the first marker line,
    // counted from the file start, then every line up to the next
    // terminator line. Nothing when no line is the section's marker.
    std::optional<SectionSpan> find(std::int32_t section) const;
    // The sections from 1 to last that have a marker, in ascending order.
    std::vector<std::int32_t> presentSections(std::int32_t last) const;

private:
    std::size_t m_lineCount = 0;
    std::string m_countLine;
    std::vector<Marker> m_markers;
    std::vector<Marker> m_firstMarkers; // sorted by section
    std::vector<std::size_t> m_terminators;
    std::vector<LongLine> m_longLines;
    std::optional<Diagnostic> m_encodingWarning;
};

} // namespace book_tools
