// SPDX-License-Identifier: GPL-3.0-or-later
#include "document_source.h"

#include "contents_label.h"

#include <QString>

#include <algorithm>

namespace book_tools {

namespace {

// Compares without regard to case, so a heading "MY BOOK" matches the metadata title "My Book".
// leaveOutTitleBlock compares lines to the properties exactly instead.
bool sameText(const std::u32string &a, const std::u32string &b)
{
    return QString::fromStdU32String(a).compare(QString::fromStdU32String(b), Qt::CaseInsensitive) == 0;
}

bool isHeading(const ReadingLine &line)
{
    // A heading counts only while it is not left out.
    return line.headingLevel > 0 && !line.leftOut;
}

// The index of the heading that stands above everything else, if any: the
// first line with text, the only heading of depth 1.
std::optional<std::size_t> titleHeading(const std::vector<ReadingLine> &lines, const std::vector<int> &depths)
{
    // Walks the lines once. The search fails at a second depth-1 heading, or at a line with text
    // that comes before the first one. Lines after the first depth-1 heading that have another
    // depth do not matter. Example: [empty, H1 "Book", H2 "One", text] gives 1, but [text, H1
    // "Book"] gives nothing.
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (depths[i] == 1) {
            if (found)
                return std::nullopt;
            found = i;
        } else if (!found && !lines[i].leftOut && !lines[i].text.text.empty()) {
            return std::nullopt;
        }
    }
    return found;
}

SourceChapter notesChapter(const std::vector<SourceText> &notes, const std::string &path)
{
    // Empty note lines are dropped, so a document whose notes are all empty gives an empty
    // chapter, which the caller leaves out.
    SourceChapter chapter { normalisedText(U"Note", path, 0), {} };
    for (const SourceText &note : notes) {
        if (!note.text.empty())
            chapter.lines.push_back(note);
    }
    return chapter;
}

std::string pathOf(const DocumentText &text)
{
    // Findings need a path: the title's path when it has one, else the first line's path, else
    // empty.
    if (!text.title.path.empty())
        return text.title.path;
    return text.lines.empty() ? std::string() : text.lines.front().text.path;
}

} // namespace

void setTitleBlock(
    DocumentText &text, SourceText title, const SourceText &creator, std::vector<ReadingLine> lines)
{
    // Title and authors must be stored first, because leaveOutTitleBlock compares the lines
    // against them.
    text.title = std::move(title);
    text.frontLines = splitAuthors(creator);
    text.lines = std::move(lines);
    leaveOutTitleBlock(text);
}

void leaveOutTitleBlock(DocumentText &text)
{
    std::vector<ReadingLine> &lines = text.lines;
    const auto repeatsTheProperties = [&text](const std::u32string &line) {
        return line == text.title.text
            || std::any_of(text.frontLines.begin(), text.frontLines.end(),
                [&line](const SourceText &author) { return author.text == line; });
    };
    std::size_t first = 0; // the first heading
    // Assigns leftOut rather than adding to it, so every line before the first heading is marked
    // anew by whether it repeats the title or an author.
    for (; first < lines.size() && lines[first].headingLevel == 0; ++first)
        lines[first].leftOut = repeatsTheProperties(lines[first].text.text);
    // A title page made of headings and paragraphs (calibre's Word file of
    // an EPUB): a first heading that repeats the title, with nothing but the
    // title and the authors up to the next heading, and nothing before it.
    const bool onlyTitleBlockBefore = std::all_of(lines.begin(), lines.begin() + std::ptrdiff_t(first),
        [](const ReadingLine &line) { return line.leftOut; });
    // With first == 0 the range before it is empty and onlyTitleBlockBefore is true. Example:
    // title "My Book", author "Jane Doe", lines [H1 "my book", "Jane Doe", H1 "One"] leaves out
    // the first two lines.
    if (first < lines.size() && onlyTitleBlockBefore && !text.title.text.empty()
        && sameText(lines[first].text.text, text.title.text)) {
        std::size_t next = first + 1;
        while (next < lines.size() && lines[next].headingLevel == 0
            && (lines[next].text.text.empty() || repeatsTheProperties(lines[next].text.text)))
            ++next;
        // Only when another heading follows. A first heading with no heading after it stays, so
        // the document keeps its heading.
        if (next < lines.size() && lines[next].headingLevel > 0) {
            for (std::size_t i = first; i < next; ++i)
                lines[i].leftOut = true;
        }
    }
    // Lines are only marked while scanning and are erased at the end, so indices stay valid during
    // the scan.
    std::erase_if(lines, [](const ReadingLine &line) { return line.leftOut; });
}

