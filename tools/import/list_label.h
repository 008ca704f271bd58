// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The numbers and letters of ordered lists and the quotation marks of
// inline quotations, as the documents' readers write them into a line.

#include <string>
#include <string_view>

namespace book_tools {

enum class ListNumbering
{
    None,
    Decimal,
    LowerLetter,
    UpperLetter,
    LowerRoman,
    UpperRoman
};

// The numbering an HTML type ("1", "a", "A", "i", "I") or an OpenDocument
// num-format names; None for anything else (bullets, "").
ListNumbering listNumberingOf(std::string_view format);

// The item's number in that numbering: 3 is "3", "c", "C", "iii", "III";
// letters go on "z", "aa", "ab"; numbers roman numerals cannot write (0,
// negative, 4000 and above) are written in decimal. Empty for None.
std::u32string listNumber(long number, ListNumbering numbering);

// The opening and closing quotation marks of a quotation nested depth
// deep (0 for the outermost) in a text of that language (a BCP 47 tag such
// as "it" or "it-IT"): « » then “ ” for Italian, “ ” then ‘ ’ otherwise.
std::u32string openingQuote(std::string_view language, int depth);
std::u32string closingQuote(std::string_view language, int depth);

} // namespace book_tools
