// SPDX-License-Identifier: GPL-3.0-or-later
#include "book_error.h"
#include "text_rules.h"

#include <QtTest>

#include <string>

// Each `_data` slot fills a table of named rows. Qt then runs the slot of the same name once per
// row, and `QFETCH` reads that row's columns by column name and type.
class TestTextRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void integers_data();
    void integers();
    void notIntegers_data();
    void notIntegers();
    void textAfter_data();
    void textAfter();
    void textBefore_data();
    void textBefore();
};

// Accepted forms: blanks before the text (not after it), one sign placed before any prefix, the
// hexadecimal prefixes `$`, `x`, `X` or `0x` with digits in either case, any number of leading
// zeros, and values across the whole `int` range. For example, "$1F" is 1*16+15 = 31.
void TestTextRules::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("12") << "12" << 12;
    QTest::newRow("leading blank") << " 12" << 12;
    QTest::newRow("several leading blanks") << "   12" << 12;
    QTest::newRow("blank before sign") << " -5" << -5;
    QTest::newRow("$1F") << "$1F" << 31;
    QTest::newRow("$1f lower-case digits") << "$1f" << 31;
    QTest::newRow("x1F") << "x1F" << 31;
    QTest::newRow("X1f") << "X1f" << 31;
    QTest::newRow("0x1F") << "0x1F" << 31;
    QTest::newRow("-$10") << "-$10" << -16;
    QTest::newRow("-0x10") << "-0x10" << -16;
    QTest::newRow("+7") << "+7" << 7;
    QTest::newRow("-0") << "-0" << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("007") << "007" << 7;
    QTest::newRow("many leading zeros") << "0000000000000000000042" << 42;
    QTest::newRow("2147483647") << "2147483647" << 2147483647;
    // The literal 2147483648 does not fit in `int`, so the minimum is written as -2147483647 - 1
    // to keep the expected value an `int`.
    QTest::newRow("-2147483648") << "-2147483648" << int(-2147483647 - 1);
    QTest::newRow("$7FFFFFFF") << "$7FFFFFFF" << 2147483647;
    // Negative values reach one further than positive ones, so `$80000000` is accepted only with a
    // minus sign.
    QTest::newRow("-$80000000") << "-$80000000" << int(-2147483647 - 1);
}

// All four entry points must agree on every accepted row: `parseInteger` yields the value,
// `IsInteger` is true, `strToInt` returns the same number, and `isOutOfRange` is false. Changing
// the rules in one of them fails here unless the others follow.
void TestTextRules::integers()
{
    QFETCH(QString, text);
    QFETCH(int, value);

    const std::string input = text.toStdString();
    const auto parsed = book::parseInteger(input);
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, value);
    QVERIFY(book::IsInteger(input));
    QCOMPARE(book::strToInt(input), value);
    QVERIFY(!book::isOutOfRange(input));
}

// `outOfRange` is true only for text that is otherwise a well-formed number whose value falls
// outside `int`. Any syntax error, including empty or blank-only text, gives false.
void TestTextRules::notIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("outOfRange"); // a number, only too large

    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks only") << "   " << false;
    // Leading blanks are skipped but a trailing blank is rejected, and a tab does not count as a
    // blank (see "leading tab").
    QTest::newRow("trailing blank") << "12 " << false;
    QTest::newRow("1.5") << "1.5" << false;
    QTest::newRow("2147483648") << "2147483648" << true;
    QTest::newRow("-2147483649") << "-2147483649" << true;
    QTest::newRow("$80000000") << "$80000000" << true;
    QTest::newRow("20 digits") << "99999999999999999999" << true;
    QTest::newRow("17 hexadecimal digits") << "$FFFFFFFFFFFFFFFFF" << true;
    QTest::newRow("+ alone") << "+" << false;
    QTest::newRow("- alone") << "-" << false;
    QTest::newRow("$ alone") << "$" << false;
    QTest::newRow("0x alone") << "0x" << false;
    QTest::newRow("-$ alone") << "-$" << false;
    QTest::newRow("blank between digits") << "1 2" << false;
    QTest::newRow("blank after sign") << "- 5" << false;
    QTest::newRow("12abc") << "12abc" << false;
    QTest::newRow("hexadecimal digits without prefix") << "1F" << false;
    QTest::newRow("non-hexadecimal digit after $") << "$1G" << false;
    QTest::newRow("leading tab") << "\t12" << false;
    QTest::newRow("--1") << "--1" << false;
    // Many digits followed by a letter is a syntax error and not an overflow, so `isOutOfRange`
    // has to look at the whole text, not just count digits.
    QTest::newRow("too many digits, then a letter") << "99999999999x" << false;
    QTest::newRow("sign after $") << "$-1" << false;
}

