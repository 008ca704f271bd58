// SPDX-License-Identifier: GPL-3.0-or-later
#include "chapter_ranges.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <map>

namespace book_tools {

namespace {

// Compares case-insensitively through QString, so non-ASCII letters fold as Qt folds them.
bool sameText(const std::u32string &a, const std::u32string &b)
{
    return QString::fromStdU32String(a).compare(QString::fromStdU32String(b), Qt::CaseInsensitive) == 0;
}

// True when any line in [start, end) is kept and non-empty; an empty range gives false.
bool holdsText(const std::vector<ReadingLine> &lines, std::size_t start, std::size_t end)
{
    return std::any_of(lines.begin() + std::ptrdiff_t(start), lines.begin() + std::ptrdiff_t(end),
        [](const ReadingLine &line) { return !line.leftOut && !line.text.text.empty(); });
}

// An entry counts when it has a position, is not a note link, and its target line is kept. A
// position at or past the end counts, because there is no line there to be left out.
bool counts(const ContentsEntry &entry, const std::vector<ReadingLine> &lines)
{
    return entry.position != kNoPosition && !entry.noteLink
        && (entry.position >= lines.size() || !lines[entry.position].leftOut);
}

// The name for text that no entry names: its first heading, else the title.
SourceText nameOfLooseText(
    const std::vector<ReadingLine> &lines, std::size_t start, std::size_t end, const SourceText &title)
{
    // Takes the first kept heading in the range, whatever its level.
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
    // "Chapter One" passes. "He left." fails on its final period, and a line with 12 or more
    // spaces fails as too long.
    if (text.empty() || std::u32string_view(U".,;:").find(text.back()) != std::u32string_view::npos)
        return false;
    return std::size_t(std::count(text.begin(), text.end(), U' ')) < kMostWords;
}

bool hasLetter(const std::u32string &text)
{
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return QChar::isLetter(c); });
}

// Paragraph styles that are headings in a text without heading elements
// (LibreOffice writes its headings as paragraphs of a style of their own):
// a style all of whose lines look like headings and never follow one
// another (list items and code lines, short too, come in runs), in a text
// where another style does not. Their levels follow the order in which
// they first occur.
std::map<std::string, int> headingStyles(const std::vector<ReadingLine> &lines)
{
    // Each style starts heading-like and is cleared by any line that breaks a rule. order
    // remembers first occurrences, which number the levels.
    std::map<std::string, bool> headingLike;
    std::vector<std::string> order;
    const ReadingLine *previous = nullptr;
    for (const ReadingLine &line : lines) {
        if (line.leftOut || line.text.text.empty())
            continue;
        // A single real heading element means the text already has headings, so no styles are
        // returned.
        if (line.headingLevel > 0)
            return {};
        const auto [style, added] = headingLike.emplace(line.style, true);
        if (added)
            order.push_back(line.style);
        // The empty style never qualifies, and neither does a style that appears on two
        // consecutive kept lines.
        style->second = style->second && !line.style.empty() && looksLikeHeading(line.text.text)
            && hasLetter(line.text.text) && !(previous && previous->style == line.style);
        previous = &line;
    }
    std::map<std::string, int> levels;
    // If every style qualifies, there is no body style to contrast with, so none becomes a
    // heading. A text with no kept lines also ends here.
    if (std::all_of(headingLike.begin(), headingLike.end(), [](const auto &style) { return style.second; }))
        return levels;
    for (const std::string &style : order) {
        // At most six styles get levels, numbered 1 to 6 in order of first occurrence; later
        // qualifying styles stay body text.
        if (headingLike[style] && levels.size() < 6)
            levels[style] = int(levels.size()) + 1;
    }
    return levels;
}

// How a chapter splits at the lines below the one that repeats its name.
enum class Split
{
    None,
    AtLevelBelow,
    AtSameStyle
};

// Prefers real structure. If the named line is h1 to h5 and the range holds a heading one level
// deeper, the chapter splits there. Otherwise it splits on the named line's style, but only when
// that style is non-empty, is one headingStyles chose if the line is a heading, and every line of
// it in the range looks like a heading.
Split splitOf(const std::vector<ReadingLine> &lines, const ChapterRange &range, const ReadingLine &own,
    const std::map<std::string, int> &styles)
{
    const auto begin = lines.begin() + std::ptrdiff_t(range.start);
    const auto end = lines.begin() + std::ptrdiff_t(range.end);
    if (own.headingLevel > 0 && own.headingLevel < 6 && std::any_of(begin, end, [&](const ReadingLine &l) {
            return l.headingLevel == own.headingLevel + 1;
        }))
        return Split::AtLevelBelow;
    if (own.style.empty() || (own.headingLevel > 0 && !styles.contains(own.style)))
        return Split::None;
    // A style that some sentence has is the text's, not a heading's.
    return std::all_of(begin, end,
               [&](const ReadingLine &l) { return l.style != own.style || looksLikeHeading(l.text.text); })
        ? Split::AtSameStyle
        : Split::None;
}

