// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_check.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QTextBlock>

namespace {

using Listed = QList<QPair<QString, QColor>>;

// What the check pane lists: each line with the colour it is shown in.
Listed checkPane(const TextPane *pane)
{
    // A document always holds at least one block, so without this early return an empty pane would
    // list one empty line instead of none.
    Listed listed;
    if (pane->document()->isEmpty())
        return listed;
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        // The starting colour comes from the block's own character format, so a line keeps a
        // colour only when each of its fragments has that same foreground.
        QColor colour = block.charFormat().foreground().color();
        // A line in two colours shows as no colour at all.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Once reset, the invalid colour differs from any later valid fragment colour, so the
            // line stays colourless.
            if (it.fragment().charFormat().foreground().color() != colour)
                colour = QColor();
        }
        // Each text block becomes one entry, so the list has as many entries as the pane has
        // blocks.
        listed.append({ block.text(), colour });
    }
    return listed;
}

// Builds the listing expected when every line is shown in one colour, as when the whole chapter is
// typed right.
Listed allIn(const QStringList &lines, const QColor &colour)
{
    Listed listed;
    for (const QString &line : lines)
        listed.append({ line, colour });
    return listed;
}

// Types text into a pane key by key, Return for each line break.
void typeLines(QWidget *pane, const QStringList &lines)
{
    // Return goes only between lines, never after the last: {"a", "b"} types a, Return, b, so the
    // cursor ends on the last line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(pane, Qt::Key_Return);
        QTest::keyClicks(pane, lines[i]);
    }
}

// A single paragraph long enough to wrap over several rows in the panes; the test turns it into
// text with fromLatin1.
const QByteArray kLongLine
    = "Questa riga lunga racconta di una citt\xe0 sul mare dove ogni mattina i pescatori tornano "
      "al porto con le barche piene e la gente del paese scende a comprare il pesce fresco";

} // namespace

class LineCheckTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sets the default locale to C for every test, so locale-dependent text is the same on any
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Each row gives checkLines its three line lists and the solution flag, then the texts it
    // should list and whether each listed line matches.
    void compare_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("reference");
        QTest::addColumn<QStringList>("scrambled");
        QTest::addColumn<bool>("showReference");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QList<bool>>("matches");

        const QStringList reference { "Il gatto dorme", "", "Fine del giorno" };
        const QStringList scrambled { "dorme gatto Il", "", "giorno del Fine" };
        QTest::newRow("nothing to check")
            << QStringList { "x" } << reference << QStringList() << false << QStringList() << QList<bool>();
        QTest::newRow("all typed right")
            << reference << reference << scrambled << false << scrambled << QList<bool> { true, true, true };
        QTest::newRow("solution shown")
            << reference << reference << scrambled << true << reference << QList<bool> { true, true, true };
        // With nothing typed, each typed line reads as empty, so only the empty reference line at
        // position 1 matches.
        QTest::newRow("nothing typed: empty reference line matches")
            << QStringList() << reference << scrambled << false << scrambled
            << QList<bool> { false, true, false };
        // Comparison is exact: letter case, a trailing blank and a missing accent each make the
        // line mismatch.
        QTest::newRow("one letter in another case")
            << QStringList { "il gatto dorme", "", "Fine del giorno" } << reference << scrambled << false
            << scrambled << QList<bool> { false, true, true };
        QTest::newRow("one trailing blank")
            << QStringList { "Il gatto dorme ", "", "Fine del giorno" } << reference << scrambled << false
            << scrambled << QList<bool> { false, true, true };
        QTest::newRow("accent missing")
            << QStringList { "citta" } << QStringList { QString::fromUtf8("città") } << QStringList { "x" }
            << false << QStringList { "x" } << QList<bool> { false };
        // Scrambled has three lines and reference one. At position 1, typed "" meets empty text
        // and matches; at position 2, "scritto" meets empty text and does not.
        QTest::newRow("scrambled longer than reference: extra lines compare with empty text")
            << QStringList { "a", "", "scritto" } << QStringList { "a" } << QStringList { "a", "b", "c" }
            << false << QStringList { "a", "b", "c" } << QList<bool> { true, true, false };
        // With the solution shown, the missing second reference line is listed as empty text, and
        // it matches because nothing is typed there either.
        QTest::newRow("scrambled longer, solution shown lists empty lines")
            << QStringList { "a" } << QStringList { "a" } << QStringList { "a", "b" } << true
            << QStringList { "a", "" } << QList<bool> { true, true };
        // In every row the result has as many entries as scrambled has lines, so "oltre" is never
        // compared with "diverso".
        QTest::newRow("typed lines beyond the scrambled ones are not looked at")
            << QStringList { "a", "oltre" } << QStringList { "a", "diverso" } << QStringList { "a" } << false
            << QStringList { "a" } << QList<bool> { true };
    }

    void compare()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, reference);
        QFETCH(QStringList, scrambled);
        QFETCH(bool, showReference);
        QFETCH(QStringList, listed);
        QFETCH(QList<bool>, matches);

        const QList<CheckedLine> result = checkLines(typed, reference, scrambled, showReference);

        // The result is split into two parallel lists so that QCOMPARE reports text and match
        // differences separately.
        QStringList resultTexts;
        QList<bool> resultMatches;
        for (const CheckedLine &line : result) {
            resultTexts.append(line.text);
            resultMatches.append(line.matches);
        }
        QCOMPARE(resultTexts, listed);
        QCOMPARE(resultMatches, matches);
    }

    void noBookLeavesCheckPaneEmpty()
    {
        BookFolder folder;
        WindowUnderTest ui(folder.path());
        ui.window.Memo3->setFocus();

        QTest::keyClicks(ui.window.Memo3, QStringLiteral("ciao"));

        // Typing without a loaded book must neither fill the check pane nor record an error.
        QVERIFY(ui.window.RichEdit1->document()->isEmpty());
        QVERIFY(ui.errors.isEmpty());
    }

    void typingTheChapterTurnsItGreen()
    {
        WindowOverBook ui(QStringLiteral("3"));
        QVERIFY(ui.isOpen());
        const QStringList reference { "uno due tre", "", "quattro cinque sei" };
        const QStringList scrambled { "tre due uno", "", "sei cinque quattro" };

        typeLines(ui.window.Memo3, { "uno due tre" });
        // Only the first line is typed, yet the empty second line matches because the missing
        // typed line reads as empty; the third line mismatches.
        QCOMPARE(checkPane(ui.window.RichEdit1),
            (Listed {
                { scrambled[0], kMatchColour }, { "", kMatchColour }, { scrambled[2], kMismatchColour } }));

        QTest::keyClick(ui.window.Memo3, Qt::Key_Return);
        // After the Return, typeLines adds an empty line and a second Return, so the typed text
        // becomes exactly the three reference lines.
        typeLines(ui.window.Memo3, { "", "quattro cinque sei" });
        QCOMPARE(checkPane(ui.window.RichEdit1), allIn(scrambled, kMatchColour));

        // CheckBox1 switches the listed text between scrambled and reference lines; every line
        // stays green because the typed text is unchanged.
        QTest::mouseClick(ui.window.CheckBox1, Qt::LeftButton);
        QCOMPARE(checkPane(ui.window.RichEdit1), allIn(reference, kMatchColour));
        QTest::mouseClick(ui.window.CheckBox1, Qt::LeftButton);
        QCOMPARE(checkPane(ui.window.RichEdit1), allIn(scrambled, kMatchColour));
        QVERIFY(ui.errors.isEmpty());
    }

    void accentedLettersTypedMatchTheBook()
    {
        WindowOverBook ui(QStringLiteral("4"));
        QVERIFY(ui.isOpen());

        // The accented typed text must compare equal to the book's accented line, so the scrambled
        // line is listed in green.
        typeText(ui.window.Memo3, QString::fromUtf8("perché è così"));

        QCOMPARE(checkPane(ui.window.RichEdit1),
            (Listed { { QString::fromUtf8("così è perché"), kMatchColour } }));
    }

    void anyKeyReleaseRunsTheCheck()
    {
        WindowOverBook ui;
        QVERIFY(ui.isOpen());
        QVERIFY(ui.window.RichEdit1->document()->isEmpty());

        // A key that changes no text still runs the check, which lists the two lines of section 1.
        QTest::keyClick(ui.window.Memo3, Qt::Key_Right);
        QCOMPARE(checkPane(ui.window.RichEdit1).size(), 2);

        // The pane is cleared first, so a lone Shift press, which types nothing, has to refill it
        // on its own.
        ui.window.RichEdit1->clear();
        QTest::keyClick(ui.window.Memo3, Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(checkPane(ui.window.RichEdit1).size(), 2);
    }

    void linesAddedToTheScrambledPaneChangeTheCheck()
    {
        WindowOverBook ui;
        QVERIFY(ui.isOpen());
        ui.window.Italiano->setFocus();
        ui.window.Italiano->moveCursor(QTextCursor::End);
        QTest::keyClick(ui.window.Italiano, Qt::Key_Return);
        QTest::keyClicks(ui.window.Italiano, QStringLiteral("nuova"));

        // Left types nothing but runs the check. The added third line has no reference line, so
        // empty typed text meets empty text and matches.
        QTest::keyClick(ui.window.Memo3, Qt::Key_Left);

        QCOMPARE(checkPane(ui.window.RichEdit1),
            (Listed { { "titolo Un", kMismatchColour }, { "PROVA DI LIBRO IL", kMismatchColour },
                { "nuova", kMatchColour } }));
    }

    void wrappedParagraphTypedTheSameIsGreenOnEveryLine()
    {
        // Section [3] of book and companion hold the same two lines, kLongLine and "fine", so the
        // scrambled and reference text are identical for that chapter.
        WindowOverBook ui(QStringLiteral("3"), QStringLiteral("Lungo"),
            crlfLines({ "Lungo", "3", "[1]", "LUNGO", "----------", "[2]", "Uno (3)", "----------", "[3]",
                kLongLine, "fine", "----------" }),
            crlfLines({ "[1]", "LUNGO", "----------", "[2]", "(3) Uno", "----------", "[3]", kLongLine,
                "fine", "----------" }));
        QVERIFY(ui.isOpen());
        // Displayed lines count wrapped rows, so the one long paragraph must wrap for this test to
        // mean anything.
        const int referenceLines = int(ui.window.Memo2->displayedLines().size());
        QVERIFY2(referenceLines >= 3, "the paragraph should wrap in the pane");

        typeText(ui.window.Memo3, QString::fromLatin1(kLongLine));
        QTest::keyClick(ui.window.Memo3, Qt::Key_Return);
        QTest::keyClicks(ui.window.Memo3, QStringLiteral("fine"));

        // Typing the same paragraphs must wrap the typing pane into the same rows as the reference
        // pane.
        QCOMPARE(ui.window.Memo3->displayedLines(), ui.window.Memo2->displayedLines());
        const Listed listed = checkPane(ui.window.RichEdit1);
        // The check pane lists one entry per displayed row of the scrambled pane, and each entry
        // must be green.
        QCOMPARE(listed.size(), ui.window.Italiano->displayedLines().size());
        for (const auto &line : listed)
            QCOMPARE(line.second, kMatchColour);
    }
};

QTEST_MAIN(LineCheckTest)
#include "test_line_check.moc"
