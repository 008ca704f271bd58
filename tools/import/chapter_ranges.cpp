// SPDX-License-Identifier: GPL-3.0-or-later
#include "chapter_ranges.h"

#include <QString>

#include <algorithm>
#include <map>

namespace book_tools {

namespace {

bool sameText(const std::u32string &a, const std::u32string &b)
{
    return QString::fromStdU32String(a).compare(QString::fromStdU32String(b), Qt::CaseInsensitive) == 0;
}

bool holdsText(const std::vector<ReadingLine> &lines, std::size_t start, std::size_t end)
{
    return std::any_of(lines.begin() + std::ptrdiff_t(start), lines.begin() + std::ptrdiff_t(end),
        [](const ReadingLine &line) { return !line.leftOut && !line.text.text.empty(); });
}

bool counts(const ContentsEntry &entry, const std::vector<ReadingLine> &lines)
{
    return entry.position != kNoPosition && !entry.noteLink
        && (entry.position >= lines.size() || !lines[entry.position].leftOut);
}

// The name for text that no entry names: its first heading, else the title.
SourceText nameOfLooseText(
    const std::vector<ReadingLine> &lines, std::size_t start, std::size_t end, const SourceText &title)
{
    for (std::size_t i = start; i < end; ++i) {
        if (!lines[i].leftOut && lines[i].headingLevel > 0)
            return lines[i].text;
    }
    return title;
}

// Short, and not ended like a sentence.
bool looksLikeHeading(const std::u32string &text)
{
    constexpr std::size_t kMostWords = 12;
    if (text.empty() || std::u32string_view(U".,;:").find(text.back()) != std::u32string_view::npos)
        return false;
    return std::size_t(std::count(text.begin(), text.end(), U' ')) < kMostWords;
}

// Whether line i opens a part of the chapter whose name is on line own.
bool opensPart(const std::vector<ReadingLine> &lines, std::size_t i, const ReadingLine &own)
{
    const ReadingLine &line = lines[i];
    if (line.leftOut || &line == &own)
        return false;
    return own.headingLevel > 0 ? line.headingLevel == own.headingLevel + 1 : line.style == own.style;
}

// Splits a chapter at the headings below the line that repeats its name.
void addSplitAtSubheadings(
    const std::vector<ReadingLine> &lines, ChapterRange range, std::vector<ChapterRange> &ranges)
{
    const ReadingLine *own = nullptr;
    for (std::size_t i = range.start; i < range.end && !own; ++i) {
        if (!lines[i].leftOut && sameText(lines[i].text.text, range.name.text))
            own = &lines[i];
    }
    bool splits = own && own->headingLevel > 0 && own->headingLevel < 6;
    if (own && own->headingLevel == 0 && !own->style.empty()) {
        // A style that some sentence has is the text's, not a heading's.
        splits = std::all_of(lines.begin() + std::ptrdiff_t(range.start),
            lines.begin() + std::ptrdiff_t(range.end),
            [&](const ReadingLine &l) { return l.style != own->style || looksLikeHeading(l.text.text); });
    }
    if (!splits) {
        ranges.push_back(std::move(range));
        return;
    }
    ChapterRange current = range;
    for (std::size_t i = range.start; i < range.end; ++i) {
        if (!opensPart(lines, i, *own))
            continue;
        current.end = i;
        if (holdsText(lines, current.start, current.end))
            ranges.push_back(current);
        current = { lines[i].text, i, range.end };
    }
    if (holdsText(lines, current.start, current.end))
        ranges.push_back(std::move(current));
}

std::vector<ChapterRange> rangesFromContents(const std::vector<ContentsEntry> &entries,
    const std::vector<ReadingLine> &lines, int level, const SourceText &title)
{
    // Of entries at one position the last names the chapter.
    std::map<std::size_t, const ContentsEntry *> boundaries;
    bool flat = true;
    for (const ContentsEntry &entry : entries) {
        if (!counts(entry, lines))
            continue;
        flat = flat && entry.depth == 1;
        if (level == 0 || entry.depth <= level)
            boundaries[std::min(entry.position, lines.size())] = &entry;
    }
    std::vector<ChapterRange> ranges;
    const std::size_t first = boundaries.empty() ? lines.size() : boundaries.begin()->first;
    if (holdsText(lines, 0, first))
        ranges.push_back({ nameOfLooseText(lines, 0, first, title), 0, first });
    for (auto boundary = boundaries.begin(); boundary != boundaries.end(); ++boundary) {
        const auto next = std::next(boundary);
        ChapterRange range { boundary->second->label, boundary->first,
            next == boundaries.end() ? lines.size() : next->first };
        if (!holdsText(lines, range.start, range.end))
            continue;
        if (level == 0 && flat)
            addSplitAtSubheadings(lines, std::move(range), ranges);
        else
            ranges.push_back(std::move(range));
    }
    return ranges;
}

std::vector<ChapterRange> rangesFromHeadings(const std::vector<ReadingLine> &lines, const SourceText &title)
{
    std::map<int, int> headingsAtLevel;
    for (const ReadingLine &line : lines) {
        if (!line.leftOut && line.headingLevel > 0)
            ++headingsAtLevel[line.headingLevel];
    }
    if (headingsAtLevel.empty())
        return {};
    int level = headingsAtLevel.begin()->first;
    for (const auto &[candidate, count] : headingsAtLevel) {
        if (count > 1) {
            level = candidate;
            break;
        }
    }
    std::vector<ContentsEntry> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].leftOut && lines[i].headingLevel == level)
            entries.push_back({ lines[i].text, 1, i, false });
    }
    std::vector<ChapterRange> ranges;
    const std::size_t first = entries.front().position;
    if (holdsText(lines, 0, first))
        ranges.push_back({ nameOfLooseText(lines, 0, first, title), 0, first });
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::size_t end = k + 1 < entries.size() ? entries[k + 1].position : lines.size();
        if (holdsText(lines, entries[k].position, end))
            ranges.push_back({ entries[k].label, entries[k].position, end });
    }
    return ranges;
}

std::vector<ChapterRange> rangesFromPages(const std::vector<ReadingLine> &lines, const SourceText &title)
{
    std::vector<ChapterRange> ranges;
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = start;
        while (end < lines.size() && lines[end].page == lines[start].page)
            ++end;
        if (holdsText(lines, start, end))
            ranges.push_back({ title, start, end });
        start = end;
    }
    if (ranges.size() > 1) {
        for (std::size_t k = 0; k < ranges.size(); ++k)
            ranges[k].name.text += U" " + QString::number(k + 1).toStdU32String();
    }
    return ranges;
}

} // namespace

std::vector<ChapterRange> chapterRanges(const std::vector<ContentsEntry> &entries,
    const std::vector<ReadingLine> &lines, int level, const SourceText &title)
{
    const bool useful = std::any_of(
        entries.begin(), entries.end(), [&](const ContentsEntry &e) { return counts(e, lines); });
    if (useful)
        return rangesFromContents(entries, lines, level, title);
    std::vector<ChapterRange> ranges = rangesFromHeadings(lines, title);
    return ranges.empty() ? rangesFromPages(lines, title) : ranges;
}

} // namespace book_tools
