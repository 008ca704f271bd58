// SPDX-License-Identifier: GPL-3.0-or-later
#include "markdown_inline.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>
#include <utility>

namespace book_tools {

namespace {

constexpr std::size_t npos = std::u32string::npos;

bool isAsciiPunctuation(char32_t c)
{
    // Qt's punctuation test misses $ + < = > ^ ` | ~, because Unicode classes them as symbols. The
    // string adds them so that a backslash escapes them too.
    return c < 0x80 && QChar::isPunct(c) ? true : std::u32string_view(U"$+<=>^`|~").find(c) != npos;
}

bool isSpace(char32_t c)
{
    return c == U' ' || c == U'\t';
}

std::u32string caseFolded(const std::u32string &text)
{
    // Used as the key for reference labels, so that "[Foo  Bar]" and "[foo bar]" match.
    return QString::fromStdU32String(text).simplified().toCaseFolded().toStdU32String();
}

// The index of the bracket that closes the one at open, or npos.
std::size_t closing(const std::u32string &text, std::size_t open, char32_t opening, char32_t closed)
{
    // open must hold the opening bracket, which makes depth 1 there. A backslash skips the next
    // character, so "\]" never closes. In "[a[b]c]", starting from 0, the result is 6.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == U'\\') {
            ++i;
        } else if (text[i] == opening) {
            ++depth;
        } else if (text[i] == closed && --depth == 0) {
            return i;
        }
    }
    return npos;
}

struct Entity
{
    std::u32string_view name;
    char32_t character;
};

// Only these named entities are decoded. Any other name leaves its "&" in the text.
constexpr std::array kEntities { Entity { U"amp", U'&' }, Entity { U"lt", U'<' }, Entity { U"gt", U'>' },
    Entity { U"quot", U'"' }, Entity { U"apos", U'\'' }, Entity { U"nbsp", U'\u00A0' },
    Entity { U"laquo", U'\u00AB' }, Entity { U"raquo", U'\u00BB' }, Entity { U"hellip", U'\u2026' },
    Entity { U"ndash", U'\u2013' }, Entity { U"mdash", U'\u2014' }, Entity { U"shy", U'\u00AD' } };

// The character of an entity ("&amp;", "&#232;", "&#xE8;") at i, and its length.
std::pair<char32_t, std::size_t> entityAt(const std::u32string &text, std::size_t i)
{
    // The ";" must come within 10 characters after the "&". Otherwise {0, 0} is returned, and a
    // zero length tells the caller to keep the "&" as it is.
    const std::size_t end = text.find(U';', i);
    if (end == npos || end - i > 10)
        return { 0, 0 };
    const std::u32string name = text.substr(i + 1, end - i - 1);
    if (name.starts_with(U"#")) {
        const bool hex = name.size() > 1 && (name[1] == U'x' || name[1] == U'X');
        bool ok = false;
        // "#" is followed by an optional x or X for hexadecimal. toUInt fails on empty or bad
        // digits. "&#232;" gives the name "#232", the value 232 and a length of 6.
        const uint value = QString::fromStdU32String(name.substr(hex ? 2 : 1)).toUInt(&ok, hex ? 16 : 10);
        // Zero, values beyond U+10FFFF and surrogate values are not characters, so they are not
        // decoded.
        if (ok && value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF))
            return { char32_t(value), end - i + 1 };
        return { 0, 0 };
    }
    for (const Entity &entity : kEntities) {
        if (entity.name == name)
            return { entity.character, end - i + 1 };
    }
    return { 0, 0 };
}

