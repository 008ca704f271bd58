// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding_check.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace book_tools {

namespace {

bool startsWithByteOrderMark(std::string_view first)
{
    // A line counts as marked when it begins with any of these three byte sequences; addRawLine
    // tests only the first line.
    constexpr std::array<std::string_view, 3> kMarks = { "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF" };
    return std::any_of(
        kMarks.begin(), kMarks.end(), [first](std::string_view mark) { return first.starts_with(mark); });
}

bool hasNonAscii(std::string_view bytes)
{
    // Any byte of 0x80 or above lies outside ASCII. A line without one is skipped, since it reads
    // alike in UTF-8 and Windows-1252.
    return std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    // Stateless keeps nothing between calls, so each line's bytes are judged on their own.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoding happens when the result becomes a QString.
    const QString decoded = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !utf8.hasError();
}

void EncodingScan::addRawLine(std::string_view raw)
{
    if (++m_lines == 1)
        m_byteOrderMark = startsWithByteOrderMark(raw);
    // A multi-byte sequence never holds an LF, so the lines can be
    // validated one by one; one that is not UTF-8 settles it.
    if (m_byteOrderMark || m_notUtf8 || !hasNonAscii(raw))
        return;
    if (!isValidUtf8(raw))
        m_notUtf8 = true;
    else if (m_firstNonAscii == 0)
        m_firstNonAscii = m_lines;
}

std::optional<Diagnostic> EncodingScan::warning(const std::string &path) const
{
    if (m_byteOrderMark) {
        return makeWarning(path, 1, "the file starts with a byte-order mark; books are read as Windows-1252");
    }
    // Neither a file with a line that is not UTF-8 nor one of only ASCII bytes gets a warning. An
    // empty file also ends here.
    if (m_notUtf8 || m_firstNonAscii == 0)
        return std::nullopt;
    return makeWarning(path, m_firstNonAscii,
        "the file looks like UTF-8; books are read as Windows-1252, "
        "so accented letters would show wrongly");
}

std::optional<Diagnostic> encodingWarning(const TextFile &file)
{
    const auto reader = file.open();
    EncodingScan scan;
    std::string raw;
    while (reader->readRawLine(raw))
        scan.addRawLine(raw);
    return scan.warning(file.path);
}

} // namespace book_tools
