// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_rules.h"

#include "book_error.h"

#include <limits>

namespace book {

namespace {

int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // Comparing with base rejects a–f in base 10; any other character is already -1.
    return value < base ? value : -1;
}

// TextAfter returns at most this many bytes after the delimiter.
constexpr std::size_t kMaxTextAfter = 255;

} // namespace

namespace {

enum class Scan
{
    Converted,
    NotANumber,
    OutOfRange
};

Scan scanInteger(std::string_view text, std::int32_t &result)
{
    std::size_t i = 0;
    // Only leading spaces are skipped; a tab or a trailing space makes the text NotANumber.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // The hexadecimal prefixes are '$', 'x', 'X' or lower-case "0x". With "0X", the '0' is read in
    // base 10 and the 'X' then fails as a digit.
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (text.substr(i, 2) == "0x") {
        base = 16;
        i += 2;
    }
    // An empty text, or a sign or prefix with no digits ("-", "$"), is not a number.
    if (i == text.size())
        return Scan::NotANumber;

    // One past the largest magnitude, so that the lowest value still fits.
    constexpr std::int64_t kLimit = std::int64_t { std::numeric_limits<std::int32_t>::max() } + 1;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return Scan::NotANumber;
        // Accumulation stops once the value is too large, but the scan goes on, so "99999999999z"
        // is NotANumber rather than OutOfRange.
        if (!tooLarge)
            magnitude = magnitude * base + digit;
        tooLarge = tooLarge || magnitude > kLimit;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // "-2147483648" has a magnitude equal to kLimit, which is not over it, so it converts;
    // "2147483648" goes above the int32 maximum and is OutOfRange.
    if (tooLarge || value > std::numeric_limits<std::int32_t>::max())
        return Scan::OutOfRange;
    result = static_cast<std::int32_t>(value);
    return Scan::Converted;
}

} // namespace

std::optional<std::int32_t> parseInteger(std::string_view text)
{
    std::int32_t value = 0;
    if (scanInteger(text, value) == Scan::Converted)
        return value;
    return std::nullopt;
}

bool isOutOfRange(std::string_view text)
{
    std::int32_t value = 0;
    return scanInteger(text, value) == Scan::OutOfRange;
}

bool IsInteger(std::string_view text)
{
    return parseInteger(text).has_value();
}

std::string notAnIntegerMessage(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid integer value";
}

std::int32_t strToInt(std::string_view text)
{
    if (const auto value = parseInteger(text))
        return *value;
    // Text that is out of range gets this same message as text that is not a number.
    throw BookError(notAnIntegerMessage(text));
}

std::string TextAfter(std::string_view text, std::string_view delimiter)
{
    const auto at = text.find(delimiter);
    if (at == std::string_view::npos)
        return {};
    // substr stops at the text's end, so "key=value" split at "=" gives "value". An empty
    // delimiter is found at 0 and returns the start of the text.
    return std::string(text.substr(at + delimiter.size(), kMaxTextAfter));
}

std::string TextBefore(std::string_view text, std::string_view delimiter)
{
    // A missing delimiter gives npos, which keeps the whole text.
    return std::string(text.substr(0, text.find(delimiter)));
}

} // namespace book