// Collects the reduced text together with, for each output character, the source column of the
// character it came from, so that messages can point into the source.
class Builder
{
public:
    explicit Builder(const MarkdownText &source)
        : m_source(source)
    {
    }
    void add(char32_t c, std::size_t from)
    {
        m_text.text += c;
        // from is an index into the source text. A source without a column there gives 0.
        m_text.columns.push_back(from < m_source.columns.size() ? m_source.columns[from] : 0);
    }
    void add(const MarkdownText &part)
    {
        m_text.text += part.text;
        // Copies the part's own columns. Parts made by reduced or slice already carry their source
        // columns.
        for (std::size_t i = 0; i < part.text.size(); ++i)
            m_text.columns.push_back(i < part.columns.size() ? part.columns[i] : 0);
    }
    // Returns a blank when nothing has been written yet, so a quote at the start of the text
    // opens.
    char32_t last() const { return m_text.text.empty() ? U' ' : m_text.text.back(); }
    MarkdownText take()
    {
        m_text.line = m_source.line;
        // When the source has no column for each character, the output's columns are dropped too,
        // because the zeros filled in above mean nothing. sourceText then falls back to
        // startColumn.
        if (m_source.columns.size() != m_source.text.size())
            m_text.columns.clear();
        return std::move(m_text);
    }

private:
    const MarkdownText &m_source;
    MarkdownText m_text;
};

// Whether pandoc's attributes of a link or span ("{#fnref1 .footnote-ref
// role="doc-noteref"}") mark a note's marker or its link back, as pandoc
// writes the notes of a web page or an EPUB and LibreOffice's pages name
// them: such a link is no text.
bool marksNoteLink(const std::u32string &attributes)
{
    static const std::array kMarks { std::u32string_view(U".footnote-ref"),
        std::u32string_view(U".footnote-back"), std::u32string_view(U"doc-noteref"),
        std::u32string_view(U"doc-backlink"), std::u32string_view(U".sdfootnoteanc"),
        std::u32string_view(U".sdfootnotesym"), std::u32string_view(U".sdendnoteanc"),
        std::u32string_view(U".sdendnotesym") };
    // A plain substring search, so the mark may appear anywhere in the attribute text.
    return std::any_of(kMarks.begin(), kMarks.end(),
        [&attributes](std::u32string_view mark) { return attributes.find(mark) != npos; });
}

// The end of a superscript ("^2^") or subscript ("~2~") that opens at i:
// the next marker, with no blank between outside brackets (a link inside
// it: "^[1](#fn1){.ref}^"); npos when there is none.
std::size_t scriptEnd(const std::u32string &text, std::size_t i)
{
    // The marker is "^" or "~". Brackets are skipped whole, so blanks inside a link do not end the
    // search. "^^", which has nothing between its markers, gives npos.
    const char32_t marker = text[i];
    for (std::size_t k = i + 1; k < text.size(); ++k) {
        const char32_t c = text[k];
        if (c == U'\\') {
            ++k;
        } else if (c == U'[' || c == U'(' || c == U'{') {
            k = closing(text, k, c, c == U'[' ? U']' : c == U'(' ? U')' : U'}');
            if (k == npos)
                return npos;
        } else if (isSpace(c)) {
            return npos;
        } else if (c == marker) {
            return k > i + 1 ? k : npos;
        }
    }
    return npos;
}

MarkdownText slice(const MarkdownText &text, std::size_t start, std::size_t end)
{
    // Takes columns only when the text has one for each character. Otherwise the part has none.
    MarkdownText part { text.text.substr(start, end - start), {}, text.line };
    if (text.columns.size() == text.text.size())
        part.columns.assign(
            text.columns.begin() + std::ptrdiff_t(start), text.columns.begin() + std::ptrdiff_t(end));
    return part;
}

} // namespace

void MarkdownInline::collectReference(const std::u32string &line)
{
    const std::size_t start = line.find_first_not_of(U' ');
    // Only labels indented by at most three spaces are collected. Footnote definitions ("[^1]:")
    // are not references and are left out.
    if (start == npos || start > 3 || line[start] != U'[' || line.substr(start).starts_with(U"[^"))
        return;
    const std::size_t close = closing(line, start, U'[', U']');
    if (close != npos && close + 1 < line.size() && line[close + 1] == U':')
        m_references.insert(caseFolded(line.substr(start + 1, close - start - 1)));
}

