// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding_check.h"

#include <QStringDecoder>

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

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoding happens when the result becomes a QString.
    const QString decoded = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !utf8.hasError();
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
