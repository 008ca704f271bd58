// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace book {

// A stored line (as readRawLine gives it) turned into its text: the final
// LF and every CR dropped.
std::string lineText(std::string_view raw);

// Reads a text file line by line through large buffered reads, or bytes
// already in memory, with the same lines. A line ends at LF; every CR is dropped from the line's text (so CR
// LF and LF read alike, and a lone CR neither ends a line nor shows). The last line needs no line end. Lines
// are bytes, of any length.
class LineReader
{
public:
    // The most read from the file at once, which caps the buffer; a longer
    // line takes several refills.
    static constexpr std::size_t kMaxReadSize = 256 * 1024;

    // Opens the file; throws BookError with fileErrorMessage() when it can't,
    // and "'NAME' is not a regular file" (NAME without its folder) for a
    // folder, FIFO, device or socket, or a link to one: those are refused
    // at once, without blocking and without reading.
    explicit LineReader(const std::string &path);
    // Reads the bytes in place, without a copy; they must outlive the reader.
    // name stands for the path in messages.
    LineReader(std::string_view bytes, std::string name);
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // The next line's text, without CRs and LF. False at the end of the
    // file (line is then empty). Throws BookError on a read failure.
    bool readLine(std::string &line);

    // The next line as stored, its LF and every CR included. False at the
    // end of the file. For tools that must write lines back unchanged.
    bool readRawLine(std::string &raw);

    // Consumes the next line without keeping it. False at the end of the file.
    bool skipLine();

    // Consumes lines up to and including the first whose text equals the
    // given text (which holds no CR or LF). False, at the end of the file,
    // when there is none. No line is copied, so the cost is one pass over
    // the bytes, whatever the length of the lines.
    bool skipPastLine(std::string_view text);

    // 1-based number of the line read last; 0 before the first read.
    long lineNumber() const noexcept { return m_lineNumber; }
    const std::string &path() const noexcept { return m_path; }

private:
    bool fillBuffer();

    std::string m_path;
    int m_fd = -1;
    // Sized to the file, up to a cap, and never zero-filled: opening a small
    // file costs a small allocation. Unused when reading bytes in memory.
    std::unique_ptr<char[]> m_buffer;
    const char *m_data = nullptr; // m_buffer, or the bytes in memory
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_atEnd = false;
    long m_lineNumber = 0;
};

} // namespace book
