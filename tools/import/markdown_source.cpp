// SPDX-License-Identifier: GPL-3.0-or-later
#include "markdown_source.h"

#include "encoding_check.h"
#include "markdown_inline.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace book_tools {

namespace {

// The UTF-8 byte order mark; it is stripped before the bytes are split into lines, so it never
// becomes part of the first line's text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Splits at LF, CR or CRLF; a CRLF pair counts as one break. Empty lines inside are kept, but a
// final line break adds no empty line: "a\n\nb" gives "a", "", "b", and "a\n" gives only "a". The
// views point into bytes, which must outlive them.
std::vector<std::string_view> lineViews(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        lines.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos)
            break;
        // The bound check keeps a CR that ends the buffer from reading one byte past it.
        const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        bytes.remove_prefix(end + (crlf ? 2 : 1));
    }
    return lines;
}

// A line of blanks only gives an empty view.
std::string_view trimmedStart(std::string_view line)
{
    const std::size_t start = line.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

// Only a single "#" counts, alone or followed by a blank; "##" and "#tag" are no title lines.
bool isTitleLine(std::string_view line)
{
    const std::string_view text = trimmedStart(line);
    return text == "#" || text.starts_with("# ") || text.starts_with("#\t");
}

bool isBlank(const MarkdownText &line)
{
    return line.text.find_first_not_of(U" \t") == std::u32string::npos;
}

// Tabs advance to the next multiple of four, so " \tx" and "    x" both have width 4.
std::size_t indentOf(const MarkdownText &line)
{
    std::size_t width = 0;
    for (const char32_t c : line.text) {
        if (c == U' ')
            ++width;
        else if (c == U'\t')
            width += 4 - width % 4;
        else
            break;
    }
    return width;
}

// Where a definition's text starts when the line opens one of a
// definition list (":" or "~" then a blank, indented by up to three).
std::optional<std::size_t> definitionStart(const MarkdownText &line)
{
    // Rejects a line indented by more than three, a lone ":" or "~", and a marker with no blank
    // after it. For "  : red" the marker is at 2, and 4, where "red" starts, is returned.
    const std::size_t at = line.text.find_first_not_of(U" \t");
    if (at == std::u32string::npos || indentOf(line) > 3 || at + 1 >= line.text.size()
        || (line.text[at] != U':' && line.text[at] != U'~')
        || (line.text[at + 1] != U' ' && line.text[at + 1] != U'\t'))
        return std::nullopt;
    return line.text.find_first_not_of(U" \t", at + 1);
}

// A line made of one character repeated at least three times, blanks
// between allowed (a rule, a setext underline, a table border).
bool isRunOf(const MarkdownText &line, std::u32string_view characters, bool blanksInside)
{
    // With blanksInside false, blanks are allowed only before the first character, and one
    // character is enough: "=" is a setext underline. With blanksInside true, "- - -" counts but
    // "--" does not. Mixing characters, as in "-*-", always fails because seen must stay the same.
    std::size_t count = 0;
    char32_t seen = 0;
    for (const char32_t c : line.text) {
        if (c == U' ' || c == U'\t') {
            if (blanksInside || count == 0)
                continue;
            return false;
        }
        if (characters.find(c) == std::u32string_view::npos || (seen && c != seen))
            return false;
        seen = c;
        ++count;
    }
    return count >= 3 || (count >= 1 && !blanksInside);
}

// "|", ":", "-" and "+" with at least one "-": a pipe table's separator.
bool isTableSeparator(const MarkdownText &line)
{
    // "|---|:--:|" passes; "---" alone fails for want of a "|", and any letter fails it too.
    return line.text.find(U'-') != std::u32string::npos && line.text.find(U'|') != std::u32string::npos
        && line.text.find_first_not_of(U"|:-+ \t") == std::u32string::npos;
}

// The runs of "-" of a line made of them and blanks, as [start, end)
// character indices: a simple or multiline table's column line.
std::vector<std::pair<std::size_t, std::size_t>> dashRuns(const MarkdownText &line)
{
    // Any character other than "-" or a space, a tab included, gives no runs. For "---  -----" the
    // runs are [0,3) and [5,10); the last run's end is clamped from npos to the text's size.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    if (line.text.find_first_not_of(U"- ") != std::u32string::npos)
        return {};
    for (std::size_t at = line.text.find(U'-'); at != std::u32string::npos;) {
        const std::size_t end = std::min(line.text.find(U' ', at), line.text.size());
        runs.emplace_back(at, end);
        at = line.text.find(U'-', end);
    }
    return runs;
}

// A fenced div's fence (pandoc): three colons or more, then, when it opens
// a div, its attributes ("{#id .class}") or a class name.
struct DivFence
{
    bool opens = false;
    std::u32string attributes;
};

// Leading colons, then trailing colons and blanks, then leading blanks go: "::: {#n .footnotes}
// :::" leaves "{#n .footnotes}", "::: warning" becomes ".warning", and ":::" leaves nothing, a
// closing fence. A bare word with blanks or braces in it is no fence.
std::optional<DivFence> divFence(const MarkdownText &line)
{
    const std::size_t start = line.text.find_first_not_of(U" \t");
    if (start == std::u32string::npos || line.text.compare(start, 3, U":::") != 0)
        return std::nullopt;
    std::u32string rest = line.text.substr(start);
    rest.erase(0, rest.find_first_not_of(U':'));
    // When only colons and blanks remain, npos + 1 wraps to 0 and the erase empties the string.
    rest.erase(rest.find_last_not_of(U": \t") + 1);
    rest.erase(0, std::min(rest.find_first_not_of(U" \t"), rest.size()));
    if (rest.empty())
        return DivFence { false, {} };
    if (rest.front() == U'{' && rest.back() == U'}')
        return DivFence { true, rest };
    if (rest.find_first_of(U" \t{}") == std::u32string::npos)
        return DivFence { true, U"." + rest };
    return std::nullopt;
}

// A div of notes as pandoc writes a web page's or an EPUB's notes, or
// LibreOffice's page names them.
bool isNotesDiv(const std::u32string &attributes)
{
    // Each mark may appear anywhere in the attributes, so an id such as "#sdfootnote1" matches
    // too.
    for (const std::u32string_view mark :
        { std::u32string_view(U".footnotes"), std::u32string_view(U".endnotes"),
            std::u32string_view(U"doc-endnotes"), std::u32string_view(U"doc-footnotes"),
            std::u32string_view(U"#sdfootnote"), std::u32string_view(U"#sdendnote") }) {
        if (attributes.find(mark) != std::u32string::npos)
            return true;
    }
    return false;
}

// pandoc's title block and table of contents, and LibreOffice's page
// header and footer, written as divs into the Markdown of a web page: their
// text is in the metadata, or no text.
bool isLeftOutDiv(const std::u32string &attributes)
{
    // The title block and "#TOC" must open the attributes; the other marks may appear anywhere in
    // them.
    return attributes.starts_with(U"{#title-block-header") || attributes.starts_with(U"{#TOC")
        || attributes.find(U"doc-toc") != std::u32string::npos
        || attributes.find(U"title=\"footer\"") != std::u32string::npos
        || attributes.find(U"title=\"header\"") != std::u32string::npos;
}

bool hasIdentifier(const std::u32string &attributes)
{
    // Finds an id either first ("{#fn1") or after another attribute ("{.note #fn1}").
    return attributes.starts_with(U"{#") || attributes.find(U" #") != std::u32string::npos;
}

// One list item's marker as listMarker reads it.
struct ListMarker
{
    std::size_t length = 0; // of the marker and its blanks
    bool ordered = false;
    char32_t style = 0; // '1', 'a' or 'A'
    long number = 0;
    std::u32string delimiter; // "." or ")"
};

// A bullet needs a blank after "-", "*" or "+" and text after that blank, so "-x", "-" and "- "
// are no items. An ordered marker is up to nine digits, one ASCII letter or "#", then "." or ")":
// "3. x" gives number 3, "b) x" gives style 'a' and number 2, and "#." gives -1, which
// ListNumbering reads as a continuation.
std::optional<ListMarker> listMarker(const MarkdownText &line)
{
    const std::u32string &text = line.text;
    const std::size_t start = text.find_first_not_of(U" \t");
    if (start == std::u32string::npos)
        return std::nullopt;
    const auto blanksAfter = [&](std::size_t at) {
        std::size_t end = at;
        while (end < text.size() && (text[end] == U' ' || text[end] == U'\t'))
            ++end;
        return end;
    };
    const char32_t first = text[start];
    if (first == U'-' || first == U'*' || first == U'+') {
        const std::size_t end = blanksAfter(start + 1);
        if (end == start + 1 || end == text.size())
            return std::nullopt;
        return ListMarker { end, false, 0, 0, {} };
    }
    std::size_t at = start;
    ListMarker marker { 0, true, U'1', 0, U"." };
    // At most nine digits are read, so the number stays below one billion and cannot overflow a
    // long.
    while (at < text.size() && at - start < 9 && text[at] >= U'0' && text[at] <= U'9')
        marker.number = marker.number * 10 + long(text[at++] - U'0');
    if (at == start && at < text.size() && QChar::isLetter(text[at]) && text[at] < 0x80) {
        // Lowercase ASCII letters have codes at or above 'a', uppercase ones below it.
        marker.style = text[at] >= U'a' ? U'a' : U'A';
        marker.number = long(text[at] - marker.style) + 1;
        ++at;
    } else if (at == start && at < text.size() && text[at] == U'#') {
        ++at;
        marker.number = -1;
    }
    if (at == start || at >= text.size() || (text[at] != U'.' && text[at] != U')'))
        return std::nullopt;
    marker.delimiter = text.substr(at, 1);
    const std::size_t end = blanksAfter(at + 1);
    // A capital and a period need two blanks: "B. Russell" is a name.
    const std::size_t needed = marker.style == U'A' && text[at] == U'.' ? 2 : 1;
    // A marker with nothing after its blanks ends the text, so an empty item is not read as one.
    if (end - (at + 1) < needed || end == text.size())
        return std::nullopt;
    marker.length = end;
    return marker;
}

// Numbers an ordered list as pandoc does: from its first item's number,
// one more for each item after.
class ListNumbering
{
public:
    // Lists are kept by indent, so entering a deeper one and coming back resumes the outer count,
    // while the deeper levels are erased. A new level (next 0), or a changed style or delimiter,
    // restarts from the marker's own number, or from 1 for "#"; after that the item's number is
    // ignored: "1. 1. 1." gives 1, 2, 3. Letters run from the style letter: the third item of "a."
    // is "c. ", and past 26 the label is empty.
    std::u32string label(const ListMarker &marker, std::size_t indent)
    {
        auto &[style, next] = m_lists[indent];
        for (auto deeper = m_lists.upper_bound(indent); deeper != m_lists.end();)
            deeper = m_lists.erase(deeper);
        // Another style or delimiter starts another list.
        const std::u32string kind = marker.style + marker.delimiter;
        if (style != kind || next <= 0)
            next = marker.number < 0 ? 1 : marker.number;
        style = kind;
        const long number = next++;
        if (marker.style == U'1')
            return QString::number(number).toStdU32String() + marker.delimiter + U" ";
        if (number > 26)
            return {};
        return std::u32string(1, char32_t(marker.style + char32_t(number - 1))) + marker.delimiter + U" ";
    }
    // Forgets every level, so the next ordered item starts a new count.
    void end() { m_lists.clear(); }

private:
    std::map<std::size_t, std::pair<std::u32string, long>>
        m_lists; // by indent: style and delimiter, next number
};

// Invalid UTF-8 is reported once per line but still decoded by Qt and read. Columns are 1-based
// code point positions, so "é" takes one column however many bytes it has.
MarkdownText decodedLine(std::string_view bytes, const std::string &path, long line, Diagnostics &found)
{
    if (!isValidUtf8(bytes)) {
        found.push_back(makeError(path, line, "not UTF-8 text; save the file as UTF-8"));
    }
    const QList<uint> codePoints = QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toUcs4();
    MarkdownText text { std::u32string(codePoints.begin(), codePoints.end()), {}, line };
    for (std::size_t i = 0; i < text.text.size(); ++i)
        text.columns.push_back(long(i) + 1);
    return text;
}

// The text after the first count characters, or after the blanks.
MarkdownText rest(const MarkdownText &line, std::size_t count)
{
    // The columns are cut by the same count as the text, so they must be as long as it. The result
    // keeps the line number but not startColumn.
    count = std::min(count, line.text.size());
    return { line.text.substr(count), { line.columns.begin() + std::ptrdiff_t(count), line.columns.end() },
        line.line };
}

// Removes blanks until width columns are covered; a tab that crosses the width goes whole: with
// width 4, "  \tx" loses three characters.
MarkdownText withoutIndent(const MarkdownText &line, std::size_t width)
{
    std::size_t i = 0;
    std::size_t seen = 0;
    while (i < line.text.size() && seen < width && (line.text[i] == U' ' || line.text[i] == U'\t')) {
        seen += line.text[i] == U'\t' ? 4 - seen % 4 : 1;
        ++i;
    }
    return rest(line, i);
}

// A block quote's ">" markers go: its text reads as any other.
MarkdownText withoutQuoteMarkers(MarkdownText line)
{
    // Each round removes one ">" after at most three spaces, plus one space after it, so "> >
    // text" becomes "text". Tabs are not taken as indent here.
    for (;;) {
        const std::size_t start = line.text.find_first_not_of(U" ");
        if (start == std::u32string::npos || start > 3 || line.text[start] != U'>')
            return line;
        line = rest(line, start + 1 + (start + 1 < line.text.size() && line.text[start + 1] == U' ' ? 1 : 0));
    }
}

// Blanks only, or empty, gives an empty string.
std::u32string trimmed(std::u32string text)
{
    const std::size_t start = text.find_first_not_of(U" \t");
    if (start == std::u32string::npos)
        return {};
    const std::size_t end = text.find_last_not_of(U" \t");
    return text.substr(start, end - start + 1);
}

// The info string of a line that opens a fenced code block ("python" of
// "```python"), or nothing.
std::optional<std::u32string> fenceInfo(const MarkdownText &line)
{
    // The fence may be any length of three or more: "```python" gives "python", and "````" gives
    // an empty info string.
    const std::u32string text = trimmed(line.text);
    if (!text.starts_with(U"```") && !text.starts_with(U"~~~"))
        return std::nullopt;
    return trimmed(text.substr(std::min(text.find_first_not_of(text[0]), text.size())));
}

// The value of a YAML scalar: quotes taken off.
std::u32string yamlScalar(std::u32string value)
{
    // Quotes go only when the same quote closes the value: "\"Title\"" gives Title, while a lone
    // "\"" stays as it is.
    value = trimmed(std::move(value));
    if (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'')
        && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// Reads one Markdown file into a DocumentText: the constructor decodes its lines, and read walks
// them block by block, keeping one paragraph open at a time and routing text into the document's
// lines, its notes, or nowhere for left-out divs.
class MarkdownReader
{
public:
    // Every line is decoded and numbered from 1 up front; reference names are then gathered from
    // all lines before any block is read, so a link may use a definition placed after it.
    MarkdownReader(const std::string &path, std::string_view bytes, Diagnostics &found)
        : m_path(path)
    {
        long number = 0;
        for (const std::string_view line : lineViews(bytes))
            m_lines.push_back(decodedLine(line, path, ++number, found));
        for (const MarkdownText &line : m_lines)
            m_inline.collectReference(line.text);
    }

    // The last paragraph is only added by the final endParagraph. Notes are taken after every
    // block has been read, so notes from anywhere in the file are included. m_document is moved
    // out, so read is meant to run once per reader.
    DocumentText read()
    {
        std::size_t i = readMetadata();
        while (i < m_lines.size())
            i = readBlock(i);
        endParagraph();
        leaveOutContentsPages(m_document);
        leaveOutTitleBlock(m_document);
        m_document.notes = m_inline.takeNotes(m_path);
        m_document.noteCount = m_inline.noteCount();
        return std::move(m_document);
    }

private:
    // YAML front matter needs "---" on the first line, a non-blank line after it, and a closing
    // "---" or "..."; without a closing line nothing is metadata and the lines are read as text.
    // Otherwise leading "%" lines form pandoc's title block: the first gives the title, the second
    // the authors split at ";", and any further fields are skipped.
    std::size_t readMetadata()
    {
        if (m_lines.empty())
            return 0;
        const std::u32string first = trimmed(m_lines[0].text);
        if (first == U"---" && m_lines.size() > 1 && !isBlank(m_lines[1])) {
            for (std::size_t end = 1; end < m_lines.size(); ++end) {
                const std::u32string line = trimmed(m_lines[end].text);
                if (line == U"---" || line == U"...") {
                    readYaml(1, end);
                    return end + 1;
                }
            }
            return 0;
        }
        std::size_t i = 0;
        int field = 0;
        while (i < m_lines.size() && m_lines[i].text.starts_with(U"%")) {
            MarkdownText value = rest(m_lines[i], 1);
            while (
                i + 1 < m_lines.size() && m_lines[i + 1].text.starts_with(U" ") && !isBlank(m_lines[i + 1])) {
                // A continuation line is appended with its leading blanks, and the columns no
                // longer fit the joined text.
                value.text += m_lines[++i].text;
                value.columns.clear();
            }
            if (field == 0)
                m_document.title = inlineText(value);
            else if (field == 1)
                addAuthors(value, U';');
            ++field;
            ++i;
        }
        return i;
    }

    // Only lines starting in column 0 and not with "-" open a key; the key stays set for the
    // indented lines below. "author: [A, B]" splits at commas, "author: A; B" at semicolons, and
    // each "- A" under an empty "author:" is one whole author. The title and lang keys set the
    // title and the quote style; every other key is ignored.
    void readYaml(std::size_t start, std::size_t end)
    {
        std::u32string key;
        for (std::size_t i = start; i < end; ++i) {
            const MarkdownText &line = m_lines[i];
            const std::size_t colon = line.text.find(U':');
            const bool topLevel = !line.text.empty() && line.text[0] != U' ' && line.text[0] != U'-';
            if (topLevel && colon != std::u32string::npos) {
                key = trimmed(line.text.substr(0, colon));
                MarkdownText value = rest(line, colon + 1);
                value.text = yamlScalar(value.text);
                value.columns.clear();
                // An empty value, as in "author:" over a list, sets only the key.
                if (value.text.empty())
                    continue;
                if (key == U"title")
                    m_document.title = inlineText(value);
                else if (key == U"lang")
                    m_inline.setLanguage(value.text);
                else if (key == U"author" && value.text.front() == U'[' && value.text.back() == U']')
                    addAuthors({ value.text.substr(1, value.text.size() - 2), {}, value.line }, U',');
                else if (key == U"author")
                    addAuthors(value, U';');
            } else if (key == U"author" && trimmed(line.text).starts_with(U"- ")) {
                MarkdownText value { yamlScalar(trimmed(line.text).substr(2)), {}, line.line };
                addAuthors(value, 0);
            }
        }
    }

    // The loop runs while start <= size so that the piece after the last separator is read too.
    // "A; B" gives "A" and "B" once yamlScalar trims the blank; empty pieces, as from "A;;B" or an
    // empty value, are dropped. With separator 0 the whole value is one piece, and start then
    // passes the size.
    void addAuthors(const MarkdownText &value, char32_t separator)
    {
        std::size_t start = 0;
        while (start <= value.text.size()) {
            std::size_t end = separator ? value.text.find(separator, start) : std::u32string::npos;
            if (end == std::u32string::npos)
                end = value.text.size();
            SourceText author
                = inlineText({ yamlScalar(value.text.substr(start, end - start)), {}, value.line });
            if (!author.text.empty())
                m_document.frontLines.push_back(std::move(author));
            start = end + 1;
        }
    }

    SourceText inlineText(const MarkdownText &text) { return m_inline.sourceText(text, m_path); }

    // Inside a left-out div the line is dropped, and inside a div of notes it becomes note text.
    // Lines that reduce to nothing are not kept, and the internal-links flag is judged on the raw
    // text, before links are reduced.
    void addLine(const MarkdownText &text, int headingLevel = 0)
    {
        if (m_leftOutDepth > 0)
            return;
        if (inNotes()) {
            addNoteLine(text);
            return;
        }
        SourceText line = inlineText(text);
        if (!line.text.empty()) {
            m_document.lines.push_back({ std::move(line), headingLevel, 0, false, {},
                MarkdownInline::isOnlyInternalLinks(text.text) });
        }
    }

    // Code is kept as written, only normalised, and even a blank code line is kept, unlike
    // addLine.
    void addLiteralLine(const MarkdownText &text)
    {
        if (m_leftOutDepth > 0)
            return;
        if (inNotes()) {
            addNoteLine(text);
            return;
        }
        m_document.lines.push_back(
            { normalisedText(text.text, m_path, text.line, text.columns), 0, 0, false, {} });
    }

    // Fenced divs: the fences are no text; in a div of notes every line is
    // a note's, a div with an identifier inside it one note, any other
    // line there a note of its own.
    bool inNotes() const { return m_notesDepth > 0; }

    // Blank lines in notes are dropped. Inside a note's own div the lines wait in m_notePending
    // until closeDiv makes them one note; otherwise each line is a note by itself.
    void addNoteLine(const MarkdownText &text)
    {
        if (isBlank(text))
            return;
        if (m_noteDiv)
            m_notePending.push_back(text);
        else
            m_inline.addNote({ text });
    }

    // A div opens a note when it has an identifier and lies in a div of notes or is one, unless a
    // note's div is already open, so divs nested in a note add to it. A table of contents records
    // "contents" among the left-out pages at most once. Every div is pushed, so closeDiv can undo
    // exactly what this one added.
    void openDiv(const std::u32string &attributes)
    {
        const bool notes = isNotesDiv(attributes);
        const bool note = (inNotes() || notes) && !m_noteDiv && hasIdentifier(attributes);
        const bool leftOut = isLeftOutDiv(attributes);
        if (leftOut && attributes.starts_with(U"{#TOC") && m_document.leftOut.pages.empty())
            m_document.leftOut.pages.push_back("contents");
        m_divs.push_back({ notes, note, leftOut });
        m_notesDepth += notes ? 1 : 0;
        m_leftOutDepth += leftOut ? 1 : 0;
        m_noteDiv = m_noteDiv || note;
    }

    // readDivFence only closes when a div is open, so m_divs is never empty here. Closing a note's
    // own div gives its gathered paragraphs to the notes as one note; closing a div nested in it
    // leaves the note open.
    void closeDiv()
    {
        const auto [notes, note, leftOut] = m_divs.back();
        m_divs.pop_back();
        m_notesDepth -= notes ? 1 : 0;
        m_leftOutDepth -= leftOut ? 1 : 0;
        if (note) {
            if (!m_notePending.empty())
                m_inline.addNote(std::exchange(m_notePending, {}));
            m_noteDiv = false;
        }
    }

    // Handles a fence line; false when the line is no fence here.
    bool readDivFence(const MarkdownText &line)
    {
        // A closing fence with no open div is not taken as a fence, and the line is read as text.
        const std::optional<DivFence> fence = divFence(line);
        if (!fence || (!fence->opens && m_divs.empty()))
            return false;
        endParagraph();
        if (fence->opens)
            openDiv(fence->attributes);
        else
            closeDiv();
        return true;
    }

    // m_termOrDefinition tells the next block whether a definition may follow: true after a
    // one-line paragraph or after a definition. The rest is reset even when no paragraph was open.
    void endParagraph()
    {
        if (m_paragraph) {
            addLine(*m_paragraph);
            // A term is one line; a definition may follow another.
            m_termOrDefinition = m_paragraphLines == 1 || m_inDefinition;
        }
        m_paragraph.reset();
        m_paragraphLines = 0;
        m_inDefinition = false;
    }

    // A paragraph's lines join with a blank; a line ending in "\" or two
    // blanks ends a line of the book.
    void continueParagraph(MarkdownText line)
    {
        // The trailing backslash is removed from both the text and its column; two trailing blanks
        // stay in the text.
        const bool hardBreak = line.text.ends_with(U"\\") || line.text.ends_with(U"  ");
        if (line.text.ends_with(U"\\")) {
            line.text.pop_back();
            if (!line.columns.empty())
                line.columns.pop_back();
        }
        ++m_paragraphLines;
        if (!m_paragraph) {
            m_paragraph = line;
        } else {
            // Once lines join, per-character columns no longer fit, so only the first character's
            // column is kept; from the third line on the columns are already empty and startColumn
            // keeps that first value.
            if (!m_paragraph->columns.empty())
                m_paragraph->startColumn = m_paragraph->columns.front();
            m_paragraph->text += U' ';
            m_paragraph->text += line.text;
            m_paragraph->columns.clear();
        }
        if (hardBreak)
            endParagraph();
    }

    // A closing fence is the same character repeated at least as often as the opening, with
    // nothing else: after "````", "```" stays code. A fence left open runs to the end of the file.
    // Lines of a raw block are skipped, so it adds no text.
    std::size_t readFence(std::size_t i, const MarkdownText &line)
    {
        const std::u32string text = trimmed(line.text);
        const char32_t fence = text[0];
        const std::size_t length = std::min(text.find_first_not_of(fence), text.size());
        // A raw block for another format ("```{=html}") shows nothing.
        const bool raw = fenceInfo(line).value_or(U"").starts_with(U"{=");
        endParagraph();
        std::size_t k = i + 1;
        for (; k < m_lines.size(); ++k) {
            const std::u32string closing = trimmed(m_lines[k].text);
            if (closing.size() >= length && closing.find_first_not_of(fence) == std::u32string::npos)
                return k + 1;
            if (!raw)
                addLiteralLine(m_lines[k]);
        }
        return k;
    }

    // A table's row from its lines: each column's text (its lines
    // joined), the columns that hold text joined by " – ".
    void addTableRow(
        std::size_t first, std::size_t end, const std::vector<std::pair<std::size_t, std::size_t>> &columns)
    {
        // Column c runs from its dash run's start to the next run's start, and the last to the
        // line's end. With runs at 0 and 8, "Name    Age" gives "Name" and "Age", so the row reads
        // "Name – Age". Empty cells are skipped, not left as gaps.
        std::u32string row;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            std::u32string cell;
            for (std::size_t k = first; k < end; ++k) {
                const std::u32string &text = m_lines[k].text;
                const std::size_t from = std::min(columns[c].first, text.size());
                const std::size_t to
                    = c + 1 < columns.size() ? std::min(columns[c + 1].first, text.size()) : text.size();
                const std::u32string part = trimmed(text.substr(from, to - from));
                if (!part.empty())
                    cell += (cell.empty() ? U"" : U" ") + part;
            }
            if (!cell.empty())
                row += (row.empty() ? U"" : U" \u2013 ") + cell;
        }
        // The row keeps the first line's number with startColumn 1 and no per-character columns.
        addLine({ row, {}, m_lines[first].line, 1 });
    }

    // pandoc's simple and multiline tables, their columns given by a line
    // of dash runs: a simple table's header above it and its rows below up
    // to a blank line; a multiline table opens and closes with a line of
    // dashes, and its header and rows, separated by blank lines, may run
    // over several lines. i past the table, or i when none starts here.
    std::size_t readDashTable(std::size_t i)
    {
        // Past the end there are no runs and every line counts as blank, so each loop below stops
        // at the end of the file.
        const auto columnsAt = [this](std::size_t k) {
            return k < m_lines.size() ? dashRuns(m_lines[k])
                                      : std::vector<std::pair<std::size_t, std::size_t>>();
        };
        const auto blankAt = [this](std::size_t k) { return k >= m_lines.size() || isBlank(m_lines[k]); };
        // A header line over a dash line of two or more runs; a single run under text is left for
        // the setext heading check. Rows follow one per line up to a blank line.
        if (!blankAt(i) && columnsAt(i).empty() && columnsAt(i + 1).size() >= 2) {
            const auto columns = columnsAt(i + 1);
            addTableRow(i, i + 1, columns);
            std::size_t k = i + 2;
            for (; !blankAt(k); ++k)
                addTableRow(k, k + 1, columns);
            return k;
        }
        // A headerless table needs a closing dash line; when none comes before the end, nothing
        // here is a table. One blank line anywhere makes every row a group of lines.
        if (columnsAt(i).size() >= 2 && !blankAt(i + 1)) {
            // Without a header: rows up to a closing line of dashes, one a
            // line, or one a group of lines when blank lines part them.
            const auto columns = columnsAt(i);
            std::size_t close = i + 1;
            bool grouped = false;
            for (; close < m_lines.size() && columnsAt(close).empty(); ++close)
                grouped = grouped || blankAt(close);
            if (close >= m_lines.size())
                return i;
            for (std::size_t k = i + 1; k < close;) {
                if (blankAt(k)) {
                    ++k;
                    continue;
                }
                std::size_t end = k + 1;
                while (grouped && end < close && !blankAt(end))
                    ++end;
                addTableRow(k, end, columns);
                k = end;
            }
            return close + 1;
        }
        // A multiline table opens with a single full-width run, then header lines, then a dash
        // line giving the columns. A rule followed by text is only taken for one when such a dash
        // line comes before a blank line; with no header lines, nothing here is a table.
        if (columnsAt(i).size() != 1 || blankAt(i + 1))
            return i;
        std::size_t separator = i + 1;
        while (!blankAt(separator) && columnsAt(separator).empty())
            ++separator;
        const auto columns = columnsAt(separator);
        if (blankAt(separator) || columns.empty() || separator == i + 1)
            return i;
        addTableRow(i + 1, separator, columns);
        std::size_t k = separator + 1;
        // Rows are groups of lines up to a single-run closing line. The result skips that line,
        // but is clamped to the line count when the file ends without one.
        while (k < m_lines.size() && columnsAt(k).size() != 1) {
            if (blankAt(k)) {
                ++k;
                continue;
            }
            std::size_t end = k;
            while (!blankAt(end) && columnsAt(end).size() != 1)
                ++end;
            addTableRow(k, end, columns);
            k = end;
        }
        return std::min(k + 1, m_lines.size());
    }

    // Stops at the first blank line or line with no "|"; separator lines are skipped, and quote
    // markers are removed so a table in a block quote reads as any other.
    std::size_t readTable(std::size_t i)
    {
        for (std::size_t k = i; k < m_lines.size(); ++k) {
            const MarkdownText line = withoutQuoteMarkers(m_lines[k]);
            if (isBlank(line) || line.text.find(U'|') == std::u32string::npos)
                return k;
            if (isTableSeparator(line))
                continue;
            addLine(m_inline.tableRow(line));
        }
        return m_lines.size();
    }

    // A footnote's paragraphs, each a line as in the other formats.
    std::size_t readFootnote(std::size_t i, const MarkdownText &line, std::size_t close)
    {
        // close + 2 skips the "]:" after the footnote's name. An unindented line ends the note; a
        // blank line ends it too unless the next line is indented by four or more, which starts
        // another paragraph. Other indented lines join the current paragraph with a blank, their
        // own indent kept. Paragraphs left blank, as when "[^1]:" has no text on its own line, are
        // removed before the note is added.
        std::vector<MarkdownText> paragraphs { rest(line, close + 2) };
        bool afterBlank = false;
        std::size_t k = i + 1;
        for (; k < m_lines.size(); ++k) {
            const MarkdownText &next = m_lines[k];
            const bool blank = isBlank(next);
            if (!blank && indentOf(next) == 0)
                break;
            if (blank && (k + 1 >= m_lines.size() || indentOf(m_lines[k + 1]) < 4))
                break;
            if (blank) {
                afterBlank = true;
                continue;
            }
            if (std::exchange(afterBlank, false) && !isBlank(paragraphs.back()))
                paragraphs.push_back(withoutIndent(next, 4));
            else
                paragraphs.back().text += U' ' + next.text;
            paragraphs.back().columns.clear();
        }
        std::erase_if(paragraphs, [](const MarkdownText &paragraph) { return isBlank(paragraph); });
        m_inline.addNote(paragraphs);
        return k;
    }

    // Up to three leading spaces, one to six "#", then a blank or the end: "#tag" and "####### x"
    // are no headings, while "#" alone is level 1.
    std::optional<int> atxLevel(const MarkdownText &line) const
    {
        const std::u32string &text = line.text;
        const std::size_t start = text.find_first_not_of(U' ');
        if (start == std::u32string::npos || start > 3 || text[start] != U'#')
            return std::nullopt;
        const std::size_t end = text.find_first_not_of(U'#', start);
        const std::size_t level = (end == std::u32string::npos ? text.size() : end) - start;
        if (level > 6 || (end != std::u32string::npos && text[end] != U' ' && text[end] != U'\t'))
            return std::nullopt;
        return int(level);
    }

    // For " Intro ## {#intro}" the attributes go, then the "##" because a blank comes before them,
    // leaving " Intro". In " C#" the "#" follows a letter and stays. A heading of attributes or
    // hashes only ends up empty.
    void addHeading(MarkdownText line, int level)
    {
        // Closing "#"s and pandoc's attributes ("{#id .class}") are no text.
        std::size_t end = line.text.find_last_not_of(U" \t");
        if (end != std::u32string::npos && line.text[end] == U'}') {
            const std::size_t open = line.text.rfind(U'{', end);
            if (open != std::u32string::npos)
                end = open == 0 ? std::u32string::npos : line.text.find_last_not_of(U" \t", open - 1);
        }
        if (end != std::u32string::npos && line.text[end] == U'#') {
            const std::size_t hashes = line.text.find_last_not_of(U'#', end);
            if (hashes == std::u32string::npos || line.text[hashes] == U' ')
                end = hashes == std::u32string::npos ? hashes : line.text.find_last_not_of(U" \t", hashes);
        }
        const std::size_t length = end == std::u32string::npos ? 0 : end + 1;
        line.text.resize(length);
        line.columns.resize(std::min(line.columns.size(), length));
        // In a left-out div or among notes a heading is dropped or becomes note text like any
        // line, not a heading.
        if (m_leftOutDepth > 0 || inNotes()) {
            addLine(line);
            return;
        }
        SourceText heading = inlineText(line);
        m_document.lines.push_back({ std::move(heading), level, 0, false, {} });
    }

    // The order of checks is the order of priority. Quote markers go first, so quoted blocks read
    // like any others. Div fences and raw fences come next, even inside a paragraph; dash tables
    // only when no paragraph is open. An open paragraph then takes every line except a list marker
    // inside a list, so headings, rules and fences do not break it.
    std::size_t readBlock(std::size_t i)
    {
        const MarkdownText line = withoutQuoteMarkers(m_lines[i]);
        if (isBlank(line)) {
            endParagraph();
            m_afterBlank = true;
            return i + 1;
        }
        const bool afterBlank = std::exchange(m_afterBlank, false);
        if (readDivFence(line))
            return i + 1;
        // pandoc writes a raw block right after a paragraph's last line.
        if (const auto info = fenceInfo(line); info && info->starts_with(U"{="))
            return readFence(i, line);
        if (!m_paragraph) {
            if (const std::size_t end = readDashTable(i); end > i)
                return end;
        }
        // A definition list: a term of one line, then its definitions, each
        // a line of the book as the term is.
        if (const std::optional<std::size_t> start = definitionStart(line); start
            && (m_paragraph ? m_paragraphLines == 1 || m_inDefinition : afterBlank && m_termOrDefinition)) {
            endParagraph();
            continueParagraph(rest(line, *start));
            m_inDefinition = true;
            return i + 1;
        }
        // Any other block here breaks the chain of terms and definitions.
        if (!m_paragraph)
            m_termOrDefinition = false;
        const std::optional<ListMarker> marker = listMarker(line);
        if (m_paragraph && !(m_inList && marker)) {
            continueParagraph(withoutIndent(line, 4));
            return i + 1;
        }
        const std::size_t indent = indentOf(line);
        // An indented code block takes blank and indented lines but ends at its last text line, so
        // trailing blank lines are left for the next block to read.
        if (indent >= 4 && !m_inList && !marker) {
            std::size_t k = i;
            std::size_t lastText = i;
            for (; k < m_lines.size() && (isBlank(m_lines[k]) || indentOf(m_lines[k]) >= 4); ++k) {
                if (!isBlank(m_lines[k]))
                    lastText = k;
            }
            for (std::size_t c = i; c <= lastText; ++c)
                addLiteralLine(withoutIndent(m_lines[c], 4));
            return lastText + 1;
        }
        // An unindented line that is not an item, after a blank line, ends the list and its
        // numbering.
        if (m_inList && afterBlank && indent == 0 && !marker) {
            m_inList = false;
            m_numbering.end();
        }
        const std::u32string text = trimmed(line.text);
        if (text.starts_with(U"```") || text.starts_with(U"~~~"))
            return readFence(i, line);
        if (const std::optional<int> level = atxLevel(line)) {
            // The heading's text starts right after its hashes, found from the first "#" plus the
            // level.
            addHeading(rest(line, line.text.find(U'#') + std::size_t(*level)), *level);
            return i + 1;
        }
        if (i + 1 < m_lines.size() && !marker && line.text.find(U'|') == std::u32string::npos) {
            const MarkdownText next = withoutQuoteMarkers(m_lines[i + 1]);
            // "=" gives level 1 and "-" level 2, but "-" under a rule such as "***" is no
            // underline; lines with "|" were excluded so a pipe table header is not read as a
            // heading.
            if (isRunOf(next, U"=", false) || (isRunOf(next, U"-", false) && !isRunOf(line, U"-*_", true))) {
                addHeading(line, next.text.find(U'=') != std::u32string::npos ? 1 : 2);
                return i + 2;
            }
        }
        // A thematic break adds no text.
        if (isRunOf(line, U"-*_", true))
            return i + 1;
        if (text.starts_with(U"[^")) {
            const std::size_t close = text.find(U"]:");
            if (close != std::u32string::npos)
                return readFootnote(i, withoutIndent(line, 3), close);
        }
        // Reference definitions were collected in the constructor and add no text.
        if (text.starts_with(U"[") && m_inline.isReferenceDefinition(text))
            return i + 1;
        if (text.find(U'|') != std::u32string::npos && i + 1 < m_lines.size()
            && isTableSeparator(withoutQuoteMarkers(m_lines[i + 1])))
            return readTable(i);
        // Each "| " line is a line of the book; a line starting with a blank joins the one before,
        // its blanks kept. The scan runs until the first line that is not part of the block.
        if (text == U"|" || text.starts_with(U"| ")) {
            std::size_t k = i;
            while (k < m_lines.size()) {
                MarkdownText verse = withoutQuoteMarkers(m_lines[k]);
                const std::u32string verseText = trimmed(verse.text);
                if (verseText != U"|" && !verseText.starts_with(U"| "))
                    break;
                verse = rest(verse, verse.text.find(U'|') + 1);
                // A continuation line begins with a blank and joins its verse.
                while (k + 1 < m_lines.size() && m_lines[k + 1].text.starts_with(U" ")
                    && !isBlank(m_lines[k + 1])) {
                    verse.text += m_lines[++k].text;
                    verse.columns.clear();
                }
                addLine(verse);
                ++k;
            }
            return k;
        }
        // Each item ends the paragraph before it and starts its own. A div fence right after the
        // marker opens the div instead. Ordered items get their label in front, as "3) " for "3)
        // x" when a list starts; bullets get none.
        if (marker) {
            endParagraph();
            m_inList = true;
            MarkdownText item = rest(line, marker->length);
            if (const std::optional<DivFence> fence = divFence(item); fence && fence->opens) {
                openDiv(fence->attributes);
                return i + 1;
            }
            if (marker->ordered) {
                const std::u32string label = m_numbering.label(*marker, indent);
                item.text.insert(0, label);
                item.columns.clear();
            }
            continueParagraph(item);
            return i + 1;
        }
        // A paragraph outside a list restarts any numbering.
        if (!m_inList)
            m_numbering.end();
        continueParagraph(withoutIndent(line, 4));
        return i + 1;
    }

    std::string m_path;
    std::vector<MarkdownText> m_lines;
    MarkdownInline m_inline;
    DocumentText m_document;
    // The paragraph being joined; empty between paragraphs.
    std::optional<MarkdownText> m_paragraph;
    ListNumbering m_numbering;
    bool m_inList = false;
    // Whether the line before the current one was blank, for definitions and ending lists.
    bool m_afterBlank = false;
    std::size_t m_paragraphLines = 0; // the source lines of the paragraph being read
    bool m_inDefinition = false; // that paragraph is a definition
    bool m_termOrDefinition = false; // the block before was a one-line paragraph or a definition
    struct Div
    {
        bool notes; // a div of notes
        bool note; // one note's own
        bool leftOut; // a title block or a table of contents
    };
    std::vector<Div> m_divs; // the open fenced divs
    // Counts of open divs of notes and of left-out divs, so nested divs close without ending the
    // outer one early.
    int m_notesDepth = 0;
    int m_leftOutDepth = 0;
    bool m_noteDiv = false; // in a note's own div
    std::vector<MarkdownText> m_notePending; // its paragraphs so far
};

} // namespace

// Plain format means the first non-blank line is a "# " title and no later line is one; "##" lines
// are no title lines and do not count against it. "# Title" then text is plain, a second "#
// Chapter" makes it Markdown, and an empty or blank file is not plain.
bool isPlainFormat(std::string_view bytes)
{
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    bool started = false;
    for (const std::string_view line : lineViews(bytes)) {
        if (!started) {
            if (trimmedStart(line).empty())
                continue;
            if (!isTitleLine(line))
                return false;
            started = true;
        } else if (isTitleLine(line)) {
            return false;
        }
    }
    return started;
}

// Plain text goes to readPlainTextSource with its bytes untouched; isPlainFormat strips the byte
// order mark from its own copy only.
SourceReading readMarkdownSource(
    const std::string &path, std::string_view bytes, const DocumentReadOptions &options)
{
    if (isPlainFormat(bytes))
        return readPlainTextSource(path, bytes);
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    Diagnostics found;
    DocumentText document = MarkdownReader(path, bytes, found).read();
    SourceReading reading = sourceFromDocument(std::move(document), options);
    // Decoding findings go in front of those from building the source.
    reading.findings.insert(reading.findings.begin(), found.begin(), found.end());
    return reading;
}

} // namespace book_tools
