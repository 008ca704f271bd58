// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Book text is 8-bit Windows-1252. This is the one mapping between those
// bytes and Unicode, used by the window and the authoring tool alike, so
// that both read a book the same way. It sits beside the book library but
// in its own target, because it needs Qt Core and the library does not.

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace windows1252 {

// Every byte has a character: the 27 bytes 0x80..0x9F that Windows-1252
// assigns give their typographic characters (0x80 the euro sign, 0x92 U+2019),
// the five it leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the C1
// control of the same value, and the rest is Latin-1.
QString decode(std::string_view bytes);

// True when the character has a Windows-1252 byte.
bool canEncode(char32_t codePoint);

// The bytes of the text; a character with no Windows-1252 form becomes "?".
std::string encode(QStringView text);
std::string encode(std::u32string_view text);

} // namespace windows1252
