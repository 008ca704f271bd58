// SPDX-License-Identifier: GPL-3.0-or-later
// The displayed lines kept between checks: after edits, the cache reads as
// the pane does, and the change it reports turns the old lines into the new.

#include "displayed_lines_cache.h"
#include "text_pane.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// One replacement: `removed` characters starting at character `position` are replaced by
// `inserted`.
struct Edit
{
    int position;
    int removed;
    QString inserted;
};

// Every block's lines, an empty last line included, as the change counts them.
QStringList allLines(const TextPane &pane)
{
    QStringList lines;
    // The lines are built from the pane's own blocks, independent of the cache, so they can serve
    // as the reference.
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next())
        lines.append(TextPane::blockDisplayedLines(block));
    return lines;
}

void apply(TextPane &pane, const Edit &edit)
{
    // Selects [position, position + removed) and types over it. With removed 0 this is a plain
    // insert, and with an empty `inserted` a plain delete. For example, {3, 1, ""} on kFiveLines
    // selects the line break after "b" and joins "b" and "c".
    QTextCursor cursor(pane.document());
    cursor.setPosition(edit.position);
    cursor.setPosition(edit.position + edit.removed, QTextCursor::KeepAnchor);
    cursor.insertText(edit.inserted);
}

// Character positions: a=0, b=2, c=4, d=6, e=8, and the end is 9; each odd position is a line
// break.
const QString kFiveLines = QStringLiteral("a\nb\nc\nd\ne");

} // namespace

// Registered so that a QList<Edit> can be a QTest data column.
Q_DECLARE_METATYPE(QList<Edit>)

class DisplayedLinesCacheTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsEdits_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<Edit>>("edits");
        QTest::addColumn<qsizetype>("first");
        QTest::addColumn<qsizetype>("removed");
        QTest::addColumn<qsizetype>("added");
        QTest::newRow("typing in one line")
            << kFiveLines << QList<Edit> { { 4, 0, "x" } } << qsizetype(2) << qsizetype(1) << qsizetype(1);
        QTest::newRow("line break") << kFiveLines << QList<Edit> { { 4, 0, "\n" } } << qsizetype(2)
                                    << qsizetype(1) << qsizetype(2);
        QTest::newRow("joining two lines")
            << kFiveLines << QList<Edit> { { 3, 1, "" } } << qsizetype(1) << qsizetype(2) << qsizetype(1);
        // Deleting "b\nc\n" (positions 2–5) leaves "a\nd\ne": old lines b, c and d are replaced by
        // d.
        QTest::newRow("deleting across lines")
            << kFiveLines << QList<Edit> { { 2, 4, "" } } << qsizetype(1) << qsizetype(3) << qsizetype(1);
        QTest::newRow("appending a line")
            << kFiveLines << QList<Edit> { { 9, 0, "\nf" } } << qsizetype(4) << qsizetype(1) << qsizetype(2);
        // After the first edit, position 8 sits just after "d", which gives "dz". One span covers
        // both edits and the untouched "c" between them: old b, c, d become "", b, c, dz.
        QTest::newRow("two edits, the later one further down")
            << kFiveLines << QList<Edit> { { 2, 0, "\n" }, { 8, 0, "z" } } << qsizetype(1) << qsizetype(3)
            << qsizetype(4);
        // The first edit empties "d". Then "x\n" goes in before "b": old b, c, d become x, b, c,
        // "".
        QTest::newRow("two edits, the later one further up")
            << kFiveLines << QList<Edit> { { 6, 1, "" }, { 2, 0, "x\n" } } << qsizetype(1) << qsizetype(3)
            << qsizetype(4);
        QTest::newRow("an edit inside the range of an earlier one")
            << kFiveLines << QList<Edit> { { 2, 0, "1\n2\n3\n" }, { 4, 0, "y" } } << qsizetype(1)
            << qsizetype(1) << qsizetype(4);
        // The final empty line counts: "e" becomes "e" and "".
        QTest::newRow("a final line break")
            << kFiveLines << QList<Edit> { { 9, 0, "\n" } } << qsizetype(4) << qsizetype(1) << qsizetype(2);
    }

    void followsEdits()
    {
        QFETCH(QString, start);
        QFETCH(QList<Edit>, edits);
        TextPane pane;
        pane.resize(300, 200);
        pane.setPlainText(start);
        DisplayedLinesCache cache(&pane);
        // The first refresh has nothing to compare against, so it reports everything and sets the
        // baseline.
        QVERIFY(cache.refresh().all);
        const QStringList before = allLines(pane);

        for (const Edit &edit : edits)
            apply(pane, edit);
        const DisplayedLinesCache::Change change = cache.refresh();

        const QStringList after = allLines(pane);
        QVERIFY(!change.all);
        QTEST(change.first, "first");
        QTEST(change.removed, "removed");
        QTEST(change.added, "added");
        QCOMPARE(change.total, after.size());
        // Splicing the reported new lines into the old list must give exactly the new list, so the
        // span is neither too small nor misplaced.
        QCOMPARE(before.mid(0, change.first) + after.mid(change.first, change.added)
                + before.mid(change.first + change.removed),
            after);
        const QStringList lines = pane.displayedLines();
        QCOMPARE(cache.lines(), lines);
        QCOMPARE(cache.count(), lines.size());
        // i runs one past the end, where value() returns an empty string, so line() out of range
        // must return one too.
        for (qsizetype i = 0; i <= lines.size(); ++i)
            QCOMPARE(cache.line(i), lines.value(i));
    }

    // Typing into a paragraph that wraps moves the lines after it by the
    // lines it gained, without reading them again.
    void reWrapOfOneParagraph()
    {
        TextPane pane;
        pane.resize(200, 200);
        // Shown so the pane lays out at 200 px and the long paragraph really wraps.
        pane.show();
        const QString paragraph = QStringLiteral("una frase lunga che va a capo ").repeated(4);
        pane.setPlainText(QStringLiteral("prima\n") + paragraph + QStringLiteral("\nultima"));
        DisplayedLinesCache cache(&pane);
        cache.refresh();
        const QStringList before = allLines(pane);

        // Inserting at 6, just after "prima\n", doubles the middle paragraph, so it wraps onto
        // more lines.
        apply(pane, { 6, 0, paragraph });
        const DisplayedLinesCache::Change change = cache.refresh();

        const QStringList after = allLines(pane);
        QVERIFY(after.size() > before.size());
        QVERIFY(!change.all);
        QCOMPARE(change.first, qsizetype(1));
        // The net gain must equal the extra wrapped lines, and "ultima" must be found at its
        // shifted index.
        QCOMPARE(change.added - change.removed, after.size() - before.size());
        QCOMPARE(cache.lines(), pane.displayedLines());
        QCOMPARE(cache.line(after.size() - 1), QStringLiteral("ultima"));
    }

    void newWidthOrFontReadsEverything_data()
    {
        QTest::addColumn<bool>("font");
        QTest::newRow("width") << false;
        QTest::newRow("font") << true;
    }

    void newWidthOrFontReadsEverything()
    {
        QFETCH(bool, font);
        TextPane pane;
        pane.resize(400, 200);
        pane.show();
        // Long enough to wrap even at 400 px, so the cache holds more than one line.
        pane.setPlainText(QStringLiteral("una frase lunga che va a capo ").repeated(6));
        DisplayedLinesCache cache(&pane);
        cache.refresh();

        if (font) {
            QFont bigger = pane.font();
            // A doubled point size or a width of 150 px rewraps every paragraph, so refresh must
            // report all rather than a span.
            bigger.setPointSize(bigger.pointSize() * 2);
            pane.setFont(bigger);
        } else {
            pane.resize(150, 200);
        }
        const DisplayedLinesCache::Change change = cache.refresh();

        QVERIFY(change.all);
        QCOMPARE(cache.lines(), pane.displayedLines());
        QVERIFY(cache.count() > 1);
    }
};

QTEST_MAIN(DisplayedLinesCacheTest)
#include "test_displayed_lines_cache.moc"
