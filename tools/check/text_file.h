// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "line_reader.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace book_tools {

// A book or companion file: its bytes in memory, or a file on disk read
// line by line (book::LineReader) each time it is walked, so that checking
// a file never holds more than a buffer of it.
struct TextFile
{
    std::string path; // the name in messages
    std::optional<std::string> bytes; // none: read from the file at storedAt
    std::string storedAt; // the file read when bytes is none

    // A reader from the first line. Throws book::BookError when the file
    // can't be opened.
    std::unique_ptr<book::LineReader> open() const;
};

// The file on disk, read whenever it is walked. Opens it once, so that
// a file that can't be read throws book::BookError here.
TextFile readTextFile(const std::string &path);

// The same file with its bytes read into memory. Throws book::BookError.
TextFile loadTextFile(const std::string &path);

// The file's bytes in memory, as if read under that path.
TextFile textFileFromBytes(std::string path, std::string_view bytes);

// A file made of the given raw lines, as if read from disk under that path.
TextFile textFileFromRawLines(std::string path, const std::vector<std::string> &rawLines);

// Every line's text (its LF and CRs dropped), index i holding line i + 1.
// Throws book::BookError.
std::vector<std::string> textLines(const TextFile &file);

// The CRs and the LF that end a raw line; empty when it has no line end.
std::string_view lineEnd(std::string_view raw);

// Walks a file's lines by index: reading on from the line asked last costs
// nothing extra, a line before it reopens the file (files whose sections lie
// in order are read once).
class LineCursor
{
public:
    explicit LineCursor(const TextFile &file);

    // The next read gives the line at this 0-based index.
    void moveTo(std::size_t index);
    // The text of the next line; false past the last. Throws book::BookError.
    bool next(std::string &text);

private:
    const TextFile &m_file;
    std::unique_ptr<book::LineReader> m_reader;
    std::size_t m_next = 0;
};

} // namespace book_tools
