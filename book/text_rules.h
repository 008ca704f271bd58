// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace book {

// The integer conversion used for count lines, contents entries and the
// chapter field: leading blanks skipped, one optional "+" or "-", then
// decimal digits, or hexadecimal digits after "$", "x", "X" or "0x". The
// text must end right after the digits and the value must fit a signed
// 32-bit integer. Nothing when the text does not convert.
std::optional<std::int32_t> parseInteger(std::string_view text);

// True when the text has the form parseInteger reads but its value does not
// fit a signed 32-bit integer, so the text names a number, only too large.
bool isOutOfRange(std::string_view text);

// True when parseInteger converts the text.
bool IsInteger(std::string_view text);

// "'<text>' is not a valid integer value".
std::string notAnIntegerMessage(std::string_view text);

// parseInteger, failing with BookError notAnIntegerMessage(text).
std::int32_t strToInt(std::string_view text);

// The characters after the first occurrence of the delimiter, at most 255;
// the empty text when the delimiter does not occur.
std::string TextAfter(std::string_view text, std::string_view delimiter);

// The characters before the first occurrence of the delimiter; the whole
// text when the delimiter does not occur.
std::string TextBefore(std::string_view text, std::string_view delimiter);

} // namespace book