// Each rejected row is checked through all four entry points. `strToInt` must throw `BookError`;
// returning normally reaches `QFAIL`. The message is compared exactly and quotes the original
// text, so rewording it breaks this test.
void TestTextRules::notIntegers()
{
    QFETCH(QString, text);
    QFETCH(bool, outOfRange);

    const std::string input = text.toStdString();
    QVERIFY(!book::parseInteger(input).has_value());
    QCOMPARE(book::isOutOfRange(input), outOfRange);
    QVERIFY(!book::IsInteger(input));
    try {
        book::strToInt(input);
        QFAIL("strToInt accepted the text");
    } catch (const book::BookError &error) {
        QCOMPARE(QString::fromStdString(error.what()), "'" + text + "' is not a valid integer value");
    }
}

// `TextAfter` returns what follows the first occurrence of the delimiter. It returns empty when
// the delimiter is missing or ends the text, and it keeps at most 255 characters.
void TestTextRules::textAfter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("after");

    QTest::newRow("contents entry") << "Capitolo terzo (5)"
                                    << "("
                                    << "5)";
    QTest::newRow("delimiter missing") << "abc"
                                       << "("
                                       << "";
    QTest::newRow("delimiter at start") << "(abc"
                                        << "("
                                        << "abc";
    QTest::newRow("delimiter at end") << "abc("
                                      << "("
                                      << "";
    QTest::newRow("first occurrence wins") << "a(b(c"
                                           << "("
                                           << "b(c";
    QTest::newRow("multi-character delimiter") << "a--b--c"
                                               << "--"
                                               << "b--c";
    // The lone '-' at index 1 does not match "--", so the match is the "--" at index 3, leaving
    // "c".
    QTest::newRow("half a multi-character delimiter skipped") << "a-b--c"
                                                              << "--"
                                                              << "c";
    QTest::newRow("255 characters after") << "(" + QString(255, 'z') << "(" << QString(255, 'z');
    // Only the first 255 of the 300 characters after the delimiter are kept.
    QTest::newRow("300 characters after cut to 255") << "(" + QString(300, 'z') << "(" << QString(255, 'z');
}

void TestTextRules::textAfter()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(QString, after);

    QCOMPARE(QString::fromStdString(book::TextAfter(text.toStdString(), delimiter.toStdString())), after);
}

// `TextBefore` returns the text before the first occurrence of the delimiter. Unlike `TextAfter`,
// it returns the whole text when the delimiter is missing, and it has no length cap.
void TestTextRules::textBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("before");

    // Chained with the "contents entry" row of `textAfter`, "Capitolo terzo (5)" becomes "5)" and
    // then "5".
    QTest::newRow("rest of contents entry") << "5)"
                                            << ")"
                                            << "5";
    QTest::newRow("delimiter missing") << "abc"
                                       << ")"
                                       << "abc";
    QTest::newRow("delimiter at start") << ")abc"
                                        << ")"
                                        << "";
    QTest::newRow("delimiter at end") << "abc)"
                                      << ")"
                                      << "abc";
    QTest::newRow("first occurrence wins") << "a)b)c"
                                           << ")"
                                           << "a";
    QTest::newRow("multi-character delimiter") << "a--b--c"
                                               << "--"
                                               << "a";
    QTest::newRow("300 characters before are all kept") << QString(300, 'z') + ")"
                                                        << ")" << QString(300, 'z');
}

void TestTextRules::textBefore()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(QString, before);

    QCOMPARE(QString::fromStdString(book::TextBefore(text.toStdString(), delimiter.toStdString())), before);
}

// The test class is declared in this .cpp with `Q_OBJECT`, so the moc output is included here.
// `QTEST_GUILESS_MAIN` runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestTextRules)
#include "test_text_rules.moc"
