// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_file.h"

#include "book_error.h"

namespace book_tools {

std::unique_ptr<book::LineReader> TextFile::open() const
{
    // Bytes in memory are read under path. Otherwise the file at storedAt is opened afresh for
    // each walk.
    if (bytes)
        return std::make_unique<book::LineReader>(*bytes, path);
    auto reader = std::make_unique<book::LineReader>(storedAt);
    return reader;
}

TextFile readTextFile(const std::string &path)
{
    TextFile file { path, std::nullopt, path };
    // The reader is dropped at once. The open only makes an unreadable file throw here rather than
    // on the first walk.
    file.open();
    return file;
}

TextFile loadTextFile(const std::string &path)
{
    book::LineReader reader(path);
    std::string bytes;
    std::string raw;
    // Raw lines keep their line ends, so joining them gives the file's bytes.
    while (reader.readRawLine(raw))
        bytes += raw;
    return { path, std::move(bytes), path };
}

TextFile textFileFromBytes(std::string path, std::string_view bytes)
{
    return { path, std::string(bytes), path };
}

TextFile textFileFromRawLines(std::string path, const std::vector<std::string> &rawLines)
{
    std::size_t size = 0;
    for (const std::string &raw : rawLines)
        size += raw.size();
    std::string bytes;
    // Reserving the total first builds the bytes in one allocation.
    bytes.reserve(size);
    for (const std::string &raw : rawLines)
        bytes += raw;
    return { path, std::move(bytes), path };
}

std::vector<std::string> textLines(const TextFile &file)
{
    std::vector<std::string> lines;
    const auto reader = file.open();
    std::string line;
    while (reader->readLine(line))
        lines.push_back(line);
    return lines;
}

std::string_view lineEnd(std::string_view raw)
{
    const auto last = raw.find_last_not_of("\r\n");
    // "ab\r\n" gives "\r\n" and "ab" gives an empty view. A line made only of CRs and LFs is
    // returned whole.
    return last == std::string_view::npos ? raw : raw.substr(last + 1);
}

// The cursor keeps a reference, so the TextFile must outlive it.
LineCursor::LineCursor(const TextFile &file)
    : m_file(file)
{
}

void LineCursor::moveTo(std::size_t index)
{
    // The cursor reopens when nothing is open yet or the index lies behind the next line, as a
    // reader only goes forward.
    if (!m_reader || index < m_next) {
        m_reader = m_file.open();
        m_next = 0;
    }
    while (m_next < index && m_reader->skipLine())
        ++m_next;
    // This is set even when the file ran out before index, so the next read then returns false.
    m_next = index;
}

bool LineCursor::next(std::string &text)
{
    if (!m_reader)
        moveTo(0);
    if (!m_reader->readLine(text))
        return false;
    ++m_next;
    return true;
}

} // namespace book_tools