bool MarkdownInline::isReferenceDefinition(const std::u32string &line) const
{
    const std::size_t start = line.find_first_not_of(U' ');
    // Only labels that collectReference stored make a line a definition. "[x]: y" with an
    // uncollected label stays text.
    const std::size_t close = start == npos ? npos : closing(line, start, U'[', U']');
    return close != npos && close + 1 < line.size() && line[close + 1] == U':'
        && m_references.contains(caseFolded(line.substr(start + 1, close - start - 1)));
}

void MarkdownInline::setLanguage(const std::u32string &language)
{
    // Only "it" or tags beginning "it-" or "it_" switch to guillemets. Every other language, and
    // an empty one, gets English double quotes.
    const bool italian = language == U"it" || language.starts_with(U"it-") || language.starts_with(U"it_");
    m_openQuote = italian ? U"\u00AB" : U"\u201C";
    m_closeQuote = italian ? U"\u00BB" : U"\u201D";
}

SourceText MarkdownInline::sourceText(const MarkdownText &text, const std::string &path)
{
    const MarkdownText plain = reduced(text);
    SourceText result = normalisedText(plain.text, path, text.line, plain.columns);
    // Without a column for each character, the whole text is placed at its source's start column.
    if (result.columns.empty())
        result.startColumn = text.startColumn;
    return result;
}

bool MarkdownInline::isOnlyInternalLinks(const std::u32string &text)
{
    bool any = false;
    for (std::size_t i = text.find_first_not_of(U" \t"); i != npos; i = text.find_first_not_of(U" \t", i)) {
        const std::size_t close = text[i] == U'[' ? closing(text, i, U'[', U']') : npos;
        if (close == npos || close + 2 >= text.size() || text[close + 1] != U'(' || text[close + 2] != U'#')
            return false;
        i = closing(text, close + 1, U'(', U')');
        if (i == npos)
            return false;
        if (++i < text.size() && text[i] == U'{') {
            i = closing(text, i, U'{', U'}');
            // The test is made before the increment, which then moves i past the "}".
            if (i++ == npos)
                return false;
        }
        any = true;
    }
    return any;
}

MarkdownText MarkdownInline::tableRow(const MarkdownText &row) const
{
    std::vector<std::pair<std::size_t, std::size_t>> cells;
    std::size_t start = 0;
    // The index one past the end closes the last cell. An escaped "\|" splits nothing. "| a | b |"
    // gives the cells "", " a ", " b " and "".
    for (std::size_t i = 0; i <= row.text.size(); ++i) {
        if (i < row.text.size() && row.text[i] == U'\\') {
            ++i;
        } else if (i == row.text.size() || row.text[i] == U'|') {
            cells.emplace_back(start, i);
            start = i + 1;
        }
    }
    const auto isEmpty = [&](const std::pair<std::size_t, std::size_t> &cell) {
        return std::all_of(row.text.begin() + std::ptrdiff_t(cell.first),
            row.text.begin() + std::ptrdiff_t(cell.second), isSpace);
    };
    // The borders at either end hold nothing.
    if (!cells.empty() && isEmpty(cells.front()))
        cells.erase(cells.begin());
    if (!cells.empty() && isEmpty(cells.back()))
        cells.pop_back();
    MarkdownText joined { {}, {}, row.line };
    for (const auto &[first, end] : cells) {
        if (!joined.text.empty()) {
            // Cells are joined by " – ". The three separator characters all take the column of the
            // next cell's start.
            joined.text += U" \u2013 ";
            joined.columns.insert(
                joined.columns.end(), 3, first < row.columns.size() ? row.columns[first] : 0);
        }
        const MarkdownText cell = slice(row, first, end);
        joined.text += cell.text;
        joined.columns.insert(joined.columns.end(), cell.columns.begin(), cell.columns.end());
    }
    // If any cell came without columns, the columns no longer line up with the text and are all
    // dropped.
    if (joined.columns.size() != joined.text.size())
        joined.columns.clear();
    return joined;
}

void MarkdownInline::addNote(const std::vector<MarkdownText> &paragraphs)
{
    m_notes.insert(m_notes.end(), paragraphs.begin(), paragraphs.end());
    // Counts one note per call, however many paragraphs it has.
    ++m_noteCount;
}

