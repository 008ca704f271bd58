/*
 * Finds the faults in a source book's text that no book file may hold, each reported at its
 * character's source column. CheckSourceBook walks the title, the front lines, then each chapter's
 * name and lines, in that order. Every line goes through CheckLine: it is tested whole as a
 * terminator or section marker, then character by character by CheckCharacters. Chapter names get
 * CheckChapterName instead, which adds the empty and parenthesis tests. SourceError turns an index
 * into a diagnostic through ColumnOf.
 */
#include "source_check.h"

#include "book_file.h"
#include "section_index.h"
#include "windows1252.h"

#include <cstdio>
#include <set>

namespace book_tools {

namespace {

std::string CodePointName(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void CheckCharacters(const SourceText &line, Diagnostics &found)
{
    std::set<char32_t> named;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const char32_t c = line.text[i];
        const bool control = IsControl(c);
        // Short-circuiting means a character enters named only when it is a fault. Each faulty
        // distinct character is then reported once per line, at its first index.
        if ((!control && windows1252::canEncode(c)) || !named.insert(c).second)
            continue;
        found.push_back(SourceError(line, i,
            control ? "control character " + CodePointName(c) + " cannot be typed"
                    : "'" + ToUtf8(std::u32string(1, c)) + "' (" + CodePointName(c)
                    + ") has no Windows-1252 form"));
    }
}

void CheckLine(const SourceText &line, Diagnostics &found)
{
    // Every line is converted and compared, whatever its first character.
    const std::string text = ToUtf8(line.text);
    if (text == book::kTerminatorLine)
        found.push_back(
            SourceError(line, 0, "the line reads as the terminator line; it would end the section"));
    else if (MarkerSection(text))
        found.push_back(SourceError(line, 0, "the line reads as the section marker " + text));
    CheckCharacters(line, found);
}

void CheckChapterName(const SourceText &name, Diagnostics &found)
{
    if (name.text.empty())
        found.push_back(SourceError(name, 0, "the chapter name is empty"));
    // Only the first parenthesis of a name is reported.
    const std::size_t parenthesis = name.text.find_first_of(U"()");
    if (parenthesis != std::u32string::npos) {
        found.push_back(SourceError(name, parenthesis,
            "the chapter name holds '" + ToUtf8(name.text.substr(parenthesis, 1))
                + "'; its contents entry needs the parentheses for the chapter number"));
    }
    CheckCharacters(name, found);
}

} // namespace

Diagnostic SourceError(const SourceText &at, std::size_t index, std::string message)
{
    Diagnostic error = MakeError(at.path, at.line, std::move(message));
    // An index past the text, or a line without columns, gets the line's start column.
    error.column = at.ColumnOf(index);
    return error;
}

Diagnostics CheckSourceBook(const SourceBook &book)
{
    Diagnostics found;
    if (book.title.text.empty() && book.title.line > 0)
        found.push_back(SourceError(book.title, 0, "the title is empty"));
    CheckLine(book.title, found);
    for (const SourceText &line : book.frontLines)
        CheckLine(line, found);
    for (const SourceChapter &chapter : book.chapters) {
        CheckChapterName(chapter.name, found);
        for (const SourceText &line : chapter.lines)
            CheckLine(line, found);
    }
    return found;
}

} // namespace book_tools
