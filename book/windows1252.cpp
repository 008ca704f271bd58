// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows1252.h"

#include <QStringDecoder>

#include <array>
#include <unordered_map>

namespace windows1252 {

namespace {

constexpr const char *kCodecName = "windows-1252";

// The byte of every character above ASCII that has one, made once by
// decoding each byte with the codec: the codec stays the one source of
// the mapping (its encoder is exactly this inverse), while encoding a
// character costs a look-up instead of a converter.
const std::unordered_map<char32_t, char> &bytesOfCharacters()
{
    static const std::unordered_map<char32_t, char> table = [] {
        std::unordered_map<char32_t, char> bytes;
        std::array<char, 128> upper {};
        for (std::size_t i = 0; i < upper.size(); ++i)
            upper[i] = static_cast<char>(0x80 + i);
        const QString decoded = decode(std::string_view(upper.data(), upper.size()));
        for (qsizetype i = 0; i < decoded.size(); ++i)
            bytes.emplace(decoded[i].unicode(), upper[std::size_t(i)]);
        return bytes;
    }();
    return table;
}

} // namespace

QString decode(std::string_view bytes)
{
    QStringDecoder decoder(kCodecName, QStringDecoder::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

bool canEncode(char32_t codePoint)
{
    return codePoint < 0x80 || bytesOfCharacters().contains(codePoint);
}

std::string encode(QStringView text)
{
    std::string result;
    result.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            result += char(unit);
            continue;
        }
        // A surrogate pair stands for a character beyond U+FFFF, which has
        // no byte: one "?" for the pair.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        const auto &table = bytesOfCharacters();
        const auto found = table.find(unit);
        result += found == table.end() || text[i].isSurrogate() ? '?' : found->second;
    }
    return result;
}

std::string encode(std::u32string_view text)
{
    std::string result;
    result.reserve(text.size());
    const auto &table = bytesOfCharacters();
    for (const char32_t c : text) {
        if (c < 0x80) {
            result += char(c);
            continue;
        }
        const auto found = table.find(c);
        result += found == table.end() ? '?' : found->second;
    }
    return result;
}

} // namespace windows1252
