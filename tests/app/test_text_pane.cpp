// SPDX-License-Identifier: GPL-3.0-or-later
// The text pane: its displayed lines and appended lines.

#include "text_pane.h"
#include "widget_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <stdexcept>

class TextPaneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    void displayedLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("one line") << QStringLiteral("a") << QStringList { QStringLiteral("a") };
        QTest::newRow("two lines") << QStringLiteral("a\nb")
                                   << QStringList { QStringLiteral("a"), QStringLiteral("b") };
        QTest::newRow("final break") << QStringLiteral("a\n") << QStringList { QStringLiteral("a") };
        QTest::newRow("final empty line")
            << QStringLiteral("a\n\n") << QStringList { QStringLiteral("a"), QString() };
        QTest::newRow("empty line between") << QStringLiteral(
            "a\n\nb") << QStringList { QStringLiteral("a"), QString(), QStringLiteral("b") };
        QTest::newRow("break only") << QStringLiteral("\n") << QStringList { QString() };
    }

    void displayedLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TextPane pane;
        pane.setPlainText(text);
        QCOMPARE(pane.displayedLines(), expected);
    }

    void longParagraphWrapsIntoLines()
    {
        TextPane pane;
        pane.resize(120, 200);
        QVERIFY(showAndActivate(&pane));
        const QString paragraph
            = QStringLiteral("the quick brown fox jumps over the lazy dog and runs far away "
                             "into the green hills beyond the river");
        pane.setPlainText(paragraph + QStringLiteral("\nshort"));

        const QStringList lines = pane.displayedLines();

        QVERIFY2(lines.size() > 3, qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(lines.last(), QStringLiteral("short"));
        QCOMPARE(lines.mid(0, lines.size() - 1).join(QString()), paragraph);
        QCOMPARE(pane.horizontalScrollBar()->isVisible(), false);
    }

    void appendLines_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("to an empty pane")
            << QString() << QStringList { QStringLiteral("a"), QStringLiteral("b") }
            << QStringList { QStringLiteral("a"), QStringLiteral("b") };
        QTest::newRow("after text") << QStringLiteral("x")
                                    << QStringList { QStringLiteral("a"), QStringLiteral("b") }
                                    << QStringList { QStringLiteral("x"), QStringLiteral("a"),
                                           QStringLiteral("b") };
        QTest::newRow("empty first line") << QString() << QStringList { QString(), QStringLiteral("b") }
                                          << QStringList { QString(), QStringLiteral("b") };
        QTest::newRow("nothing") << QStringLiteral("x") << QStringList()
                                 << QStringList { QStringLiteral("x") };
    }

    void appendLines()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        TextPane pane;
        pane.setPlainText(start);
        pane.appendLines(added);
        QCOMPARE(pane.displayedLines(), expected);
        QVERIFY(!pane.document()->isUndoAvailable());
    }
};

QTEST_MAIN(TextPaneTest)
#include "test_text_pane.moc"
