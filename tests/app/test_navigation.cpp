// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include "resizer_panel.h"

#include <QCheckBox>

namespace {

const QStringList kSection1 { "Un titolo", "IL LIBRO DI PROVA" };
const QStringList kScrambled1 { "titolo Un", "PROVA DI LIBRO IL" };
// These are the contents lines of section [2]. The number in brackets is the chapter an entry
// opens: entry 1 opens chapter 3 and entry 2 opens chapter 4.
const QStringList kSection2 { "Titolo (1)", "Primo capitolo (3)", "Secondo capitolo (4)" };
const QStringList kSection3 { "uno due tre", "", "quattro cinque sei" };
const QStringList kScrambled3 { "tre due uno", "", "sei cinque quattro" };
const QStringList kSection4 { QString::fromUtf8("perché è così") };
const QStringList kScrambled4 { QString::fromUtf8("così è perché") };
// These are the group box captions: kTitle once the test book is loaded, and kDesignTitle while no
// book title has been set.
const QString kTitle = QStringLiteral(" IL LIBRO DI PROVA ");
const QString kDesignTitle = QStringLiteral(" FRASORIO 1.0  ");

} // namespace

class NavigationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Each row writes a book and companion as Prova and runs its steps. It then checks both panes,
    // the chapter field, the caption and the recorded errors.
    void scenario_data()
    {
        QTest::addColumn<QByteArray>("book");
        QTest::addColumn<QByteArray>("companion");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("reference");
        QTest::addColumn<QStringList>("scrambled");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("errors");

        const QStringList none;
        const QStringList click { "click Prova.txt" };
        // The then helper puts the book click first, so then({ "type 4" }) runs click Prova.txt
        // and then type 4.
        auto then = [&click](const QStringList &more) { return click + more; };

        QTest::newRow("book click shows section 1")
            << kBook << kCompanion << click << kSection1 << kScrambled1 << "1" << kTitle << none;
        QTest::newRow("count line 1 still ends on section 1")
            << withCountLine("1") << kCompanion << click << kSection1 << kScrambled1 << "1" << kTitle << none;
        QTest::newRow("typed chapter number")
            << kBook << kCompanion << then({ "type 4" }) << kSection4 << kScrambled4 << "4" << kTitle << none;
        // Up from chapter 1 goes to 2, the contents section, shown with the companion's scrambled
        // contents lines.
        QTest::newRow("up arrow key")
            << kBook << kCompanion << then({ "key Up" }) << kSection2
            << QStringList { "(1) Titolo", "capitolo Primo (3)", "(4) capitolo Secondo" } << "2" << kTitle
            << none;
        QTest::newRow("down arrow key at 1 stays") << kBook << kCompanion << then({ "key Down" }) << kSection1
                                                   << kScrambled1 << "1" << kTitle << none;
        // The field stops at 4, the highest chapter of the test book and the maximum checked in
        // bookClickFillsContentsAndFocusesTyping.
        QTest::newRow("up arrow key at the highest chapter stays")
            << kBook << kCompanion << then({ "type 4", "key Up" }) << kSection4 << kScrambled4 << "4"
            << kTitle << none;
        // Entry 2 is Secondo capitolo (4), so picking it opens chapter 4.
        QTest::newRow("contents entry")
            << kBook << kCompanion << then({ "pick 2" }) << kSection4 << kScrambled4 << "4" << kTitle << none;
        // A typed number out of range, whether 0 or above 4, sends the field back to 1 and loads
        // section 1 again after chapter 3 was shown.
        QTest::newRow("typed 0 falls back to 1") << kBook << kCompanion << then({ "type 3", "type 0" })
                                                 << kSection1 << kScrambled1 << "1" << kTitle << none;
        QTest::newRow("typed number above the highest falls back to 1")
            << kBook << kCompanion << then({ "type 3", "type 9" }) << kSection1 << kScrambled1 << "1"
            << kTitle << none;
        // A lone minus sign stays in the field but loads nothing, so section 3 from the previous
        // step stays on screen.
        QTest::newRow("minus sign loads and resets nothing")
            << kBook << kCompanion << then({ "type 3", "type -" }) << kSection3 << kScrambled3 << "-"
            << kTitle << none;
        // A second book starts at its own section 1 with its own caption, whatever chapter the
        // first book had reached.
        QTest::newRow("second book after a chapter of the first")
            << kBook << kCompanion << then({ "type 3", "click Altro.txt" }) << QStringList { "ALTRO" }
            << QStringList { "ALTRO" } << "1"
            << " ALTRO " << none;
        // A count line of 0 or below gives no error; only section 1 is shown and the field stays
        // at 1.
        QTest::newRow("count line 0 shows section 1 and stops")
            << withCountLine("0") << kCompanion << click << kSection1 << kScrambled1 << "1" << kTitle << none;
        QTest::newRow("negative count line shows section 1 and stops")
            << withCountLine("-3") << kCompanion << click << kSection1 << kScrambled1 << "1" << kTitle
            << none;

        // Failures: the first failing step ends the handler, what was done stays.
        QTest::newRow("companion file missing") << kBook << QByteArray() << click << kSection1 << none << "1"
                                                << kTitle << QStringList { "File not found" };
        // A bad count line loads no section, so both panes stay empty and the caption keeps its
        // design text.
        QTest::newRow("count line not an integer")
            << withCountLine("quattro") << kCompanion << click << none << none << "1" << kDesignTitle
            << QStringList { "'quattro' is not a valid integer value" };
        // A one-line book shows nothing, and the expected error names section [2].
        QTest::newRow("book with fewer than two lines")
            << QByteArray("Solo una riga\r\n") << kCompanion << click << none << none << "1" << kDesignTitle
            << QStringList { "Section [2] not found" };
        // Without a bracketed number, the entry's chapter text is empty and fails as an integer,
        // so section 1 stays on screen.
        QTest::newRow("contents entry without a section number")
            << QByteArray(kBook).replace("Titolo (1)", "Prefazione") << kCompanion << then({ "pick 0" })
            << kSection1 << kScrambled1 << "1" << kTitle << QStringList { "'' is not a valid integer value" };
        // A count of 5 lets the field reach 5, but the book has no section [5], so both panes end
        // empty.
        QTest::newRow("chapter section missing from the book")
            << withCountLine("5") << kCompanion << then({ "type 5" }) << none << none << "5" << kTitle
            << QStringList { "Section [5] not found" };
        // The change to 2 at the end of the book click fails inside it, and
        // ends the click too: one error, the field left at 2.
        QTest::newRow("companion without the contents section")
            << kBook << QByteArray(kCompanion).replace("[2]", "[22]") << click << kSection2 << none << "2"
            << kTitle << QStringList { "Section [2] not found" };
        // A count line below 1 must not leave a chapter number below 1 for
        // the next book when the book after it fails half-way.
        QTest::newRow("book after a failed one that followed a negative count line")
            << withCountLine("-5") << kCompanion
            << QStringList { "click Prova.txt", "delete Prova.txt", "click Prova.txt", "click Altro.txt" }
            << QStringList { "ALTRO" } << QStringList { "ALTRO" } << "1"
            << " ALTRO " << QStringList { "File not found" };
        // The click on a book deleted after the list was filled fails at once, nothing is shown
        // and the caption keeps its design text.
        QTest::newRow("book deleted after the list was filled")
            << kBook << kCompanion << QStringList { "delete Prova.txt", "click Prova.txt" } << none << none
            << "1" << kDesignTitle << QStringList { "File not found" };
    }

    void scenario()
    {
        QFETCH(QByteArray, book);
        QFETCH(QByteArray, companion);
        QFETCH(QStringList, steps);

        // Each run writes both books into a fresh folder before the window reads it.
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), book, companion));
        // Altro has a count line of 3 and sections [1] to [3]; its single title line gives the
        // caption " ALTRO ".
        QVERIFY(folder.writePair(QStringLiteral("Altro"),
            crlfLines({ "Altro", "3", "[1]", "ALTRO", "----------", "[2]", "Unico (3)", "----------", "[3]",
                "solo", "----------" }),
            crlfLines({ "[1]", "ALTRO", "----------", "[2]", "(3) Unico", "----------", "[3]", "solo",
                "----------" })));
        WindowUnderTest ui(folder.path());

        for (const QString &step : steps) {
            // The verb is the text before the first space and the argument is everything after it.
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString argument = step.section(QLatin1Char(' '), 1);
            if (verb == QLatin1String("click"))
                QVERIFY(ui.clickBook(argument));
            else if (verb == QLatin1String("type"))
                ui.typeChapter(argument);
            else if (verb == QLatin1String("key"))
                QTest::keyClick(
                    ui.window.Capitoletti, argument == QLatin1String("Up") ? Qt::Key_Up : Qt::Key_Down);
            else if (verb == QLatin1String("pick"))
                QVERIFY(ui.pickEntry(argument.toInt()));
            else if (verb == QLatin1String("delete"))
                QVERIFY(QFile::remove(folder.file(argument)));
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }

        // QTEST compares each value with the data column of that name in the current row.
        QTEST(ui.window.Memo2->displayedLines(), "reference");
        QTEST(ui.window.Italiano->displayedLines(), "scrambled");
        QTEST(ui.window.Capitoletti->text(), "chapter");
        QTEST(ui.window.GroupBox1->title(), "caption");
        QTEST(ui.errors, "errors");
    }

    void bookClickFillsContentsAndFocusesTyping()
    {
        WindowOverPair ui;
        QVERIFY(ui.isReady());
        // The chapter field stays disabled until a book is loaded.
        QVERIFY(!ui.window.Capitoletti->isEnabled());

        QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));

        QVERIFY(ui.errors.isEmpty());
        // The click fills the contents list from section [2] but selects no entry. It also enables
        // the field with a maximum of 4, moves the focus to typing and maximises the window.
        QCOMPARE(ui.contentsEntries(), kSection2);
        QCOMPARE(ui.window.Capitoli->currentIndex(), -1);
        QVERIFY(ui.window.Capitoletti->isEnabled());
        QCOMPARE(ui.window.Capitoletti->maximum(), 4);
        QCOMPARE(QApplication::focusWidget(), ui.window.Memo3);
        QVERIFY(ui.window.windowState() & Qt::WindowMaximized);
    }

    void bookClickInARestoredWindowMaximisesItAndFocusesTyping()
    {
        WindowOverPair ui;
        QVERIFY(ui.isReady());
        // The window is restored and shrunk first; QTRY waits because the state change goes
        // through the window system.
        ui.window.setWindowState(Qt::WindowNoState);
        ui.window.resize(700, 520);
        QTRY_VERIFY(!(ui.window.windowState() & Qt::WindowMaximized));

        QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));

        QTRY_VERIFY(ui.window.windowState() & Qt::WindowMaximized);
        // Schermo must follow the window to its full maximised size.
        QTRY_COMPARE(ui.window.Schermo->size(), ui.window.size());
        QCOMPARE(QApplication::focusWidget(), ui.window.Memo3);
    }

    void learnerResizeAfterAMaximiseWithoutSizeChangeTakesTheFocus()
    {
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), kBook, kCompanion));
        WindowUnderTest ui(folder.path());
        // The test waits until the window is maximised and Schermo fills it, then records that
        // geometry.
        QTRY_VERIFY(ui.window.isMaximized());
        QTRY_COMPARE(ui.window.Schermo->size(), ui.window.size());
        const QRect maximised = ui.window.geometry();
        // A restored window as large as the maximised one: the book click's
        // maximise then changes no size, and no resize follows it.
        ui.window.setWindowState(Qt::WindowNoState);
        ui.window.setGeometry(maximised);
        QTRY_COMPARE(ui.window.geometry(), maximised);
        QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));
        QVERIFY(ui.window.isMaximized());
        // Queued events run first, so the focus check also covers any event the maximise posted.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), ui.window.Memo3);

        ui.window.setWindowState(Qt::WindowNoState);
        // This resize comes from the learner, not from a maximise, and it must reach Schermo.
        ui.window.resize(900, 700);

        QTRY_COMPARE(ui.window.Schermo->size(), QSize(900, 700));
        // After the learner's resize, no widget keeps the focus.
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void chapterChangeEmptiesTypingAndCheckAndRebuildsContents()
    {
        WindowOverBook ui;
        QVERIFY(ui.isOpen());
        QTest::keyClicks(ui.window.Memo3, QStringLiteral("uno"));
        // Typing has filled the check pane, so its being empty below shows that the chapter change
        // happened.
        QVERIFY(!ui.window.RichEdit1->toPlainText().isEmpty());

        // Entry 1 is Primo capitolo (3), so the field moves to 3.
        QVERIFY(ui.pickEntry(1));

        QCOMPARE(ui.window.Capitoletti->text(), QStringLiteral("3"));
        QVERIFY(ui.window.Memo3->toPlainText().isEmpty());
        QVERIFY(ui.window.RichEdit1->toPlainText().isEmpty());
        // The contents list is rebuilt with the same entries and again has no selection.
        QCOMPARE(ui.contentsEntries(), kSection2);
        QCOMPARE(ui.window.Capitoli->currentIndex(), -1);
        QCOMPARE(QApplication::focusWidget(), ui.window.Memo3);
    }

    void entryOfTheShownChapterReloadsNothing()
    {
        WindowOverBook ui;
        QVERIFY(ui.isOpen());
        QVERIFY(ui.pickEntry(1));
        // The learner's own edit of the scrambled pane shows whether it is reloaded.
        ui.window.Italiano->appendLines({ QStringLiteral("aggiunta") });
        QTest::keyClicks(ui.window.Memo3, QStringLiteral("tre"));

        // Picking the entry of the chapter already shown keeps the scrambled pane with its added
        // line, yet still empties the typing and check panes.
        QVERIFY(ui.pickEntry(1));

        QVERIFY(ui.errors.isEmpty());
        QCOMPARE(ui.window.Italiano->displayedLines(), kScrambled3 + QStringList { "aggiunta" });
        QVERIFY(ui.window.Memo3->toPlainText().isEmpty());
        QVERIFY(ui.window.RichEdit1->toPlainText().isEmpty());
    }

    void downArrowAtTheLowestChapterFiresNothing()
    {
        WindowOverBook ui;
        QVERIFY(ui.isOpen());
        QTest::keyClicks(ui.window.Memo3, QStringLiteral("scritto"));

        // Chapter 1 is the lowest, so Down leaves both the field and the typing pane as they are.
        QTest::keyClick(ui.window.Capitoletti, Qt::Key_Down);

        // A chapter change would have emptied the typing pane.
        QCOMPARE(ui.window.Memo3->toPlainText(), QStringLiteral("scritto"));
    }

    void keyboardSelectionLoadsEachBookPassedOver()
    {
        BookFolder folder;
        // Both books are minimal and each section [1] has a single line, so the caption shows
        // which book is loaded.
        QVERIFY(folder.writePair(QStringLiteral("A"),
            crlfLines({ "A", "2", "[1]", "PRIMO", "----------", "[2]", "----------" }),
            crlfLines({ "[1]", "PRIMO", "----------", "[2]", "----------" })));
        QVERIFY(folder.writePair(QStringLiteral("B"),
            crlfLines({ "B", "2", "[1]", "SECONDO", "----------", "[2]", "----------" }),
            crlfLines({ "[1]", "SECONDO", "----------", "[2]", "----------" })));
        WindowUnderTest ui(folder.path());
        ui.window.CaricaSchemi->setFocus();

        // Down from no selection picks the first book, A, and loads it straight away.
        QTest::keyClick(ui.window.CaricaSchemi, Qt::Key_Down);
        QCOMPARE(ui.window.GroupBox1->title(), QStringLiteral(" PRIMO "));
        // The load moved the focus to the typing pane; the learner goes back.
        QTest::keyClick(ui.window.CaricaSchemi, Qt::Key_Down);
        QCOMPARE(ui.window.GroupBox1->title(), QStringLiteral(" SECONDO "));
        // Home jumps back to A and loads it again, so each book the selection passes over is
        // loaded, not only the last one.
        QTest::keyClick(ui.window.CaricaSchemi, Qt::Key_Home);
        QCOMPARE(ui.window.GroupBox1->title(), QStringLiteral(" PRIMO "));
        QVERIFY(ui.errors.isEmpty());
    }

    void titleSectionWithoutLinesKeepsTheCaption()
    {
        // This book's section [1] has no lines, so no title line exists to change the caption.
        WindowOverPair ui(QStringLiteral("Vuoto"),
            crlfLines({ "V", "2", "[1]", "----------", "[2]", "----------" }),
            crlfLines({ "[1]", "----------", "[2]", "----------" }));
        QVERIFY(ui.isReady());

        QVERIFY(ui.clickBook(QStringLiteral("Vuoto.txt")));

        QVERIFY(ui.errors.isEmpty());
        // No error is recorded, and the caption keeps its design text.
        QCOMPARE(ui.window.GroupBox1->title(), kDesignTitle);
    }
};

QTEST_MAIN(NavigationTest)
#include "test_navigation.moc"
