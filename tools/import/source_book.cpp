// SPDX-License-Identifier: GPL-3.0-or-later
#include "source_book.h"

#include "character_repair.h"

#include <QString>

#include <algorithm>

namespace book_tools {

namespace {

// Tab, U+00A0, U+2007 and U+202F count as blanks. normalisedText writes each of them as U' ', so
// they take part in collapsing runs of blanks.
bool isBlank(char32_t c)
{
    // The tab and the no-break spaces (plain, figure, narrow) look like a
    // blank to the learner, who types a blank.
    return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u2007' || c == U'\u202F';
}

constexpr char32_t kSoftHyphen = U'\u00AD';

// Composes through QString, so the text goes through UTF-16 and back. The length of the result can
// differ from the input's, which is why composeClusters cannot keep the columns by index.
std::u32string nfc(const std::u32string &text)
{
    const QString normalised
        = QString::fromUcs4(text.data(), qsizetype(text.size())).normalized(QString::NormalizationForm_C);
    return normalised.toStdU32String();
}

bool isMark(char32_t c)
{
    return QChar::isMark(c);
}

// NFC with the columns carried along: each letter with the marks after it is
// composed alone and its characters keep the letter's column.
void composeClusters(std::u32string &text, std::vector<long> &columns)
{
    // Below U+0300 every character is its own NFC form and none composes
    // with the one before it: most lines need no normalising.
    if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x300; }))
        return;
    // The whole line is normalised first, so that a line NFC leaves unchanged costs a single pass.
    // When no columns are carried, this whole-line form is the result.
    std::u32string whole = nfc(text);
    if (whole == text)
        return;
    if (columns.empty()) {
        text = std::move(whole);
        return;
    }
    std::u32string composed;
    std::vector<long> composedColumns;
    // A cluster is the character at start plus every mark right after it. A mark at the very start
    // of the text still begins a cluster of its own, because end starts at start + 1.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start + 1;
        while (end < text.size() && isMark(text[end]))
            ++end;
        const std::u32string cluster = nfc(text.substr(start, end - start));
        composed += cluster;
        // Every character of a composed cluster takes the cluster's first column. For example, "e"
        // at column 3 and U+0300 at column 4 compose to the one character U+00E8, with column 3.
        composedColumns.insert(composedColumns.end(), cluster.size(), columns[start]);
        start = end;
    }
    text = std::move(composed);
    columns = std::move(composedColumns);
}

} // namespace

// Columns run parallel to text only when both are kept in step. An index past the end, or an empty
// columns, falls back to startColumn.
long SourceText::columnOf(std::size_t index) const
{
    return index < columns.size() ? columns[index] : startColumn;
}

SourceText normalisedText(
    const std::u32string &raw, std::string path, long line, const std::vector<long> &columns)
{
    SourceText result { {}, std::move(path), line, {}, 0 };
    // Columns that do not match raw one for one are ignored entirely. The result's columns then
    // stay empty and startColumn stays 0.
    const bool knownColumns = columns.size() == raw.size();
    result.text.reserve(raw.size());
    if (knownColumns)
        result.columns.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char32_t c = raw[i];
        if (c == kSoftHyphen || isInvisibleFormat(c))
            continue;
        const bool blank = isBlank(c);
        // A blank is dropped at the start of the text or right after a kept blank. Runs therefore
        // shrink to one U' ', and leading blanks never appear.
        if (blank && (result.text.empty() || result.text.back() == U' '))
            continue;
        result.text += blank ? U' ' : c;
        if (knownColumns)
            result.columns.push_back(columns[i]);
    }
    // Since runs were collapsed, at most one trailing blank can be left here.
    if (!result.text.empty() && result.text.back() == U' ') {
        result.text.pop_back();
        if (knownColumns)
            result.columns.pop_back();
    }
    composeClusters(result.text, result.columns);
    // After composing, the first column is that of the first kept cluster. When nothing was kept,
    // the raw text's first column is used instead, so an all-blank line still has a place.
    if (knownColumns && !columns.empty())
        result.startColumn = result.columns.empty() ? columns.front() : result.columns.front();
    return result;
}

std::string toUtf8(const std::u32string &text)
{
    return QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString();
}

void trimEmptyLines(std::vector<SourceText> &lines)
{
    // When every line is empty, the first erase clears the vector, and the reverse search then
    // finds nothing to remove.
    const auto notEmpty = [](const SourceText &line) { return !line.text.empty(); };
    const auto first = std::find_if(lines.begin(), lines.end(), notEmpty);
    lines.erase(lines.begin(), first);
    const auto last = std::find_if(lines.rbegin(), lines.rend(), notEmpty);
    lines.erase(last.base(), lines.end());
}

std::vector<SourceText> splitAuthors(const SourceText &field)
{
    std::vector<SourceText> authors;
    const std::u32string &text = field.text;
    // The <= bound lets the part after the last ';' (or the whole text, when there is none) be
    // examined.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(U';', start);
        if (end == std::u32string::npos)
            end = text.size();
        // A part holding only blanks has its first non-blank at or beyond end, so it is skipped.
        // "A;;B" and "A; ;B" both give two authors.
        const std::size_t first = text.find_first_not_of(U' ', start);
        if (first < end) {
            const std::size_t last = text.find_last_not_of(U' ', end - 1);
            SourceText author = field;
            author.text = text.substr(first, last + 1 - first);
            // Cleared because the field's columns index the whole field, not the substring.
            // columnOf then gives the field's startColumn.
            author.columns.clear();
            authors.push_back(std::move(author));
        }
        start = end + 1;
    }
    return authors;
}

} // namespace book_tools
