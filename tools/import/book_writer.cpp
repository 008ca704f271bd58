// SPDX-License-Identifier: GPL-3.0-or-later
#include "book_writer.h"

#include "book_file.h"
#include "windows1252.h"

#include <algorithm>

namespace book_tools {

namespace {

// Sections 1 and 2 hold the front lines and the contents, so the first chapter is section 3.
constexpr std::int32_t kFirstChapterSection = 3;

bool isAscii(const std::u32string &text)
{
    return std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x80; });
}

// ASCII text is copied byte for byte; any other text goes through the Windows-1252 encoder.
void appendEncoded(std::string &bytes, const std::u32string &text)
{
    if (isAscii(text)) {
        const std::size_t at = bytes.size();
        bytes.resize(at + text.size());
        std::transform(
            text.begin(), text.end(), bytes.begin() + std::ptrdiff_t(at), [](char32_t c) { return char(c); });
    } else
        bytes += windows1252::encode(std::u32string_view(text));
}

} // namespace

BookFileBuilder::BookFileBuilder(std::size_t expectedBytes)
{
    m_bytes.reserve(expectedBytes);
}

void BookFileBuilder::add(const std::u32string &text)
{
    appendEncoded(m_bytes, text);
    m_bytes += '\n';
}

void BookFileBuilder::add(std::string_view bytes)
{
    m_bytes += bytes;
    m_bytes += '\n';
}

// Every chapter after the first closes the previous section with the terminator line. The contents
// entry is kept for the head, so the third chapter, named Fog, gives "Fog (5)". Its section marker
// goes straight into the chapter bytes.
void BookFileBuilder::addChapter(const std::u32string &name)
{
    if (!m_contents.empty())
        add(book::kTerminatorLine);
    const auto section = kFirstChapterSection + std::int32_t(m_contents.size());
    std::string entry;
    appendEncoded(entry, name);
    m_contents.push_back(entry + " (" + std::to_string(section) + ")");
    add(book::sectionMarker(section));
}

void BookFileBuilder::addLine(const std::u32string &text)
{
    add(text);
}

// The chapter bytes are set aside and m_bytes is reused to build the head, which is then inserted
// at the front. The count line is 2 plus the number of chapters: with 3 chapters, 3 - 1 + 3 = 5.
std::string BookFileBuilder::finish(const std::u32string &title, const std::vector<SourceText> &frontLines)
{
    if (!m_contents.empty())
        add(book::kTerminatorLine);
    std::string chapters = std::move(m_bytes);
    // A moved-from string is only guaranteed valid, not empty, so it is cleared before reuse.
    m_bytes.clear();
    add(title);
    add(std::to_string(kFirstChapterSection - 1 + std::int32_t(m_contents.size())));
    add(book::sectionMarker(1));
    for (const SourceText &front : frontLines)
        add(front.text);
    add(title);
    add(book::kTerminatorLine);
    add(book::sectionMarker(2));
    for (const std::string &entry : m_contents)
        add(entry);
    add(book::kTerminatorLine);
    // The head is small: put in front of the chapters, in the room reserved.
    chapters.insert(0, m_bytes);
    m_bytes.clear();
    m_contents.clear();
    return chapters;
}

std::vector<std::string> bookFileLines(const SourceBook &book)
{
    const std::string bytes = bookFileBytes(book);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        // Every line the builder writes ends in LF, so find always finds one, and each piece keeps
        // its LF.
        const std::size_t end = bytes.find('\n', start) + 1;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string bookFileBytes(const SourceBook &book)
{
    BookFileBuilder builder;
    for (const SourceChapter &chapter : book.chapters) {
        builder.addChapter(chapter.name.text);
        for (const SourceText &line : chapter.lines)
            builder.addLine(line.text);
    }
    return builder.finish(book.title.text, book.frontLines);
}

} // namespace book_tools
