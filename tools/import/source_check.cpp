// SPDX-License-Identifier: GPL-3.0-or-later
#include "source_check.h"

#include "book_file.h"
#include "section_index.h"

#include <cstdio>
#include <set>

namespace book_tools {

// Gives at least four uppercase hex digits: 0x7 gives "U+0007", 0x1F600 gives "U+1F600". Sixteen
// bytes hold any 32-bit value in this form.
std::string codePointName(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

bool isControl(char32_t c)
{
    // The C0 range is 0x00–0x1F, and 0x7F–0x9F is DEL plus the C1 range. Tab and newline count
    // too.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

namespace {

// Characters with no Windows-1252 form are repairCharacters' findings.
void checkCharacters(const SourceText &line, Diagnostics &found)
{
    // A distinct character is reported only once per line, at its first index, because insert
    // fails for a repeat.
    std::set<char32_t> named;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const char32_t c = line.text[i];
        if (isControl(c) && named.insert(c).second)
            found.push_back(
                sourceError(line, i, "control character " + codePointName(c) + " cannot be typed"));
    }
}

} // namespace

void checkSourceLine(const SourceText &line, Diagnostics &found)
{
    // Only a line starting as a terminator or a marker can read as one.
    if (!line.text.empty() && (line.text.front() == U'-' || line.text.front() == U'[')) {
        const std::string text = toUtf8(line.text);
        if (text == book::kTerminatorLine)
            found.push_back(
                sourceError(line, 0, "the line reads as the terminator line; it would end the section"));
        else if (markerSection(text))
            found.push_back(sourceError(line, 0, "the line reads as the section marker " + text));
    }
    checkCharacters(line, found);
}

void checkChapterName(const SourceText &name, Diagnostics &found)
{
    // An empty name also gets through checkCharacters with nothing found, so it yields exactly one
    // finding.
    if (name.text.empty())
        found.push_back(sourceError(name, 0, "the chapter name is empty"));
    checkCharacters(name, found);
}

// The column comes from columnOf. An index past the text, or a line without columns, gets the
// line's startColumn.
Diagnostic sourceError(const SourceText &at, std::size_t index, std::string message)
{
    Diagnostic error = makeError(at.path, at.line, std::move(message));
    error.column = at.columnOf(index);
    return error;
}

Diagnostics checkSourceBook(const SourceBook &book)
{
    Diagnostics found;
    // The title still goes through checkSourceLine below. An empty title adds nothing there, since
    // both checks need a character.
    if (book.title.text.empty() && book.title.line > 0)
        found.push_back(sourceError(book.title, 0, "the title is empty"));
    checkSourceLine(book.title, found);
    for (const SourceText &line : book.frontLines)
        checkSourceLine(line, found);
    for (const SourceChapter &chapter : book.chapters) {
        checkChapterName(chapter.name, found);
        for (const SourceText &line : chapter.lines)
            checkSourceLine(line, found);
    }
    return found;
}

} // namespace book_tools
