// SPDX-License-Identifier: GPL-3.0-or-later
#include "plain_text_source.h"

#include "encoding_check.h"
#include "source_check.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <numeric>

namespace book_tools {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xF0)
        return 4;
    return lead >= 0xE0 ? 3 : 2;
}

char32_t decodeSequence(std::string_view sequence)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    switch (sequence.size()) {
    case 1:
        return byte(0);
    case 2:
        return char32_t(byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return char32_t(byte(0) & 0x0F) << 12 | char32_t(byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
        return char32_t(byte(0) & 0x07) << 18 | char32_t(byte(1) & 0x3F) << 12 | char32_t(byte(2) & 0x3F) << 6
            | (byte(3) & 0x3F);
    }
}

struct DecodedLine
{
    std::u32string text;
    std::vector<long> columns;
};

// A byte that starts no valid sequence is reported once per line, counts
// as a column and is left out. Only a line that is not UTF-8 is decoded
// sequence by sequence, to place the error.
DecodedLine decodeLine(std::string_view bytes, const std::string &path, long line, Diagnostics &found)
{
    DecodedLine decoded;
    const bool ascii = std::all_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        decoded.text.assign(bytes.begin(), bytes.end());
        decoded.columns.resize(decoded.text.size());
        std::iota(decoded.columns.begin(), decoded.columns.end(), 1L);
        return decoded;
    }
    if (isValidUtf8(bytes)) {
        const QList<uint> codePoints = QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toUcs4();
        decoded.text.assign(codePoints.begin(), codePoints.end());
        decoded.columns.resize(decoded.text.size());
        std::iota(decoded.columns.begin(), decoded.columns.end(), 1L);
        return decoded;
    }
    long column = 0;
    bool reported = false;
    for (std::size_t i = 0; i < bytes.size();) {
        ++column;
        const std::size_t length = sequenceLength(static_cast<unsigned char>(bytes[i]));
        const std::string_view sequence = bytes.substr(i, length);
        if (sequence.size() == length && isValidUtf8(sequence)) {
            decoded.text += decodeSequence(sequence);
            decoded.columns.push_back(column);
            i += length;
            continue;
        }
        if (!reported) {
            Diagnostic error = makeError(path, line, "not UTF-8 text; save the file as UTF-8");
            error.column = column;
            found.push_back(error);
            reported = true;
        }
        ++i;
    }
    return decoded;
}

enum class LineKind
{
    Text,
    Title,
    Chapter
};

LineKind kindOf(const std::u32string &text)
{
    if (text == U"#" || text.starts_with(U"# "))
        return LineKind::Title;
    if (text == U"##" || text.starts_with(U"## "))
        return LineKind::Chapter;
    return LineKind::Text;
}

// The text after a heading's "# " or "## ".
SourceText headingText(const SourceText &heading, std::size_t prefix)
{
    SourceText name = heading;
    if (heading.text.size() <= prefix) {
        name.text.clear();
        name.columns.clear();
        return name;
    }
    name.text = heading.text.substr(prefix);
    name.columns.assign(heading.columns.begin() + long(prefix), heading.columns.end());
    name.startColumn = name.columns.front();
    return name;
}

// A line that starts with "\" is taken as it stands after it, so that
// "\# commento" is a line and no title.
bool takeLiterally(SourceText &line)
{
    if (!line.text.starts_with(U'\\'))
        return false;
    line.text.erase(0, 1);
    if (!line.columns.empty())
        line.columns.erase(line.columns.begin());
    line.startColumn = line.columns.empty() ? line.startColumn : line.columns.front();
    return true;
}

// Lines end in LF, CR LF or a lone CR (old Mac files).
std::vector<std::string_view> splitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        lines.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos)
            break;
        const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        bytes.remove_prefix(end + (crlf ? 2 : 1));
    }
    return lines;
}

} // namespace

SourceReading readPlainTextSource(const std::string &path, std::string_view bytes)
{
    SourceReading reading;
    SourceBook &book = reading.book;
    Diagnostics &found = reading.findings;
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());

    bool started = false; // the first line that is not empty has been read
    bool haveTitle = false;
    const std::vector<std::string_view> rawLines = splitLines(bytes);
    for (std::size_t i = 0; i < rawLines.size(); ++i) {
        const long lineNumber = long(i) + 1;
        const DecodedLine decoded = decodeLine(rawLines[i], path, lineNumber, found);
        SourceText line = normalisedText(decoded.text, path, lineNumber, decoded.columns);
        const bool literal = takeLiterally(line);
        if (line.text.empty() && !started) {
            continue;
        }
        const LineKind kind = literal ? LineKind::Text : kindOf(line.text);
        if (!started) {
            started = true;
            if (kind == LineKind::Title) {
                book.title = headingText(line, 2);
                haveTitle = true;
                continue;
            }
            found.push_back(sourceError(
                line, 0, "no title: the first line that is not empty must be the title, '# Title'"));
        }
        if (kind == LineKind::Title) {
            found.push_back(sourceError(line, 0,
                (haveTitle ? "a second title line; the title is on line " + std::to_string(book.title.line)
                           : std::string("a title line must be the first line that is not empty"))
                    + "; did you mean '## '? write '\\#' for a literal line"));
        } else if (kind == LineKind::Chapter) {
            book.chapters.push_back({ headingText(line, 3), {} });
        } else if (!book.chapters.empty()) {
            book.chapters.back().lines.push_back(std::move(line));
        } else if (!line.text.empty()) {
            book.frontLines.push_back(std::move(line));
        }
    }

    if (!started)
        found.push_back(makeError(path, 0, "no title: the first line that is not empty must be '# Title'"));
    if (book.chapters.empty())
        found.push_back(makeError(path, 0, "no chapter: each chapter starts with a line '## Name'"));
    for (SourceChapter &chapter : book.chapters) {
        trimEmptyLines(chapter.lines);
        if (chapter.lines.empty()) {
            Diagnostic warning = makeWarning(path, chapter.name.line, "the chapter has no text");
            warning.column = chapter.name.startColumn;
            found.push_back(warning);
        }
    }
    return reading;
}

} // namespace book_tools
