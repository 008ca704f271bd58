// SPDX-License-Identifier: GPL-3.0-or-later
#include "plain_text_source.h"

#include "encoding_check.h"
#include "source_check.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <fstream>
#include <numeric>

namespace book_tools {

namespace {

// The UTF-8 byte-order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Maps a lead byte to the length of its sequence: below 0x80 one byte, 0xE0–0xEF three, 0xF0 and
// above four, and anything else two. A continuation byte used as a lead is also given two, and
// isValidUtf8 then rejects it.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xF0)
        return 4;
    return lead >= 0xE0 ? 3 : 2;
}

// Expects a valid sequence and keeps the payload bits of each byte. For example, C3 A9 gives (0x03
// << 6) | 0x29 = 0xE9.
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
    // The 1-based column of each code point of text. Where bytes were dropped, the numbers skip.
    std::vector<long> columns;
};

// A byte that starts no valid sequence is reported once per line, counts
// as a column and is left out. Only a line that is not UTF-8 is decoded
// sequence by sequence, to place the error.
DecodedLine decodeLine(std::string_view bytes, const std::string &path, long line, Diagnostics &found)
{
    DecodedLine decoded;
    // For ASCII, each byte is one code point, so the columns run 1..n.
    const bool ascii = std::all_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        decoded.text.assign(bytes.begin(), bytes.end());
        decoded.columns.resize(decoded.text.size());
        std::iota(decoded.columns.begin(), decoded.columns.end(), 1L);
        return decoded;
    }
    // A stateless decoder, so each line is decoded on its own, with nothing carried over from the
    // previous line.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError()) {
        decoded.text.reserve(std::size_t(text.size()));
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Valid UTF-8 decodes to whole surrogate pairs only.
            const bool pair
                = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            decoded.text += pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
            i += pair ? 1 : 0;
        }
        decoded.columns.resize(decoded.text.size());
        std::iota(decoded.columns.begin(), decoded.columns.end(), 1L);
        return decoded;
    }
    // For example, "a\xFFb": 'a' is column 1. 0xFF asks for four bytes but only two remain, so it
    // is reported at column 2 and skipped. 'b' is column 3, giving text "ab" with columns {1, 3}.
    long column = 0;
    bool reported = false;
    for (std::size_t i = 0; i < bytes.size();) {
        ++column;
        const std::size_t length = sequenceLength(static_cast<unsigned char>(bytes[i]));
        const std::string_view sequence = bytes.substr(i, length);
        // A sequence cut short at the end of the line fails the size test.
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
    // "#" and "# x" are titles, and "##" and "## x" are chapters. "#x" and "###" are text.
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
    // A heading that is only its marker gives an empty text, keeping its line and startColumn.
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
    // Only the first backslash is removed, so "\\x" becomes "\x". A lone "\" leaves an empty line
    // that keeps its startColumn.
    if (!line.text.starts_with(U'\\'))
        return false;
    line.text.erase(0, 1);
    if (!line.columns.empty())
        line.columns.erase(line.columns.begin());
    line.startColumn = line.columns.empty() ? line.startColumn : line.columns.front();
    return true;
}

} // namespace

PlainTextReader::PlainTextReader(std::string path, PlainTextSink &sink)
    : m_path(std::move(path))
    , m_sink(sink)
{
}

void PlainTextReader::endChapter()
{
    // Warnings for empty chapters are held apart and added last, in finish. Empty lines still
    // pending are a chapter's trailing blanks, so they are dropped here.
    if (m_inChapter && !m_chapterHasText) {
        Diagnostic warning = makeWarning(m_path, m_chapterLine, "the chapter has no text");
        warning.column = m_chapterColumn;
        m_emptyChapters.push_back(warning);
    }
    m_pendingEmpty.clear();
}

void PlainTextReader::addChapterLine(SourceText line)
{
    if (line.text.empty()) {
        // Empty lines at either end of a chapter are dropped.
        if (m_chapterHasText)
            m_pendingEmpty.push_back(line.line);
        return;
    }
    for (const long empty : m_pendingEmpty)
        m_sink.chapterLine(SourceText { {}, m_path, empty, {}, 0 });
    m_pendingEmpty.clear();
    m_chapterHasText = true;
    m_sink.chapterLine(std::move(line));
}

