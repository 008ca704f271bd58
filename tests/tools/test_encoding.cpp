// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding_check.h"

#include <QTest>

class TestEncoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recognisesUtf8_data();
    void recognisesUtf8();
};

void TestEncoding::recognisesUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    // The first four rows are well-formed sequences of one to four bytes. Each later row breaks
    // one UTF-8 rule: a truncated sequence, a lone continuation byte, an overlong form, an encoded
    // surrogate, or a value above U+10FFFF.
    QTest::newRow("ASCII") << QByteArray("casa") << true;
    QTest::newRow("two bytes") << QByteArray("citt\xc3\xa0") << true;
    QTest::newRow("three bytes") << QByteArray("\xe2\x82\xac 5") << true;
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << true;
    // A single-byte legacy letter is read as a lead byte. It fails because no continuation byte
    // follows it: at the end of the input here, and before a blank in the next row.
    QTest::newRow("Windows-1252 letter") << QByteArray("citt\xe0") << false;
    QTest::newRow("Windows-1252 letter before ASCII") << QByteArray("\xe8 bello") << false;
    QTest::newRow("cut short at the end") << QByteArray("citt\xc3") << false;
    QTest::newRow("stray continuation byte") << QByteArray("\x80") << false;
    QTest::newRow("overlong two bytes") << QByteArray("\xc0\xa8") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << false;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
}

void TestEncoding::recognisesUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);

    // toStdString passes the raw bytes through unchanged, so the checker sees exactly the bytes of
    // the row.
    QCOMPARE(book_tools::isValidUtf8(bytes.toStdString()), valid);
}

QTEST_GUILESS_MAIN(TestEncoding)
#include "test_encoding.moc"
