// SPDX-License-Identifier: GPL-3.0-or-later
#include "character_repair.h"

#include "source_check.h"
#include "windows1252.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QString>

#include <map>
#include <memory>

namespace book_tools {

namespace {

// Control characters are not repaired here. Only printable characters with no Windows-1252 byte
// need repair.
bool needsRepair(char32_t c)
{
    return !isControl(c) && !windows1252::canEncode(c);
}

bool isWindows1252Text(const std::u32string &text)
{
    return std::all_of(
        text.begin(), text.end(), [](char32_t c) { return !isControl(c) && windows1252::canEncode(c); });
}

// Each transliterator id is created once and cached for the run. A failed creation leaves a null
// entry, so creation is tried again on the next call. On any ICU failure the input comes back
// unchanged.
std::u32string transliterated(const char *id, const std::u32string &text)
{
    UErrorCode status = U_ZERO_ERROR;
    // One transliterator of each kind for the run: building one is slow.
    static std::map<std::string, std::unique_ptr<icu::Transliterator>> cache;
    std::unique_ptr<icu::Transliterator> &transliterator = cache[id];
    if (!transliterator)
        transliterator.reset(icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
    if (!transliterator || U_FAILURE(status))
        return text;
    icu::UnicodeString unicode
        = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32 *>(text.data()), int32_t(text.size()));
    transliterator->transliterate(unicode);
    // countChar32 sizes the buffer in code points, which is what toUTF32 writes.
    std::u32string result(std::size_t(unicode.countChar32()), U'\0');
    UErrorCode convert = U_ZERO_ERROR;
    unicode.toUTF32(reinterpret_cast<UChar32 *>(result.data()), int32_t(result.size()), convert);
    return U_SUCCESS(convert) ? result : text;
}

// The place of a line for the message, without the source's own path.
std::string placeOf(const SourceText &line, std::size_t index, const std::string &sourcePath)
{
    // There are three cases. A path of the form source:inner gives inner:line. The source itself
    // gives line:column of the character. Any other path keeps its full text plus the line.
    std::string place = line.path;
    if (place.starts_with(sourcePath + ":"))
        place = place.substr(sourcePath.size() + 1) + ":" + std::to_string(line.line);
    else if (place == sourcePath)
        place = std::to_string(line.line) + ":" + std::to_string(line.columnOf(index));
    else
        place += ":" + std::to_string(line.line);
    return place;
}

// A few words either side of the character, "…" where the line goes on.
std::string wordsAround(const std::u32string &text, std::size_t index)
{
    constexpr int kWordsEachSide = 3;
    std::size_t start = index;
    // The left walk stops at the third space or the line start, and the right walk stops at the
    // third space after the character. In "a b c d e f g" at d, this gives "…b c d e f…".
    for (int blanks = 0; start > 0; --start) {
        if (text[start - 1] == U' ' && ++blanks == kWordsEachSide)
            break;
    }
    std::size_t end = index;
    for (int blanks = 0; end < text.size(); ++end) {
        if (text[end] == U' ' && ++blanks == kWordsEachSide)
            break;
    }
    std::u32string around = text.substr(start, end - start);
    if (start > 0)
        around = U"\u2026" + around;
    if (end < text.size())
        around += U"\u2026";
    return "\"" + toUtf8(around) + "\"";
}

std::string timesText(long count)
{
    return count == 1 ? "once" : std::to_string(count) + " times";
}

template <typename Visit> void forEachText(SourceBook &book, Visit visit)
{
    visit(book.title);
    for (SourceText &line : book.frontLines)
        visit(line);
    for (SourceChapter &chapter : book.chapters) {
        visit(chapter.name);
        for (SourceText &line : chapter.lines)
            visit(line);
    }
}

} // namespace

bool isInvisibleFormat(char32_t c)
{
    // Variation selectors, zero-width space, non-joiner and joiner, word joiner, and the
    // byte-order mark: characters that show nothing.
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x200B && c <= 0x200D)
        || c == 0x2060 || c == 0xFEFF;
}

