// SPDX-License-Identifier: GPL-3.0-or-later
// The text pane: its displayed lines and appended lines, its wrap beside a
// rich-text pane's, and its layout after each kind of change.

#include "text_pane.h"
#include "widget_test_support.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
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
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QWheelEvent>
#include <QtTest>

#include <stdexcept>

namespace {

// The lines a block's present layout holds, read without laying it out;
// a block without a layout reads as "(not laid out)".
QStringList laidOutLines(const QTextDocument *document)
{
    // Reads each block's line count without calling anything that lays the block out. A block the
    // pane skipped therefore keeps zero lines and yields the marker, so a test can tell a skipped
    // block from one that was laid out.
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (layout->lineCount() == 0)
            lines.append(QStringLiteral("(not laid out)"));
        // Each line is cut from the block text by its own start and length. Joining a block's
        // entries gives back its text as the layout split it.
        for (int i = 0; i < layout->lineCount(); ++i)
            lines.append(block.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength()));
    }
    return lines;
}

// A rich-text pane set up as the panes once were, read the same way.
QStringList richTextPaneLines(const QString &text, const QSize &size, const QFont &font)
{
    // A plain QTextEdit serves as the reference wrap: the TextPane under test must split every
    // text into the same lines as this pane does.
    QTextEdit pane;
    pane.setAcceptRichText(false);
    pane.setLineWrapMode(QTextEdit::WidgetWidth);
    // With this mode, a word wider than the pane is broken mid-word rather than overflowing. The
    // "long word" and "one glyph per line" texts depend on this.
    pane.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    pane.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the vertical bar always shown, the viewport width, and so the wrap width, stays the
    // same whether or not the text outgrows the height.
    pane.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane.setFont(font);
    // The reference is sized and shown before the text is set, in the same order the test uses for
    // its TextPane.
    pane.resize(size);
    pane.show();
    pane.setPlainText(text);
    QStringList lines;
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next())
        lines.append(TextPane::blockDisplayedLines(block));
    // Drops a trailing empty entry, as a text ending in a line break leaves. This matches
    // displayedLines, which reads "a\n" as the single line "a" (the "final break" row).
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The size is set in pixels, so a glyph's width and the wrap points do not change with the
// screen's DPI.
QFont paneFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Texts that wrap in every way: long words, blanks at the wrap point,
// tabs (whose stops can lie past a narrow pane's edge), empty lines,
// accented letters.
const QList<std::pair<const char *, QString>> &wrapTexts()
{
    // Built once on first call. Each pair is a row-name prefix and its text.
    static const QList<std::pair<const char *, QString>> texts {
        { "words", QStringLiteral("la barca torna al porto mentre il sole scende dietro le colline") },
        { "long word", QStringLiteral("a precipitevolissimevolmente b sovramoltiplicazione c") },
        { "blanks at the wrap",
            QStringLiteral("riga   con    tanti     spazi      tra       le        parole   ") },
        { "trailing blanks", QStringLiteral("fine riga con spazi         \nseconda         ") },
        { "tabs", QStringLiteral("uno\tdue\ttre\tquattro\tcinque\tsei\tsette\totto") },
        { "tab after a long word",
            QStringLiteral("precipitevolissimevolmente\tx perch\u00e9 iiiiiiii WWWW") },
        { "empty lines", QStringLiteral("\n\nprima\n\n\nseconda riga un po' pi\u00f9 lunga\n\n") },
        { "accents",
            QStringLiteral("citt\u00e0 perch\u00e9 pi\u00f9 cos\u00ec \u00e8 gi\u00e0 "
                           "virt\u00f9 societ\u00e0 libert\u00e0 verit\u00e0") },
        { "one glyph per line", QStringLiteral("WWWWWWWW mm iiii") },
    };
    return texts;
}

} // namespace