std::vector<SourceText> MarkdownInline::takeNotes(const std::string &path)
{
    std::vector<SourceText> notes;
    // Exchanging with an empty list means a second call returns no notes twice. m_noteCount is not
    // reset.
    for (const MarkdownText &note : std::exchange(m_notes, {}))
        notes.push_back(sourceText(note, path));
    return notes;
}

MarkdownText MarkdownInline::reduced(const MarkdownText &source)
{
    const std::u32string &text = source.text;
    Builder out(source);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
        // "~~" is strikethrough and is handled further down, so only a single "~" is tried as a
        // subscript.
        const std::size_t script = c == U'^' || (c == U'~' && next != U'~') ? scriptEnd(text, i) : npos;
        // The escaped character is kept with its own column. A backslash before a letter or digit
        // stays in the text.
        if (c == U'\\' && next && isAsciiPunctuation(next)) {
            out.add(next, ++i);
        } else if (c == U'`') {
            // The number of backticks that open the span. Only a run of exactly the same length
            // closes it.
            const std::size_t run = text.find_first_not_of(U'`', i) == npos
                ? text.size() - i
                : text.find_first_not_of(U'`', i) - i;
            const std::u32string fence(run, U'`');
            std::size_t end = text.find(fence, i + run);
            // A longer run of backticks does not close the span, and the search resumes after that
            // run. In "`a``b`" the "``" is passed over and the code is "a``b".
            while (end != npos && end + run < text.size() && text[end + run] == U'`')
                end = text.find(fence, text.find_first_not_of(U'`', end));
            if (end == npos) {
                // An unclosed run is kept as literal backticks.
                for (std::size_t k = 0; k < run; ++k)
                    out.add(U'`', i + k);
                i += run - 1;
                continue;
            }
            const std::size_t codeStart = i + run;
            i = end + run - 1;
            // Its attributes ("{.python}") are no text; raw code for another
            // format ("`<br>`{=html}") shows nothing at all.
            const std::size_t attributesEnd
                = i + 1 < text.size() && text[i + 1] == U'{' ? text.find(U'}', i + 1) : npos;
            const bool raw = attributesEnd != npos && i + 2 < text.size() && text[i + 2] == U'=';
            if (!raw) {
                for (std::size_t k = codeStart; k < end; ++k)
                    out.add(text[k], k);
            }
            if (attributesEnd != npos)
                i = attributesEnd;
        } else if ((c == U'!' && next == U'[') || c == U'[') {
            // For an image "![alt](src)", its alt text is kept.
            const std::size_t open = c == U'!' ? i + 1 : i;
            const std::size_t close = closing(text, open, U'[', U']');
            if (close == npos) {
                out.add(c, i);
                continue;
            }
            const MarkdownText inner = slice(source, open + 1, close);
            const char32_t after = close + 1 < text.size() ? text[close + 1] : 0;
            // "[^1]" is a footnote marker and is dropped. Followed by "(" or "{", it is read as an
            // ordinary link or span instead.
            if (c == U'[' && next == U'^' && after != U'(' && after != U'{') {
                i = close; // a footnote's marker: the note is read where it is defined
            } else if (after == U'(' || after == U'[' || after == U'{') {
                // An inline link, a reference link or a span: the bracketed text is kept and the
                // target is dropped.
                const char32_t shut = after == U'(' ? U')' : after == U'[' ? U']' : U'}';
                std::size_t end = closing(text, close + 1, after, shut);
                // A link's attributes follow its target.
                std::u32string attributes
                    = after == U'{' && end != npos ? text.substr(close + 1, end - close) : U"";
                if (after != U'{' && end != npos && end + 1 < text.size() && text[end + 1] == U'{') {
                    const std::size_t attributesEnd = closing(text, end + 1, U'{', U'}');
                    if (attributesEnd != npos) {
                        attributes = text.substr(end + 1, attributesEnd - end);
                        end = attributesEnd;
                    }
                }
                // Links that are note markers or back-links leave nothing in the line.
                if (!marksNoteLink(attributes))
                    out.add(reduced(inner));
                // With an unclosed target only the brackets are consumed. "[a](b" gives "a", and
                // "(b" is then read as text.
                i = end == npos ? close : end;
            } else if (c == U'!' || m_references.contains(caseFolded(inner.text))) {
                out.add(reduced(inner));
                i = close;
            } else {
                out.add(c, i);
            }
        } else if (script != npos) {
            // Superscript and subscript: their text, without the markers.
            out.add(reduced(slice(source, i + 1, script)));
            i = script;
        } else if (c == U'^' && next == U'[') {
            const std::size_t close = closing(text, i + 1, U'[', U']');
            if (close == npos) {
                out.add(c, i);
                continue;
            }
            addNote({ slice(source, i + 2, close) });
            i = close;
        } else if (c == U'<') {
            const std::size_t end = text.find(U'>', i);
            const std::u32string tag
                = end == npos ? std::u32string() : caseFolded(text.substr(i + 1, end - i - 1));
            if (tag.starts_with(U"http") || tag.starts_with(U"mailto:")
                || (tag.find(U'@') != npos && tag.find(U' ') == npos)) {
                out.add(slice(source, i + 1, end));
                i = end;
            } else if (tag == U"q" || tag.starts_with(U"q ") || tag == U"/q") {
                for (const char32_t quote : tag == U"/q" ? m_closeQuote : m_openQuote)
                    out.add(quote, i);
                i = end;
            } else if (!tag.empty() && (QChar::isLetter(tag[0]) || tag[0] == U'/' || tag[0] == U'!')) {
                i = end;
            } else {
                out.add(c, i);
            }
        } else if (c == U'&') {
            const auto [character, length] = entityAt(text, i);
            out.add(length ? character : c, i);
            i += length ? length - 1 : 0;
        } else if (c == U'*' || c == U'_' || (c == U'~' && next == U'~')) {
            // The whole run of "*", "_" or "~" is taken at once and dropped as emphasis. It is
            // kept only for an underscore inside a word ("snake_case") or a run with blanks on
            // both sides ("a * b").
            const std::size_t end = std::min(text.find_first_not_of(c, i), text.size());
            // The start and the end of the text count as blanks.
            const char32_t before = i == 0 ? U' ' : text[i - 1];
            const char32_t afterRun = end < text.size() ? text[end] : U' ';
            const bool intraword
                = c == U'_' && QChar::isLetterOrNumber(before) && QChar::isLetterOrNumber(afterRun);
            // A run with a blank on both sides is a character, not emphasis.
            if (intraword || (isSpace(before) && isSpace(afterRun))) {
                for (std::size_t k = i; k < end; ++k)
                    out.add(c, k);
            }
            i = end - 1;
        } else if (c == U'-' && next == U'-') {
            // "--" becomes an en dash and "---" an em dash. "----" gives an em dash followed by a
            // "-".
            const bool three = i + 2 < text.size() && text[i + 2] == U'-';
            out.add(three ? U'\u2014' : U'\u2013', i);
            i += three ? 2 : 1;
        } else if (c == U'.' && next == U'.' && i + 2 < text.size() && text[i + 2] == U'.') {
            out.add(U'\u2026', i);
            i += 2;
        } else if (c == U'"' || c == U'\'') {
            // The direction of a quote is judged from the last output character, so markup removed
            // just before the quote does not count. In "\"word\"", the first quote follows the
            // start and opens, and the second follows "d" and closes.
            const char32_t before = out.last();
            const bool opens = isSpace(before)
                || std::u32string_view(U"([{\u2013\u2014\"'\u201C\u2018").find(before) != npos;
            if (c == U'"')
                out.add(opens ? U'\u201C' : U'\u201D', i);
            else
                out.add(opens && !QChar::isLetterOrNumber(before) ? U'\u2018' : U'\u2019', i);
        } else {
            out.add(c, i);
        }
    }
    return out.take();
}

} // namespace book_tools
