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

bool needsRepair(char32_t c)
{
    return !isControl(c) && !windows1252::canEncode(c);
}

bool isWindows1252Text(const std::u32string &text)
{
    return std::all_of(
        text.begin(), text.end(), [](char32_t c) { return !isControl(c) && windows1252::canEncode(c); });
}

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
    std::u32string result(std::size_t(unicode.countChar32()), U'\0');
    UErrorCode convert = U_ZERO_ERROR;
    unicode.toUTF32(reinterpret_cast<UChar32 *>(result.data()), int32_t(result.size()), convert);
    return U_SUCCESS(convert) ? result : text;
}

struct Occurrence
{
    long count = 0;
    const SourceText *firstLine = nullptr;
    std::size_t firstIndex = 0;
};

// The place of a line for the message, without the source's own path.
std::string placeOf(const SourceText &line, std::size_t index, const std::string &sourcePath)
{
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
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x200B && c <= 0x200D)
        || c == 0x2060 || c == 0xFEFF;
}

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

Diagnostics repairCharacters(SourceBook &book, const std::string &sourcePath, bool replace)
{
    std::map<char32_t, Occurrence> found;
    std::vector<char32_t> order; // in order of the first occurrence
    forEachText(book, [&](SourceText &line) {
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            if (!needsRepair(line.text[i]))
                continue;
            Occurrence &occurrence = found[line.text[i]];
            if (occurrence.count++ == 0) {
                occurrence.firstLine = &line;
                occurrence.firstIndex = i;
                order.push_back(line.text[i]);
            }
        }
    });
    Diagnostics findings;
    std::map<char32_t, std::u32string> replacements;
    for (const char32_t c : order) {
        const Occurrence &occurrence = found[c];
        const std::string where = ", first at "
            + placeOf(*occurrence.firstLine, occurrence.firstIndex, sourcePath) + " "
            + wordsAround(occurrence.firstLine->text, occurrence.firstIndex);
        const std::string named = "'" + toUtf8(std::u32string(1, c)) + "' (" + codePointName(c) + ")";
        if (!replace) {
            findings.push_back(makeError(
                sourcePath, 0, named + " has no Windows-1252 form, " + timesText(occurrence.count) + where));
            continue;
        }
        const std::u32string close = closeWindows1252Text(c);
        replacements[c] = close;
        findings.push_back(makeWarning(sourcePath, 0,
            named + (close.empty() ? " dropped " : " written as '" + toUtf8(close) + "' ")
                + timesText(occurrence.count) + where));
    }
    if (replace && !replacements.empty()) {
        forEachText(book, [&](SourceText &line) {
            if (std::none_of(line.text.begin(), line.text.end(), needsRepair))
                return;
            SourceText repaired = line;
            repaired.text.clear();
            repaired.columns.clear();
            for (std::size_t i = 0; i < line.text.size(); ++i) {
                const auto replacement = replacements.find(line.text[i]);
                const std::u32string part = replacement == replacements.end()
                    ? std::u32string(1, line.text[i])
                    : replacement->second;
                repaired.text += part;
                if (!line.columns.empty())
                    repaired.columns.insert(repaired.columns.end(), part.size(), line.columnOf(i));
            }
            // A dropped character can leave two blanks or one at an end.
            line = normalisedText(repaired.text, line.path, line.line, repaired.columns);
        });
    }
    return findings;
}

Diagnostics repairChapterNames(SourceBook &book, const std::string &sourcePath)
{
    Diagnostics findings;
    for (SourceChapter &chapter : book.chapters) {
        std::u32string &name = chapter.name.text;
        if (name.find_first_of(U"()") == std::u32string::npos)
            continue;
        const std::string before = toUtf8(name);
        std::replace(name.begin(), name.end(), U'(', U'[');
        std::replace(name.begin(), name.end(), U')', U']');
        findings.push_back(makeWarning(sourcePath, 0,
            "chapter '" + before + "' written as '" + toUtf8(name)
                + "': a contents entry needs the parentheses for the chapter number"));
    }
    return findings;
}

} // namespace book_tools
