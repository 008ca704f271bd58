// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-1252 mapping the window and the tool read books with, pinned
// byte by byte, so that a change in the codec underneath shows here.

#include "windows1252.h"

#include <QTest>

#include <array>

namespace {

// Code points of 0x80..0x9F. The five bytes Windows-1252 leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control of the same value,
// so every byte has a character and every byte comes back unchanged.
constexpr std::array<char16_t, 32> kHighBlock = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Every other byte is Latin-1: its code point is its value.
char16_t expectedCodePoint(int byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighBlock[std::size_t(byte - 0x80)] : char16_t(byte);
}

} // namespace

class TestWindows1252 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyByteDecodesAndRoundTrips()
    {
        for (int byte = 0; byte < 256; ++byte) {
            const std::string bytes(1, char(byte));
            const QString text = windows1252::decode(bytes);
            const QByteArray where = "byte 0x" + QByteArray::number(byte, 16);
            QVERIFY2(text.size() == 1, where);
            QVERIFY2(text.front().unicode() == expectedCodePoint(byte), where);
            QVERIFY2(windows1252::canEncode(text.front().unicode()), where);
            QVERIFY2(windows1252::encode(text) == bytes, where);
        }
    }

    void unmappableCharactersBecomeOneQuestionMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("Greek letter") << QStringLiteral("a\u03B1b") << QByteArray("a?b");
        QTest::newRow("outside the basic plane") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
        QTest::newRow("mapped and unmapped") << QStringLiteral("\u20AC\u0100") << QByteArray("\x80?");
    }

    void unmappableCharactersBecomeOneQuestionMark()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(windows1252::encode(text)), expected);
    }
};

QTEST_GUILESS_MAIN(TestWindows1252)
#include "test_windows1252.moc"
