// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chapter_limit.h"
#include "diagnostic.h"
#include "encoding_check.h"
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
// markers, terminators and long lines, not with the text.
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
    struct SpanSize
    {
        // longestLine is exact only for a line longer than 10,000
        // characters (a LongLine); 0 when the span has none.
        book::SectionSize size;
        std::size_t longestAt; // the first longest LongLine, or the span's marker when none
    };

    // Reads the file once. Throws book::BookError when it can't be read.
    explicit LineLayout(const TextFile &file);
    // An empty layout, to be given a file's raw lines in order (addRawLine)
    // and then finished: for a file being written, so that it need not be
    // read back.
    LineLayout() = default;
    void addRawLine(std::string_view raw);
    // Completes the layout; path names the file in the encoding warning.
    void finish(const std::string &path);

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
    // The size of the span's content lines, from sums kept at the markers
    // and the terminators that end sections, so that sizing every section
    // costs no reading.
    SpanSize sizeOf(const SectionSpan &span) const;

private:
    // The sums of the text sizes and book::unbrokenBytes of the lines up to
    // a line: through each marker line, and before each terminator line that
    // ends a section (the first after a marker), the only ones a span needs.
    struct Sums
    {
        std::size_t bytes = 0;
        std::size_t unbroken = 0;
    };
    struct LineSums
    {
        std::size_t line;
        Sums sums;
    };

    std::size_t m_lineCount = 0;
    std::string m_countLine;
    std::vector<Marker> m_markers;
    std::vector<Marker> m_firstMarkers; // sorted by section
    std::vector<std::size_t> m_terminators;
    std::vector<LongLine> m_longLines;
    std::vector<LineSums> m_throughMarkers; // in file order
    std::vector<LineSums> m_beforeEnds; // in file order
    bool m_markerSinceTerminator = false;
    Sums m_total;
    EncodingScan m_encoding;
    std::string m_buffer; // a line's text when it holds CRs to drop
    std::optional<Diagnostic> m_encodingWarning;
};

} // namespace book_tools