void leaveOutContentsPages(DocumentText &text)
{
    std::vector<ReadingLine> &lines = text.lines;
    // Records "contents" in leftOut.pages at most once, even for several contents pages or when
    // the reader has already recorded one.
    const auto countPage = [&text] {
        if (std::find(text.leftOut.pages.begin(), text.leftOut.pages.end(), "contents")
            == text.leftOut.pages.end())
            text.leftOut.pages.push_back("contents");
    };
    // Before the first heading, two lines or more of links and nothing else
    // (pandoc's --toc in Markdown).
    const auto firstHeading = std::find_if(
        lines.begin(), lines.end(), [](const ReadingLine &line) { return line.headingLevel > 0; });
    // A heading must exist, and at least two lines must stand before it, all of them links only. A
    // single line of links is kept.
    if (firstHeading != lines.end() && firstHeading - lines.begin() >= 2
        && std::all_of(lines.begin(), firstHeading, [](const ReadingLine &line) { return line.onlyLinks; })) {
        for (auto line = lines.begin(); line != firstHeading; ++line)
            line->leftOut = true;
        countPage();
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].headingLevel == 0 || !isContentsLabel(lines[i].text.text))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].headingLevel == 0 && lines[end].onlyLinks)
            ++end;
        if (end == i + 1 || (end < lines.size() && lines[end].headingLevel == 0))
            continue;
        for (std::size_t k = i; k < end; ++k)
            lines[k].leftOut = true;
        countPage();
        // The loop's ++i then resumes at the heading that ended the contents page.
        i = end - 1;
    }
    std::erase_if(lines, [](const ReadingLine &line) { return line.leftOut; });
}

SourceReading sourceFromDocument(DocumentText text, const DocumentReadOptions &options)
{
    SourceReading result;
    SourceBook &book = result.book;
    const std::string path = pathOf(text);
    book.title = text.title;
    book.frontLines = text.frontLines;
    book.leftOut = text.leftOut;
    book.sourceWords = text.sourceWords;

    std::vector<ReadingLine> &lines = text.lines;
    // Depths are computed before the title heading is removed and again after it (see below),
    // because erasing shifts the indices that depths are matched against.
    std::vector<int> depths = headingDepths(lines);
    const std::optional<std::size_t> top = titleHeading(lines, depths);
    // The heading becomes the title only when the metadata has no title or has the same one,
    // ignoring case.
    if (top && (book.title.text.empty() || sameText(book.title.text, lines[*top].text.text))) {
        if (book.title.text.empty())
            book.title = lines[*top].text;
        // Its own text, up to the first heading below it, is the front lines.
        std::size_t end = *top + 1;
        const bool hasSubheadings = std::any_of(lines.begin() + std::ptrdiff_t(end), lines.end(), isHeading);
        while (hasSubheadings && end < lines.size() && !isHeading(lines[end])) {
            if (!lines[end].leftOut && !lines[end].text.text.empty())
                book.frontLines.push_back(lines[end].text);
            ++end;
        }
        if (!hasSubheadings)
            end = *top + 1;
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(end));
        depths = headingDepths(lines);
    }
    // The first heading that remains names the book, but it stays in the lines and so still
    // becomes a contents entry.
    if (book.title.text.empty()) {
        const auto first = std::find_if(lines.begin(), lines.end(), isHeading);
        if (first != lines.end()) {
            book.title = first->text;
            if (!options.titleGiven)
                result.findings.push_back(makeWarning(path, 0,
                    "the document has no title; the title is '" + toUtf8(book.title.text)
                        + "' (--title gives another)"));
        } else if (!options.titleGiven) {
            result.findings.push_back(makeError(
                path, 0, "no title: the document has neither a title nor a heading; give one with --title"));
        }
    }

    // The headings that are boundaries become contents entries at the
    // first line after them, and leave the reading order: two headings in a
    // row are then at one place, where the deeper one names the chapter.
    std::vector<ReadingLine> body;
    std::vector<ContentsEntry> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Boundaries are headings with a depth, limited to depths of options.level or less when a
        // level is given. Each entry records body.size(), the index of the next body line, so
        // consecutive headings share a position. Deeper headings stay in the body as ordinary
        // lines.
        if (depths[i] > 0 && (options.level == 0 || depths[i] <= options.level))
            entries.push_back({ lines[i].text, depths[i], body.size(), false });
        else
            body.push_back(std::move(lines[i]));
    }
    for (const ChapterRange &range : chapterRanges(entries, body, options.level, book.title)) {
        SourceChapter chapter { range.name, {} };
        for (std::size_t k = range.start; k < range.end; ++k) {
            // Lines left out are skipped here as well, because only the title-block and contents
            // passes erase lines.
            if (!body[k].leftOut)
                chapter.lines.push_back(body[k].text);
        }
        trimEmptyLines(chapter.lines);
        // A range that holds only empty lines, for example a container heading directly followed
        // by its first sub-heading, gives no chapter.
        if (!chapter.lines.empty())
            book.chapters.push_back(std::move(chapter));
    }
    if (options.keepNotes) {
        SourceChapter notes = notesChapter(text.notes, path);
        if (!notes.lines.empty())
            book.chapters.push_back(std::move(notes));
    } else {
        // noteCount -1 means each note line is one note.
        book.leftOut.notes += text.noteCount >= 0 ? text.noteCount : long(text.notes.size());
    }
    // Checked last, so a document whose only text is its kept notes does not get this error.
    if (book.chapters.empty())
        result.findings.push_back(makeError(path, 0, "no chapter: the document holds no text"));
    return result;
}

} // namespace book_tools
