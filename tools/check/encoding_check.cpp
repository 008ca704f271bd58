#include "encoding_check.h"

#include <algorithm>
#include <array>

namespace book_tools {

namespace {

bool startsWithByteOrderMark(const TextFile &file)
{
    if (file.rawLines.empty())
        return false;
    const std::string_view first = file.rawLines.front();
    constexpr std::array<std::string_view, 3> kMarks = { "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF" };
    return std::any_of(
        kMarks.begin(), kMarks.end(), [first](std::string_view mark) { return first.starts_with(mark); });
}

bool hasNonAscii(std::string_view bytes)
{
    return std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool inRange(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The allowed range of the second byte rules out overlong forms,
        // surrogates and values above U+10FFFF.
        std::size_t continuation = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (inRange(lead, 0xC2, 0xDF)) {
            continuation = 1;
        } else if (inRange(lead, 0xE0, 0xEF)) {
            continuation = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (inRange(lead, 0xF0, 0xF4)) {
            continuation = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (bytes.size() - i <= continuation)
            return false;
        for (std::size_t k = 1; k <= continuation; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (k == 1 ? !inRange(c, low, high) : !inRange(c, 0x80, 0xBF))
                return false;
        }
        i += continuation + 1;
    }
    return true;
}

std::optional<Diagnostic> encodingWarning(const TextFile &file)
{
    if (startsWithByteOrderMark(file)) {
        return makeWarning(
            file.path, 1, "the file starts with a byte-order mark; books are read as Windows-1252");
    }
    // A multi-byte sequence never holds an LF, so the lines can be
    // validated one by one.
    long firstNonAscii = 0;
    for (std::size_t i = 0; i < file.rawLines.size(); ++i) {
        const std::string &raw = file.rawLines[i];
        if (!hasNonAscii(raw))
            continue;
        if (!isValidUtf8(raw))
            return std::nullopt;
        if (firstNonAscii == 0)
            firstNonAscii = static_cast<long>(i) + 1;
    }
    if (firstNonAscii == 0)
        return std::nullopt;
    return makeWarning(file.path, firstNonAscii,
        "the file looks like UTF-8; books are read as Windows-1252, "
        "so accented letters would show wrongly");
}

} // namespace book_tools
