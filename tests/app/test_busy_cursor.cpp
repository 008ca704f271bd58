// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a chapter large enough to take a moment shows the busy cursor
// while its text goes into the panes, and only then.

#include "busy_cursor.h"
#include "window_fixture.h"

namespace {

// Builds a CRLF pair text in which the section under [3] holds lineCount generated lines and the
// section under [4] one short line; the scrambled form reverses the word order of each line.
QByteArray chapterPair(int lineCount, bool scrambled)
{
    QByteArrayList lines { "Grande", "4", "[1]", "GRANDE", "----------", "[2]", "Grande (3)", "Piccolo (4)",
        "----------", "[3]" };
    for (int i = 0; i < lineCount; ++i)
        lines.append(scrambled ? "mare sul citt\xe0 una di parla libro vecchio il " + QByteArray::number(i)
                               : QByteArray::number(i) + " il vecchio libro parla di una citt\xe0 sul mare");
    lines.append({ "----------", "[4]", "breve", "----------" });
    return crlfLines(lines);
}

} // namespace

class BusyCursorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownWhileALargeChapterLoads_data()
    {
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<bool>("busyWhileLoading");
        QTest::newRow("large chapter") << QStringLiteral("3") << true;
        QTest::newRow("small chapter") << QStringLiteral("4") << false;
    }

    void shownWhileALargeChapterLoads()
    {
        QFETCH(QString, chapter);
        QFETCH(bool, busyWhileLoading);
        // Every generated line is longer than 40 bytes, so dividing by 40 makes the [3] section
        // larger than kLargeText.
        const int lineCount = int(BusyCursor::kLargeText / 40);
        WindowOverBook ui(
            {}, QStringLiteral("Grande"), chapterPair(lineCount, false), chapterPair(lineCount, true));
        QVERIFY(ui.isOpen());
        QVERIFY(!QApplication::overrideCursor());

        // Each time a pane's text is changed and the pane is not empty, records whether the wait
        // cursor is up; with two panes, two entries are expected.
        QList<bool> busy;
        for (TextPane *pane : { ui.window.Memo2, ui.window.Italiano })
            connect(pane->document(), &QTextDocument::contentsChanged, this, [&busy, pane] {
                if (!pane->document()->isEmpty())
                    busy.append(QApplication::overrideCursor()
                        && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
            });
        ui.typeChapter(chapter);

        QCOMPARE(busy, (QList<bool> { busyWhileLoading, busyWhileLoading }));
        // Once loading ends, the override cursor has been taken away.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(ui.errors.isEmpty());
    }
};

QTEST_MAIN(BusyCursorTest)
#include "test_busy_cursor.moc"