// Whether line i opens a part of the chapter whose name is on line own.
bool opensPart(const std::vector<ReadingLine> &lines, std::size_t i, const ReadingLine &own, Split split)
{
    const ReadingLine &line = lines[i];
    // The named line itself never opens a part; it stays in the first part.
    if (line.leftOut || &line == &own)
        return false;
    return split == Split::AtLevelBelow ? line.headingLevel == own.headingLevel + 1 : line.style == own.style;
}

// The lines whose texts, one after the other, make the name: LibreOffice
// names a page holding several headings by all of them glued together.
std::vector<std::size_t> gluedHeadings(const std::vector<ReadingLine> &lines, const ChapterRange &range)
{
    // Consumes the name from the front: each heading-like line whose text is a case-insensitive
    // prefix of the rest is taken, and the remainder is trimmed. For example, the name "Part
    // OneIntroduction" over the lines "Part One" and "Introduction" gives two starts. Leftover
    // text, or fewer than two matches, gives none.
    std::vector<std::size_t> starts;
    QString rest = QString::fromStdU32String(range.name.text);
    for (std::size_t i = range.start; i < range.end && !rest.isEmpty(); ++i) {
        const ReadingLine &line = lines[i];
        if (line.leftOut || line.text.text.empty()
            || (line.headingLevel == 0 && !looksLikeHeading(line.text.text)))
            continue;
        const QString text = QString::fromStdU32String(line.text.text);
        if (rest.startsWith(text, Qt::CaseInsensitive)) {
            starts.push_back(i);
            rest = rest.mid(text.size()).trimmed();
        }
    }
    return rest.isEmpty() && starts.size() > 1 ? starts : std::vector<std::size_t>();
}

// Splits a chapter at the headings below the line that repeats its name.
void addSplitAtSubheadings(const std::vector<ReadingLine> &lines, ChapterRange range,
    const std::map<std::string, int> &styles, std::vector<ChapterRange> &ranges)
{
    const ReadingLine *own = nullptr;
    // Finds the first kept line that repeats the chapter's name.
    for (std::size_t i = range.start; i < range.end && !own; ++i) {
        if (!lines[i].leftOut && repeatsName(lines[i].text.text, range.name.text))
            own = &lines[i];
    }
    if (!own) {
        const std::vector<std::size_t> starts = gluedHeadings(lines, range);
        if (starts.empty()) {
            ranges.push_back(std::move(range));
            return;
        }
        // Each glued part becomes its own range, named by its heading line and split again
        // recursively. The first part keeps the chapter's start, so text before the first heading
        // stays in it.
        for (std::size_t k = 0; k < starts.size(); ++k) {
            addSplitAtSubheadings(lines,
                { lines[starts[k]].text, k == 0 ? range.start : starts[k],
                    k + 1 < starts.size() ? starts[k + 1] : range.end },
                styles, ranges);
        }
        return;
    }
    const Split split = splitOf(lines, range, *own, styles);
    if (split == Split::None) {
        ranges.push_back(std::move(range));
        return;
    }
    ChapterRange current = range;
    // Each opening line closes the part before it and starts a new one, named by its own text. A
    // part whose lines are all left out or empty is dropped.
    for (std::size_t i = range.start; i < range.end; ++i) {
        if (!opensPart(lines, i, *own, split))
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
    const std::vector<ReadingLine> &lines, int level, const SourceText &title,
    const std::map<std::string, int> &styles)
{
    // Of entries at one position the last names the chapter.
    std::map<std::size_t, const ContentsEntry *> boundaries;
    // flat stays true only while every counting entry is top-level. Splitting at subheadings
    // happens only for a flat contents with level 0.
    bool flat = true;
    for (const ContentsEntry &entry : entries) {
        if (!counts(entry, lines))
            continue;
        flat = flat && entry.depth == 1;
        if (level == 0 || entry.depth <= level)
            boundaries[std::min(entry.position, lines.size())] = &entry;
    }
    std::vector<ChapterRange> ranges;
    // Text before the first boundary becomes a loose chapter; when no entry qualifies, that is the
    // whole text.
    const std::size_t first = boundaries.empty() ? lines.size() : boundaries.begin()->first;
    if (holdsText(lines, 0, first))
        ranges.push_back({ nameOfLooseText(lines, 0, first, title), 0, first });
    for (auto boundary = boundaries.begin(); boundary != boundaries.end(); ++boundary) {
        const auto next = std::next(boundary);
        ChapterRange range { boundary->second->label, boundary->first,
            next == boundaries.end() ? lines.size() : next->first };
        // A boundary whose range holds no kept text gives no chapter.
        if (!holdsText(lines, range.start, range.end))
            continue;
        if (level == 0 && flat)
            addSplitAtSubheadings(lines, std::move(range), styles, ranges);
        else
            ranges.push_back(std::move(range));
    }
    return ranges;
}

// Without a useful contents, the headings are the contents, each an entry
// at its depth, as a document's headings are.
std::vector<ChapterRange> rangesFromHeadings(const std::vector<ReadingLine> &lines, int level,
    const SourceText &title, const std::map<std::string, int> &styles)
{
    // Entry depths are heading depths, not raw levels, so level N selects by nesting: h1 then h3
    // gives depths 1 and 2.
    const std::vector<int> depths = headingDepths(lines);
    std::vector<ContentsEntry> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (depths[i] > 0)
            entries.push_back({ lines[i].text, depths[i], i, false });
    }
    return entries.empty() ? std::vector<ChapterRange>()
                           : rangesFromContents(entries, lines, level, title, styles);
}

