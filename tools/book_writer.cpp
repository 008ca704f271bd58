/*
 * Turns a SourceBook into the lines of a book file, each ending in LF, with text encoded to
 * Windows-1252. The file is laid out as the title, then the count line (the highest section
 * number), then section 1 holding the front lines followed by the title, then section 2 listing
 * each chapter as "name (n)", then one section per chapter numbered from 3. BookLines collects the
 * lines in order, wraps sections in markers and terminators, and hands them over once with Take.
 */
#include "book_writer.h"

#include "book_file.h"
#include "windows1252.h"

#include <QString>

namespace book_tools {

namespace {

// Sections 1 and 2 hold the front matter and the contents, so chapters start at 3.
constexpr std::int32_t kFirstChapterSection = 3;

// UTF-32 text goes through a QString to the Windows-1252 bytes the book file holds.
std::string Encoded(const std::u32string &text)
{
    return windows1252::encode(QString::fromUcs4(text.data(), qsizetype(text.size())));
}

class BookLines
{
public:
    // The std::string overload appends bytes as given, so they must already be encoded; the
    // u32string overload encodes first.
    void Add(const std::string &line) { m_lines.push_back(line + '\n'); }
    void Add(const std::u32string &text) { Add(Encoded(text)); }
    void OpenSection(std::int32_t section) { Add(book::sectionMarker(section)); }
    void CloseSection() { Add(std::string(book::kTerminatorLine)); }
    // Moves the collected lines out; call it once, after the last line is added.
    std::vector<std::string> Take() { return std::move(m_lines); }

private:
    std::vector<std::string> m_lines;
};

} // namespace

std::vector<std::string> BookFileLines(const SourceBook &book)
{
    const auto chapterCount = std::int32_t(book.chapters.size());
    BookLines lines;
    lines.Add(book.title.text);
    // The count line is the highest section number. For example, 2 chapters give 3 - 1 + 2 = 4,
    // and no chapters give 2.
    lines.Add(std::to_string(kFirstChapterSection - 1 + chapterCount));

    lines.OpenSection(1);
    for (const SourceText &front : book.frontLines)
        lines.Add(front.text);
    lines.Add(book.title.text);
    lines.CloseSection();

    lines.OpenSection(2);
    for (std::int32_t i = 0; i < chapterCount; ++i) {
        // The name is encoded, then joined with ASCII; the first chapter named "Uno" gives "Uno
        // (3)".
        lines.Add(Encoded(book.chapters[std::size_t(i)].name.text) + " ("
            + std::to_string(kFirstChapterSection + i) + ")");
    }
    lines.CloseSection();

    for (std::int32_t i = 0; i < chapterCount; ++i) {
        lines.OpenSection(kFirstChapterSection + i);
        for (const SourceText &line : book.chapters[std::size_t(i)].lines)
            lines.Add(line.text);
        lines.CloseSection();
    }
    return lines.Take();
}

} // namespace book_tools
