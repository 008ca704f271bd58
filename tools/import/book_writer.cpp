// SPDX-License-Identifier: GPL-3.0-or-later
#include "book_writer.h"

#include "book_file.h"
#include "windows1252.h"

namespace book_tools {

namespace {

constexpr std::int32_t kFirstChapterSection = 3;

std::string encoded(const std::u32string &text)
{
    return windows1252::encode(std::u32string_view(text));
}

// The lines as a list, or joined into the file's bytes.
class BookLines
{
public:
    explicit BookLines(bool joined)
        : m_joined(joined)
    {
    }
    void add(const std::string &line)
    {
        if (m_joined) {
            m_bytes += line;
            m_bytes += '\n';
        } else {
            m_lines.push_back(line + '\n');
        }
    }
    void add(const std::u32string &text) { add(encoded(text)); }
    void openSection(std::int32_t section) { add(book::sectionMarker(section)); }
    void closeSection() { add(std::string(book::kTerminatorLine)); }
    std::vector<std::string> takeLines() { return std::move(m_lines); }
    std::string takeBytes() { return std::move(m_bytes); }

private:
    bool m_joined;
    std::vector<std::string> m_lines;
    std::string m_bytes;
};

void addBook(const SourceBook &book, BookLines &lines)
{
    const auto chapterCount = std::int32_t(book.chapters.size());
    lines.add(book.title.text);
    lines.add(std::to_string(kFirstChapterSection - 1 + chapterCount));

    lines.openSection(1);
    for (const SourceText &front : book.frontLines)
        lines.add(front.text);
    lines.add(book.title.text);
    lines.closeSection();

    lines.openSection(2);
    for (std::int32_t i = 0; i < chapterCount; ++i) {
        lines.add(encoded(book.chapters[std::size_t(i)].name.text) + " ("
            + std::to_string(kFirstChapterSection + i) + ")");
    }
    lines.closeSection();

    for (std::int32_t i = 0; i < chapterCount; ++i) {
        lines.openSection(kFirstChapterSection + i);
        for (const SourceText &line : book.chapters[std::size_t(i)].lines)
            lines.add(line.text);
        lines.closeSection();
    }
}

} // namespace

std::vector<std::string> bookFileLines(const SourceBook &book)
{
    BookLines lines(false);
    addBook(book, lines);
    return lines.takeLines();
}

std::string bookFileBytes(const SourceBook &book)
{
    BookLines lines(true);
    addBook(book, lines);
    return lines.takeBytes();
}

} // namespace book_tools
