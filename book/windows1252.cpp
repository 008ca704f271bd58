// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows1252.h"

#include <QStringDecoder>
#include <QList>
#include <QStringEncoder>

namespace windows1252 {

namespace {
constexpr const char *kCodecName = "windows-1252";
}

QString decode(std::string_view bytes)
{
    QStringDecoder decoder(kCodecName, QStringDecoder::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

bool canEncode(char32_t codePoint)
{
    if (codePoint < 0x80)
        return true;
    // A fresh encoder per question: the error state is sticky.
    QStringEncoder encoder(kCodecName, QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(QString::fromUcs4(&codePoint, 1));
    return !encoder.hasError() && bytes.size() == 1;
}

std::string encode(QStringView text)
{
    QStringEncoder encoder(kCodecName, QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes.toStdString();

    // Rare: encode character by character so that each unmappable one
    // becomes exactly one "?".
    std::string result;
    result.reserve(std::size_t(text.size()));
    for (const uint ucs4 : text.toUcs4()) {
        const char32_t codePoint = ucs4;
        if (!canEncode(codePoint)) {
            result += '?';
            continue;
        }
        QStringEncoder single(kCodecName, QStringEncoder::Flag::Stateless);
        const QByteArray byte = single.encode(QString::fromUcs4(&codePoint, 1));
        result += byte.toStdString();
    }
    return result;
}

} // namespace windows1252