// Tries the fixed symbol table first, then ICU Any-Latin, then Latin-ASCII on that result. U+2260
// becomes "!=". An empty result means the character is dropped.
std::u32string closeWindows1252Text(char32_t c)
{
    static const std::map<char32_t, std::u32string> kSymbols
        = { { U'\u2260', U"!=" }, { U'\u2192', U"->" }, { U'\u2190', U"<-" }, { U'\u2194', U"<->" },
              { U'\u21D2', U"=>" }, { U'\u21D0', U"<=" }, { U'\u2264', U"<=" }, { U'\u2265', U">=" },
              { U'\u2212', U"-" }, { U'\u2248', U"~" }, { U'\u2026', U"..." }, { U'\u2011', U"-" },
              { U'\u2010', U"-" }, { U'\u2012', U"\u2013" }, { U'\u2015', U"\u2014" } };
    const auto symbol = kSymbols.find(c);
    if (symbol != kSymbols.end())
        return symbol->second;
    const std::u32string latin = transliterated("Any-Latin", std::u32string(1, c));
    if (!latin.empty() && isWindows1252Text(latin))
        return latin;
    const std::u32string ascii = transliterated("Latin-ASCII", latin);
    return isWindows1252Text(ascii) ? ascii : std::u32string();
}

CharacterRepair::CharacterRepair(std::string sourcePath, bool replace)
    : m_sourcePath(std::move(sourcePath))
    , m_replace(replace)
{
}

void CharacterRepair::repair(SourceText &line)
{
    bool needed = false;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const char32_t c = line.text[i];
        if (!needsRepair(c))
            continue;
        needed = true;
        Occurrence &occurrence = m_found[c];
        // Only the first occurrence of a character records its place, its excerpt and its
        // replacement, and fixes its order in the findings. Later occurrences are only counted.
        if (occurrence.count++ == 0) {
            occurrence.where
                = ", first at " + placeOf(line, i, m_sourcePath) + " " + wordsAround(line.text, i);
            if (m_replace)
                occurrence.close = closeWindows1252Text(c);
            m_order.push_back(c);
        }
    }
    // Without replacing, the line is left unchanged and only the counts are kept.
    if (!needed || !m_replace)
        return;
    SourceText repaired = line;
    repaired.text.clear();
    repaired.columns.clear();
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        // Characters needing no repair are copied as they are. Repaired ones take the replacement
        // chosen at their first occurrence, which may be several characters or none.
        const auto found = needsRepair(line.text[i]) ? m_found.find(line.text[i]) : m_found.end();
        const std::u32string part
            = found == m_found.end() ? std::u32string(1, line.text[i]) : found->second.close;
        repaired.text += part;
        if (!line.columns.empty())
            repaired.columns.insert(repaired.columns.end(), part.size(), line.columnOf(i));
    }
    // A dropped character can leave two blanks or one at an end.
    line = normalisedText(repaired.text, line.path, line.line, repaired.columns);
}

Diagnostics CharacterRepair::findings() const
{
    Diagnostics findings;
    for (const char32_t c : m_order) {
        const Occurrence &occurrence = m_found.at(c);
        const std::string named = "'" + toUtf8(std::u32string(1, c)) + "' (" + codePointName(c) + ")";
        // Without replacing, each character is an error; with replacing, it is a warning naming
        // what it became or saying it was dropped.
        if (!m_replace) {
            findings.push_back(makeError(m_sourcePath, 0,
                named + " has no Windows-1252 form, " + timesText(occurrence.count) + occurrence.where));
            continue;
        }
        findings.push_back(makeWarning(m_sourcePath, 0,
            named
                + (occurrence.close.empty() ? " dropped " : " written as '" + toUtf8(occurrence.close) + "' ")
                + timesText(occurrence.count) + occurrence.where));
    }
    return findings;
}

Diagnostics repairCharacters(SourceBook &book, const std::string &sourcePath, bool replace)
{
    CharacterRepair repair(sourcePath, replace);
    forEachText(book, [&](SourceText &line) { repair.repair(line); });
    return repair.findings();
}

// "Fog (draft)" becomes "Fog [draft]", which leaves parentheses only for the "(n)" that the
// contents entry appends.
void repairChapterName(SourceText &name, const std::string &sourcePath, Diagnostics &found)
{
    std::u32string &text = name.text;
    if (text.find_first_of(U"()") == std::u32string::npos)
        return;
    const std::string before = toUtf8(text);
    std::replace(text.begin(), text.end(), U'(', U'[');
    std::replace(text.begin(), text.end(), U')', U']');
    found.push_back(makeWarning(sourcePath, 0,
        "chapter '" + before + "' written as '" + toUtf8(text)
            + "': a contents entry needs the parentheses for the chapter number"));
}

Diagnostics repairChapterNames(SourceBook &book, const std::string &sourcePath)
{
    Diagnostics findings;
    for (SourceChapter &chapter : book.chapters)
        repairChapterName(chapter.name, sourcePath, findings);
    return findings;
}

} // namespace book_tools
