// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Characters a book cannot hold, dealt with once for the whole book: one
// finding per distinct character, with how often it occurs and where it
// first does, so that one foreign letter does not bury the author in
// errors; and the chapter names' parentheses, which the contents entries
// need for the chapter numbers.

#include "diagnostic.h"
#include "source_book.h"

#include <map>
#include <string>
#include <vector>

namespace book_tools {

// Invisible format characters that carry nothing a learner types:
// variation selectors, zero-width space, joiners and non-joiners, word
// joiner, byte-order marks. Dropped wherever they stand.
bool isInvisibleFormat(char32_t c);

// A close Windows-1252 text for a character that has no Windows-1252 form:
// a small table for symbols (≠ "!=", → "->"), else ICU's Any-Latin, then
// Latin-ASCII when Any-Latin alone gives no Windows-1252 text; empty when
// nothing close exists (emoji and the like: dropped).
std::u32string closeWindows1252Text(char32_t c);

// Every character of the book (title, front lines, chapter names, lines;
// control characters are checkSourceBook's) with no Windows-1252 form: with
// replace, written as its close text, with one warning per character:
//   SOURCE: warning: 'ı' (U+0131) written as 'i' 99 times, first at ch03.xhtml:12 "…il sığınak…"
// without it, one error per character, same form ("has no Windows-1252
// form, 99 times, first at ..."), and the book left as it is. Places are
// the page and line of an EPUB ("MEMBER:LINE") or "LINE:COLUMN" of a text,
// with the words around the first one.
Diagnostics repairCharacters(SourceBook &book, const std::string &sourcePath, bool replace);

// repairCharacters a text at a time, for a book that is never held whole:
// each text is repaired as it comes (with replace), each character's first
// place taken from the first text that holds it.
class CharacterRepair
{
public:
    CharacterRepair(std::string sourcePath, bool replace);

    void repair(SourceText &text);
    // As repairCharacters gives them for the texts repaired so far.
    Diagnostics findings() const;

private:
    struct Occurrence
    {
        long count = 0;
        std::string where; // ", first at PLACE "WORDS""
        std::u32string close;
    };
    std::string m_sourcePath;
    bool m_replace;
    std::map<char32_t, Occurrence> m_found;
    std::vector<char32_t> m_order; // in order of the first occurrence
};

// "(" and ")" in chapter names written as "[" and "]", with a warning for
// each name.
Diagnostics repairChapterNames(SourceBook &book, const std::string &sourcePath);

// The same for one name, its warning added to found.
void repairChapterName(SourceText &name, const std::string &sourcePath, Diagnostics &found);

} // namespace book_tools