std::vector<ChapterRange> rangesFromPages(const std::vector<ReadingLine> &lines, const SourceText &title)
{
    std::vector<ChapterRange> ranges;
    // Groups each run of consecutive lines that share a page index into one range.
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = start;
        while (end < lines.size() && lines[end].page == lines[start].page)
            ++end;
        if (holdsText(lines, start, end))
            ranges.push_back({ title, start, end });
        start = end;
    }
    // Numbers are added only when there are several page chapters. Title T over three pages gives
    // "T 1", "T 2" and "T 3"; a single page keeps plain T.
    if (ranges.size() > 1) {
        for (std::size_t k = 0; k < ranges.size(); ++k)
            ranges[k].name.text += U" " + QString::number(k + 1).toStdU32String();
    }
    return ranges;
}

} // namespace

std::u32string withoutSectionNumber(const std::u32string &text)
{
    // "2.1. Getting started" loses "2.1. " and "3 Fog" loses "3 ". A bare "2021" stays, because
    // whitespace must follow the number.
    static const QRegularExpression kNumber(QStringLiteral("^[0-9]+(\\.[0-9]+)*\\.?\\s+"));
    const QString line = QString::fromStdU32String(text);
    const QRegularExpressionMatch number = kNumber.match(line);
    return number.hasMatch() ? line.mid(number.capturedLength()).toStdU32String() : text;
}

bool repeatsName(const std::u32string &line, const std::u32string &name)
{
    return sameText(line, name) || sameText(withoutSectionNumber(line), name);
}

std::vector<int> headingDepths(const std::vector<ReadingLine> &lines)
{
    std::vector<int> depths(lines.size(), 0);
    std::vector<int> open;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].leftOut || lines[i].headingLevel == 0)
            continue;
        // open is a stack of heading levels. A heading closes every open level equal to or deeper
        // than its own, and its depth is the stack size after the push. For example, h1, h3, h2
        // give depths 1, 2, 2.
        while (!open.empty() && open.back() >= lines[i].headingLevel)
            open.pop_back();
        open.push_back(lines[i].headingLevel);
        depths[i] = int(open.size());
    }
    return depths;
}

std::vector<ChapterRange> chapterRanges(const std::vector<ContentsEntry> &entries,
    const std::vector<ReadingLine> &readingLines, int level, const SourceText &title)
{
    // Style headings are applied to a copy, so the caller's lines are untouched; only kept lines
    // get a level.
    const std::map<std::string, int> styles = headingStyles(readingLines);
    std::vector<ReadingLine> styledLines;
    if (!styles.empty()) {
        styledLines = readingLines;
        for (ReadingLine &line : styledLines) {
            const auto style = styles.find(line.style);
            if (style != styles.end() && !line.leftOut)
                line.headingLevel = style->second;
        }
    }
    const std::vector<ReadingLine> &lines = styles.empty() ? readingLines : styledLines;
    // The contents is used when any entry counts. Otherwise the headings are used, and failing
    // those, the pages.
    const bool useful = std::any_of(
        entries.begin(), entries.end(), [&](const ContentsEntry &e) { return counts(e, lines); });
    if (useful)
        return rangesFromContents(entries, lines, level, title, styles);
    std::vector<ChapterRange> ranges = rangesFromHeadings(lines, level, title, styles);
    return ranges.empty() ? rangesFromPages(lines, title) : ranges;
}

} // namespace book_tools
