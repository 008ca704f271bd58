// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_label.h"

#include <QString>

#include <array>
#include <utility>

namespace book_tools {

namespace {

// ICU's rule-based formatter writes roman numerals only through its
// spell-out rules, which differ between releases; these few lines are
// the whole rule.
std::u32string romanNumber(long number)
{
    // Greedy, largest value first, with the subtractive pairs written into the table. For 1994
    // that gives m, cm, xc, iv, which is "mcmxciv". Callers pass only 1 to 3999.
    constexpr std::array<std::pair<long, std::u32string_view>, 13> kDigits { { { 1000, U"m" }, { 900, U"cm" },
        { 500, U"d" }, { 400, U"cd" }, { 100, U"c" }, { 90, U"xc" }, { 50, U"l" }, { 40, U"xl" },
        { 10, U"x" }, { 9, U"ix" }, { 5, U"v" }, { 4, U"iv" }, { 1, U"i" } } };
    std::u32string text;
    for (const auto &[value, digits] : kDigits) {
        for (; number >= value; number -= value)
            text += digits;
    }
    return text;
}

std::u32string letterNumber(long number)
{
    std::u32string text;
    // Bijective base 26, with no zero digit. For 27, (27-1)%26 is 0, giving "a"; then (27-1)/26 is
    // 1, giving another "a", so the result is "aa". 26 gives "z" and 28 gives "ab".
    for (; number > 0; number = (number - 1) / 26)
        text.insert(text.begin(), char32_t(U'a' + (number - 1) % 26));
    return text;
}

std::u32string upper(const std::u32string &text)
{
    return QString::fromStdU32String(text).toUpper().toStdU32String();
}

bool isItalian(std::string_view language)
{
    // The first two characters must be "it" in any case, followed by the end of the tag or a "-"
    // or "_". So "IT-it" and "it_IT" match, but "ita" does not.
    return QString::fromUtf8(language.substr(0, 2)).compare(QLatin1StringView("it"), Qt::CaseInsensitive) == 0
        && (language.size() == 2 || language[2] == '-' || language[2] == '_');
}

} // namespace

ListNumbering listNumberingOf(std::string_view format)
{
    if (format == "1")
        return ListNumbering::Decimal;
    if (format == "a")
        return ListNumbering::LowerLetter;
    if (format == "A")
        return ListNumbering::UpperLetter;
    if (format == "i")
        return ListNumbering::LowerRoman;
    if (format == "I")
        return ListNumbering::UpperRoman;
    return ListNumbering::None;
}

std::u32string listNumber(long number, ListNumbering numbering)
{
    const bool roman = numbering == ListNumbering::LowerRoman || numbering == ListNumbering::UpperRoman;
    const bool letter = numbering == ListNumbering::LowerLetter || numbering == ListNumbering::UpperLetter;
    if (numbering == ListNumbering::None)
        return {};
    // Decimal, roman numbers outside 1 to 3999 and letter numbers of zero or below are all written
    // as plain numbers: roman 0 gives "0" and letter -2 gives "-2".
    if (numbering == ListNumbering::Decimal || (roman && (number <= 0 || number >= 4000))
        || (letter && number <= 0))
        return QString::number(number).toStdU32String();
    const std::u32string text = roman ? romanNumber(number) : letterNumber(number);
    // Both helpers build lowercase text, which is uppercased only for the Upper kinds.
    return numbering == ListNumbering::UpperRoman || numbering == ListNumbering::UpperLetter ? upper(text)
                                                                                             : text;
}

std::u32string openingQuote(std::string_view language, int depth)
{
    // Marks alternate by the parity of depth, so depth 2 uses the same marks as depth 0.
    if (isItalian(language))
        return depth % 2 == 0 ? U"\u00AB" : U"\u201C";
    return depth % 2 == 0 ? U"\u201C" : U"\u2018";
}

std::u32string closingQuote(std::string_view language, int depth)
{
    if (isItalian(language))
        return depth % 2 == 0 ? U"\u00BB" : U"\u201D";
    return depth % 2 == 0 ? U"\u201D" : U"\u2019";
}

} // namespace book_tools