// QtTest runs each private slot as a test, and each _data slot supplies the rows for the slot of
// the same name.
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
        // A final line break adds no line of its own…
        QTest::newRow("final break") << QStringLiteral("a\n") << QStringList { QStringLiteral("a") };
        // …but a second one does: "a\n\n" reads as "a" and one empty line.
        QTest::newRow("final empty line")
            << QStringLiteral("a\n\n") << QStringList { QStringLiteral("a"), QString() };
        QTest::newRow("empty line between") << QStringLiteral(
            "a\n\nb") << QStringList { QStringLiteral("a"), QString(), QStringLiteral("b") };
        // A text that is only a line break reads as one empty line, not as none.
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

    // A reader that knows a pane only by name finds its document and its
    // coloured text through properties, as on a rich-text pane.
    void readableThroughProperties()
    {
        TextPane pane;
        pane.setColouredLines(
            { { QStringLiteral("verde"), QColor(Qt::green) }, { QStringLiteral("rossa"), QColor(Qt::red) } });
        // The property must return the pane's own document pointer, not a copy.
        QCOMPARE(pane.property("document").value<QTextDocument *>(), pane.document());
        const QString html = pane.property("html").toString();
        // QColor::name() gives "#rrggbb", for instance "#00ff00" for green, so each line's colour
        // must appear in the HTML. The HTML itself is printed on failure.
        QVERIFY2(html.contains(QColor(Qt::green).name()) && html.contains(QColor(Qt::red).name()),
            qPrintable(html));
        // The plain text joins the lines with a single break and has no break after the last line.
        QCOMPARE(pane.property("plainText").toString(), QStringLiteral("verde\nrossa"));
    }

    void longParagraphWrapsIntoLines()
    {
        TextPane pane;
        // At 120 pixels wide, the paragraph must wrap.
        pane.resize(120, 200);
        QVERIFY(showAndActivate(&pane));
        const QString paragraph
            = QStringLiteral("the quick brown fox jumps over the lazy dog and runs far away "
                             "into the green hills beyond the river");
        pane.setPlainText(paragraph + QStringLiteral("\nshort"));

        const QStringList lines = pane.displayedLines();

        // The paragraph alone must take at least three lines, with "short" as one more.
        QVERIFY2(lines.size() > 3, qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(lines.last(), QStringLiteral("short"));
        // Joining the wrapped lines with nothing between them must restore the paragraph exactly,
        // so wrapping neither drops nor adds a character, blanks included.
        QCOMPARE(lines.mid(0, lines.size() - 1).join(QString()), paragraph);
        // Text wraps to the width, so nothing is left to scroll sideways.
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
        // An empty first added line is kept as an empty line, not skipped.
        QTest::newRow("empty first line") << QString() << QStringList { QString(), QStringLiteral("b") }
                                          << QStringList { QString(), QStringLiteral("b") };
        // Appending an empty list leaves the text as it was.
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
        // Neither the load nor the append leaves a step to undo.
        QVERIFY(!pane.document()->isUndoAvailable());
    }

    void wrapsAsARichTextPane_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QFont>("font");
        // There are 9 texts × 5 widths × 2 fonts, giving 90 rows. The row names read, for
        // instance, "tabs, 97 px wide, 16 px".
        for (const auto &[name, text] : wrapTexts()) {
            // The widths run from 60 to 640 pixels, 97 among them. With the 85-pixel bold font the
            // narrow widths hold very few glyphs per line.
            for (const int width : { 60, 97, 150, 329, 640 }) {
                for (const auto &[fontName, font] : { std::pair { "16 px", paneFont(16, false) },
                         std::pair { "85 px bold", paneFont(85, true) } }) {
                    QTest::addRow("%s, %d px wide, %s", name, width, fontName) << text << width << font;
                }
            }
        }
    }

    void wrapsAsARichTextPane()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QFont, font);
        // The height is the same for every row, so only the width and the font change the wrap.
        const QSize size(width, 300);
        TextPane pane;
        pane.setFont(font);
        pane.resize(size);
        pane.show();
        // The text goes in through appendText, not setPlainText, so that path is the one measured
        // against the reference.
        pane.appendText(text);
        QCOMPARE(pane.displayedLines(), richTextPaneLines(text, size, font));
    }

    // After each kind of change every block holds its lines, as a fresh pane
    // of the same text, size and font lays them out.
    void everyBlockLaidOutAfterAChange_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change :
            { "load", "load after text", "wider", "narrower", "font size", "bold", "typing", "return",
                "backspace joining lines", "deleting a selection", "pasting lines", "undo" })
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    void everyBlockLaidOutAfterAChange()
    {
        QFETCH(QString, change);
        // There are 60 paragraphs. Every fifth one (0, 5, …, 55) is empty, making 12 empty and 48
        // with text and a tab.
        QStringList paragraphs;
        for (int i = 0; i < 60; ++i) {
            paragraphs.append(i % 5 == 0 ? QString()
                                         : QStringLiteral("riga %1 la barca\ttorna al porto e il sole scende "
                                                          "dietro le colline di sera")
                                               .arg(i));
        }
        const QString text = paragraphs.join(QLatin1Char('\n'));
        // In a window, as the panes are: a child takes a new size at once.
        QWidget window;
        window.resize(400, 300);
        TextPane pane(&window);
        // Narrow and short, so most of the 60 paragraphs lie below the visible part.
        pane.resize(150, 120);
        pane.setFont(paneFont(16, false));
        QVERIFY(showAndActivate(&window));
        pane.setFocus();
        pane.appendText(text);
        // Undo is switched on only after the load, so the load is not an undo step and "undo"
        // takes back only the Return before it.
        pane.document()->setUndoRedoEnabled(true);
        QTextCursor caret = pane.textCursor();
        // Block 40 is one of the empty ones (40 % 5 == 0). Seven characters past its start
        // therefore land six characters into block 41, "riga 41 …", between its two digits.
        caret.setPosition(pane.document()->findBlockByNumber(40).position() + 7);
        pane.setTextCursor(caret);

        if (change == QLatin1String("load")) {
            // Empties the pane and loads the same text again.
            pane.clear();
            pane.appendText(text);
        } else if (change == QLatin1String("load after text")) {
            // Loads a second copy after the first, doubling the text.
            pane.appendText(text);
        } else if (change == QLatin1String("wider")) {
            pane.resize(260, 120);
        } else if (change == QLatin1String("narrower")) {
            // 97 pixels is narrower than the 150 the pane had, so lines rewrap into more lines.
            pane.resize(97, 120);
        } else if (change == QLatin1String("font size")) {
            pane.setFont(paneFont(21, false));
        } else if (change == QLatin1String("bold")) {
            pane.setFont(paneFont(16, true));
        } else if (change == QLatin1String("typing")) {
            QTest::keyClicks(&pane, QStringLiteral("parole nuove scritte qui"));
        } else if (change == QLatin1String("return")) {
            QTest::keyClick(&pane, Qt::Key_Return);
        } else if (change == QLatin1String("backspace joining lines")) {
            // Home goes to the start of the caret's line. Backspace there joins the line with the
            // one above.
            QTest::keyClick(&pane, Qt::Key_Home);
            QTest::keyClick(&pane, Qt::Key_Backspace);
        } else if (change == QLatin1String("deleting a selection")) {
            // Keeps the anchor at the caret and moves the position back to block 30's start, so
            // the selection spans about ten blocks. Delete then removes them all in one edit.
            caret.setPosition(pane.document()->findBlockByNumber(30).position(), QTextCursor::KeepAnchor);
            pane.setTextCursor(caret);
            QTest::keyClick(&pane, Qt::Key_Delete);
        } else if (change == QLatin1String("pasting lines")) {
            // The clipboard text holds four paragraphs, one of them empty and one with a tab, so
            // pasting adds several blocks at once.
            QApplication::clipboard()->setText(
                QStringLiteral("uno\ndue\ttre quattro cinque sei sette\n\notto"));
            QTest::keyClick(&pane, Qt::Key_V, Qt::ControlModifier);
        } else if (change == QLatin1String("undo")) {
            // Return followed by Ctrl+Z means the block split is first made and then taken back.
            QTest::keyClick(&pane, Qt::Key_Return);
            QTest::keyClick(&pane, Qt::Key_Z, Qt::ControlModifier);
        }

        // If any block still reads as "(not laid out)", the test fails and prints every line read.
        const QStringList laidOut = laidOutLines(pane.document());
        QVERIFY2(
            !laidOut.contains(QStringLiteral("(not laid out)")), qPrintable(laidOut.join(QLatin1Char('|'))));
        // The reference pane sits in the same window with the same size and font, and it receives
        // the edited text as one fresh load.
        TextPane fresh(&window);
        fresh.resize(pane.size());
        fresh.setFont(pane.font());
        fresh.show();
        fresh.appendText(pane.toPlainText());
        QCOMPARE(laidOut, laidOutLines(fresh.document()));
    }

    // Past the size laid out at once, a load lays out only what is shown,
    // and an edit only the blocks it touched.
    void longTextLaidOutWhereShownAndEdited()
    {
        const QString line
            = QStringLiteral("riga la barca torna al porto e il sole scende dietro le colline\n");
        // The repeat count is kLayOutAtOnce / line length, plus 10. Each line is a full line size,
        // so the text is always longer than kLayOutAtOnce by about ten lines.
        const QString text = line.repeated(int(TextPane::kLayOutAtOnce / line.size()) + 10);
        TextPane pane;
        pane.resize(200, 120);
        QVERIFY(showAndActivate(&pane));
        pane.appendText(text);
        // Lets queued events run, so a block still without lines afterwards was skipped rather
        // than still waiting.
        QCoreApplication::processEvents();
        const QTextDocument *document = pane.document();
        // The middle block lies far below the 120-pixel-high view.
        QTextCursor caret(document->findBlockByNumber(document->blockCount() / 2));
        QCOMPARE(caret.block().layout()->lineCount(), 0);
        QCOMPARE(caret.block().next().layout()->lineCount(), 0);

        // caret stands at the start of that block. Return inserts a break there through the pane's
        // own cursor, and caret, by QTextCursor's default, moves past the inserted break.
        // caret.block() is thus the original text, and previous() is the new empty block.
        pane.setTextCursor(caret);
        QTest::keyClick(&pane, Qt::Key_Return);
        QVERIFY(caret.block().layout()->lineCount() > 0);
        QVERIFY(caret.block().previous().layout()->lineCount() > 0);
        // The block after the edit was not touched, so it stays without lines.
        QCOMPARE(caret.block().next().layout()->lineCount(), 0);
    }
};

// Creates the QApplication, runs every slot of the class and returns the failure count as the exit
// code.
QTEST_MAIN(TextPaneTest)
#include "test_text_pane.moc"
