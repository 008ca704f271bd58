// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostic.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace book_tools {

// Paths and messages are moved into the diagnostic; these four fields are the only ones set.
Diagnostic makeError(std::string path, long line, std::string message)
{
    return { Severity::Error, std::move(path), line, std::move(message) };
}

Diagnostic makeWarning(std::string path, long line, std::string message)
{
    return { Severity::Warning, std::move(path), line, std::move(message) };
}

namespace {

// At least four hex digits: 0x1B gives "U+001B", and 0x2066 gives "U+2066".
std::string codePoint(char32_t c)
{
    std::array<char, 16> text {};
    std::snprintf(text.data(), text.size(), "U+%04X", unsigned(c));
    return text.data();
}

// The code point escaped when the bytes start with one that must not be
// printed as it is, and the number of its bytes; 0 when none.
std::size_t escapedAt(std::string_view bytes, std::string &escape)
{
    // Reads bytes[0] unchecked, so the caller must pass non-empty bytes.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead == '\n' || lead == '\t' || lead == '\r') {
        escape = lead == '\n' ? "\\n" : lead == '\t' ? "\\t" : "\\r";
        return 1;
    }
    // Other C0 controls and DEL are shown as their code points.
    if (lead < 0x20 || lead == 0x7F) {
        escape = codePoint(lead);
        return 1;
    }
    // C1 controls U+0080..U+009F
    if (lead == 0xC2 && bytes.size() >= 2 && byte(1) >= 0x80 && byte(1) <= 0x9F) {
        escape = codePoint(byte(1));
        return 2;
    }
    // U+061C ARABIC LETTER MARK
    if (lead == 0xD8 && bytes.size() >= 2 && byte(1) == 0x9C) {
        escape = codePoint(0x061C);
        return 2;
    }
    if (lead != 0xE2 || bytes.size() < 3)
        return 0;
    // Decodes a three-byte E2 sequence: E2 80 8E gives 0x2000 | 0 | 0x0E = U+200E, and E2 81 A6
    // gives 0x2000 | 0x40 | 0x26 = U+2066.
    const char32_t c = char32_t(0x2000) | char32_t(byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    const bool marks = byte(1) == 0x80 && (c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E));
    const bool isolates = byte(1) == 0x81 && c >= 0x2066 && c <= 0x2069;
    // The third byte must be a continuation byte, and the code point must be one of the listed
    // bidirectional marks or isolates; anything else is copied as it is.
    if ((byte(2) & 0xC0) != 0x80 || !(marks || isolates))
        return 0;
    escape = codePoint(c);
    return 3;
}

} // namespace

// Copies one byte at a time unless an escape starts there, in which case the whole sequence is
// replaced. Valid UTF-8 of any other character passes through unchanged.
std::string shownText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    std::string escape;
    while (!text.empty()) {
        const std::size_t length = escapedAt(text, escape);
        if (length == 0) {
            shown += text.front();
            text.remove_prefix(1);
        } else {
            shown += escape;
            text.remove_prefix(length);
        }
    }
    return shown;
}

std::string formatDiagnostic(const Diagnostic &diagnostic)
{
    std::string text = diagnostic.path;
    if (diagnostic.line > 0)
        text += ":" + std::to_string(diagnostic.line);
    if (diagnostic.line > 0 && diagnostic.column > 0)
        text += ":" + std::to_string(diagnostic.column);
    text += diagnostic.severity == Severity::Error ? ": error: " : ": warning: ";
    return shownText(text + diagnostic.message);
}

void sortByLine(Diagnostics &diagnostics)
{
    // A stable sort, so findings on the same line keep the order the checks added them in.
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
        [](const Diagnostic &a, const Diagnostic &b) { return a.line < b.line; });
}

long countErrors(const Diagnostics &diagnostics)
{
    // count_if returns a difference type, converted to long here.
    return std::count_if(diagnostics.begin(), diagnostics.end(),
        [](const Diagnostic &d) { return d.severity == Severity::Error; });
}

} // namespace book_tools