void PlainTextReader::addLine(std::string_view bytes)
{
    // Every line is counted, blank ones too, so numbers match the file from 1.
    const long lineNumber = ++m_lines;
    // A byte-order mark is skipped on the first line only.
    if (lineNumber == 1 && bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    const DecodedLine decoded = decodeLine(bytes, m_path, lineNumber, m_found);
    SourceText line = normalisedText(decoded.text, m_path, lineNumber, decoded.columns);
    const bool literal = takeLiterally(line);
    // Empty lines before the first non-empty line are skipped, including a line that was only "\".
    if (line.text.empty() && !m_started)
        return;
    // A line that began with "\" is never a heading.
    const LineKind kind = literal ? LineKind::Text : kindOf(line.text);
    if (!m_started) {
        m_started = true;
        // The first non-empty line should be the title. If it is not, the error is recorded and
        // the line is handled below as a chapter or front line.
        if (kind == LineKind::Title) {
            m_titleLine = line.line;
            m_sink.title(headingText(line, 2));
            return;
        }
        m_found.push_back(
            sourceError(line, 0, "no title: the first line that is not empty must be the title, '# Title'"));
    }
    // A later title line is an error and never reaches the sink. The message points to the title's
    // line when there was one.
    if (kind == LineKind::Title) {
        m_found.push_back(sourceError(line, 0,
            (m_titleLine > 0 ? "a second title line; the title is on line " + std::to_string(m_titleLine)
                             : std::string("a title line must be the first line that is not empty"))
                + "; did you mean '## '? write '\\#' for a literal line"));
    } else if (kind == LineKind::Chapter) {
        // The chapter before it is checked for text first.
        endChapter();
        SourceText name = headingText(line, 3);
        m_inChapter = true;
        m_chapterHasText = false;
        m_chapterLine = name.line;
        m_chapterColumn = name.startColumn;
        m_sink.chapter(std::move(name));
    } else if (m_inChapter) {
        addChapterLine(std::move(line));
    } else if (!line.text.empty()) {
        m_sink.frontLine(std::move(line));
    }
}

Diagnostics PlainTextReader::finish()
{
    endChapter();
    if (!m_started)
        m_found.push_back(
            makeError(m_path, 0, "no title: the first line that is not empty must be '# Title'"));
    if (!m_inChapter)
        m_found.push_back(makeError(m_path, 0, "no chapter: each chapter starts with a line '## Name'"));
    m_found.insert(m_found.end(), m_emptyChapters.begin(), m_emptyChapters.end());
    return std::move(m_found);
}

void splitPlainTextLines(std::string_view bytes, PlainTextReader &reader)
{
    // Lines end in LF, CR LF or a lone CR (old Mac files).
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        reader.addLine(bytes.substr(0, end));
        if (end == std::string_view::npos)
            break;
        // CR LF is one line end, and a lone CR or LF is one as well. For example, "a\r\nb\rc"
        // gives "a", "b", "c". "a\n\n" gives "a" and "", with no empty line after the final end.
        const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        bytes.remove_prefix(end + (crlf ? 2 : 1));
    }
}

bool readPlainTextFile(const std::string &file, PlainTextReader &reader)
{
    // Binary mode, so CR and LF reach the split as bytes.
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return false;
    constexpr std::size_t kChunk = 1 << 20;
    std::string buffer;
    std::string chunk(kChunk, '\0');
    while (stream) {
        stream.read(chunk.data(), std::streamsize(chunk.size()));
        const auto got = std::size_t(stream.gcount());
        if (stream.bad())
            return false;
        buffer.append(chunk, 0, got);
        // The lines that end in this chunk; a CR at its end may be the
        // first half of a CR LF.
        std::size_t last = buffer.find_last_of("\r\n");
        // A CR at the very end of the buffer, with more still to read, may be followed by an LF.
        // The cut steps back to the line end before it. For example, "x\ny\r" passes "x\n" and
        // keeps "y\r".
        if (last != std::string::npos && buffer[last] == '\r' && last + 1 == buffer.size() && !stream.eof())
            last = last == 0 ? std::string::npos : buffer.find_last_of("\r\n", last - 1);
        // With no whole line yet, the bytes wait for the next chunk. At end of file, the loop ends
        // and the rest is split below.
        if (last == std::string::npos || stream.eof())
            continue;
        splitPlainTextLines(std::string_view(buffer).substr(0, last + 1), reader);
        // Only whole lines leave the buffer, so memory holds at most one chunk plus one unfinished
        // line.
        buffer.erase(0, last + 1);
    }
    // The rest: the last line without its line end, or everything when end of file came in the
    // same read.
    splitPlainTextLines(buffer, reader);
    // Reaching end of file ends the loop normally; only badbit counts as a failed read.
    return !stream.bad();
}

namespace {

// The parts of the text gathered into a book.
class BookGatherer : public PlainTextSink
{
public:
    explicit BookGatherer(SourceBook &book)
        : m_book(book)
    {
    }
    void title(SourceText title) override { m_book.title = std::move(title); }
    void frontLine(SourceText line) override { m_book.frontLines.push_back(std::move(line)); }
    void chapter(SourceText name) override { m_book.chapters.push_back({ std::move(name), {} }); }
    // The reader sends chapter lines only after a chapter, so back() exists.
    void chapterLine(SourceText line) override { m_book.chapters.back().lines.push_back(std::move(line)); }

private:
    SourceBook &m_book;
};

} // namespace

SourceReading readPlainTextSource(const std::string &path, std::string_view bytes)
{
    SourceReading reading;
    BookGatherer gatherer(reading.book);
    PlainTextReader reader(path, gatherer);
    // Unlike readPlainTextFile, the whole text is already in memory here.
    splitPlainTextLines(bytes, reader);
    reading.findings = reader.finish();
    return reading;
}

} // namespace book_tools
