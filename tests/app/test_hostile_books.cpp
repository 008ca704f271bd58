// SPDX-License-Identifier: GPL-3.0-or-later
// Books as they come from old disks and odd folders: upper-case extensions,
// files that are not regular files, and the learner's stray mouse use.

#include "window_fixture.h"

#include "chapter_limit.h"

#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// These are the lines that section 1 of kBook must show in the reference pane.
const QStringList kSection1 { "Un titolo", "IL LIBRO DI PROVA" };
// These are the same lines as the scrambled pane must show them, with the word order of each line
// reversed.
const QStringList kScrambled1 { "titolo Un", "PROVA DI LIBRO IL" };

// One wheel notch over the widget's centre, delivered as the window system
// delivers it: to the control under the pointer, passed on while ignored.
void turnWheelOver(QWidget *widget)
{
    // childAt returns the deepest child at that point, such as the chapter field's inner line
    // edit. If there is no child there, the widget itself takes the event.
    QWidget *target = widget->childAt(widget->rect().center());
    if (!target)
        target = widget;
    // The centre is mapped into the target's own coordinates, so the global point stays the same
    // whichever widget receives the event.
    const QPointF position = target->mapFrom(widget, QPointF(widget->rect().center()));
    QWheelEvent event(position, target->mapToGlobal(position), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marking the event spontaneous makes Qt treat it as input from the window system rather than
    // as a call made by the program.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(target, &event);
}

// The book or companion with chapter 4, its last, holding these lines.
QByteArray withLastChapter(const QByteArray &file, const QByteArray &lines)
{
    // Everything up to the chapter-4 marker is kept, then the marker, the given lines, and a
    // dashed line ending the chapter. The file must contain "[4]\r\n".
    const QByteArray marker = "[4]\r\n";
    return file.left(file.indexOf(marker)) + marker + lines + "----------\r\n";
}

QByteArray shortLines(qsizetype count)
{
    // Returns count identical CRLF-ended lines; for example, 3 gives 36 bytes.
    return QByteArray("riga breve\r\n").repeated(count);
}

} // namespace

class HostileBooksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Book and companion extensions differ in case, and the pairing must still find the companion.
    void upperCaseExtensionLoads_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("companion");
        QTest::newRow("c.TXT with c.TX2") << QStringLiteral("c.TXT") << QStringLiteral("c.TX2");
        QTest::newRow("c.TXT with c.tx2") << QStringLiteral("c.TXT") << QStringLiteral("c.tx2");
        QTest::newRow("E.Txt with E.tX2") << QStringLiteral("E.Txt") << QStringLiteral("E.tX2");
    }

    // A load that succeeds raises no error and fills both panes with section 1.
    void upperCaseExtensionLoads()
    {
        QFETCH(QString, book);
        QFETCH(QString, companion);
        BookFolder folder;
        QVERIFY(folder.write(book, kBook));
        QVERIFY(folder.write(companion, kCompanion));
        WindowUnderTest ui(folder.path());

        QVERIFY(ui.clickBook(book));

        QCOMPARE(ui.errors, QStringList());
        QCOMPARE(ui.window.Memo2->displayedLines(), kSection1);
        QCOMPARE(ui.window.Italiano->displayedLines(), kScrambled1);
    }

    // Each fails at once with the error box; none may block the window.
    void notARegularFile_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("companionKind");
        QTest::addColumn<QString>("error");
        QTest::newRow("companion a FIFO") << QStringLiteral("f.txt") << QStringLiteral("fifo")
                                          << QStringLiteral("'f.tx2' is not a regular file");
        QTest::newRow("companion a link to a FIFO")
            << QStringLiteral("l.txt") << QStringLiteral("link to fifo")
            << QStringLiteral("'l.tx2' is not a regular file");
        QTest::newRow("companion a link to /dev/zero")
            << QStringLiteral("z.txt") << QStringLiteral("link to /dev/zero")
            << QStringLiteral("'z.tx2' is not a regular file");
        QTest::newRow("book a link to a FIFO")
            << QStringLiteral("lf.txt") << QStringLiteral("book link to fifo")
            << QStringLiteral("'lf.txt' is not a regular file");
        QTest::newRow("book a link to /dev/zero")
            << QStringLiteral("zero.txt") << QStringLiteral("book link to /dev/zero")
            << QStringLiteral("'zero.txt' is not a regular file");
    }

    // The companion name is the book name without its four-character ".txt", plus ".tx2"; for
    // example, "lf.txt" gives "lf.tx2".
    void notARegularFile()
    {
        QFETCH(QString, book);
        QFETCH(QString, companionKind);
        BookFolder folder;
        const QString companion = book.chopped(4) + QStringLiteral(".tx2");
        // One FIFO named "pipe" is created in every row and serves as the target of the links to a
        // FIFO.
        const QByteArray fifo = QFile::encodeName(folder.file(QStringLiteral("pipe")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        const QByteArray bookPath = QFile::encodeName(folder.file(book));
        const QByteArray companionPath = QFile::encodeName(folder.file(companion));
        // For the "book link" kinds the book is the symlink and the companion is a regular file.
        // For every other kind the book is regular and the companion is the special file.
        if (companionKind.startsWith(QLatin1String("book link"))) {
            const QByteArray target = companionKind.endsWith(QLatin1String("fifo")) ? fifo : "/dev/zero";
            QCOMPARE(::symlink(target.constData(), bookPath.constData()), 0);
            QVERIFY(folder.write(companion, kCompanion));
        } else {
            QVERIFY(folder.write(book, kBook));
            if (companionKind == QLatin1String("fifo"))
                QCOMPARE(::mkfifo(companionPath.constData(), 0600), 0);
            else
                QCOMPARE(
                    ::symlink(companionKind == QLatin1String("link to fifo") ? fifo.constData() : "/dev/zero",
                        companionPath.constData()),
                    0);
        }
        WindowUnderTest ui(folder.path());
        // A book that is not a file may be left out of the list; then
        // nothing can be chosen, and nothing can block either.
        if (ui.window.CaricaSchemi->findItems(book, Qt::MatchExactly).isEmpty())
            QSKIP("not listed");

        // Opening a FIFO for reading blocks until a writer appears. If the load opened one, the
        // test would hang here rather than fail.
        QVERIFY(ui.clickBook(book));

        // value(0) yields an empty string when no error was reported, so the comparison fails
        // instead of reading past the list. The size check then requires exactly one box.
        QTEST(ui.errors.value(0), "error");
        QCOMPARE(ui.errors.size(), 1);
    }

    // Beyond what the window lays out in a moment a chapter is refused
    // whole, naming its size; up to it, it is shown.
    void bigChapter_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("shownBlocks");
        // The expected messages write this limit with Italian grouping, as 100.000.
        const auto maxLines = qsizetype(book::kMaxChapterLines);
        const QString tooBig = QStringLiteral("Il capitolo 4 \u00e8 troppo grande per la finestra: ");
        // A chapter exactly at the limit raises no error, and each line becomes one block in both
        // panes.
        QTest::newRow("as many lines as the window shows")
            << shortLines(maxLines) << QString() << int(maxLines);
        QTest::newRow("one line more")
            << shortLines(maxLines + 1)
            << tooBig + QStringLiteral("ha 100.001 righe, e la finestra ne mostra al massimo 100.000.") << 0;
        QTest::newRow("200,000 lines")
            << shortLines(200000)
            << tooBig + QStringLiteral("ha 200.000 righe, e la finestra ne mostra al massimo 100.000.") << 0;
        // The row holds 20 × 1024 × 1024 bytes on one line, so the message reads "20,0 MB" with a
        // decimal comma, against 1,0 MB per line.
        QTest::newRow("a 20 MB line") << shortLines(3) + QByteArray(20 * 1024 * 1024, 'a') + "\r\n"
                                      << tooBig
                + QStringLiteral(
                    "ha una riga di 20,0 MB, e la finestra ne mostra al massimo 1,0 MB per riga.")
                                      << 0;
        // Each line is 1000 × 7 bytes plus CRLF, which is 7002 bytes. Times 1320 lines that is
        // 9,242,640 bytes, about 8.81 MiB, shown as "8,8 MB", which is over the 8,0 MB limit. The
        // row stays under both the line-count and line-length limits.
        QTest::newRow("9 MB of words")
            << QByteArray(QByteArray("parola ").repeated(1000) + "\r\n").repeated(1320)
            << tooBig + QStringLiteral("ha 8,8 MB di testo, e la finestra ne mostra al massimo 8,0 MB.") << 0;
        // Two lines of 65,536 letters give a run of 128 KB. The CRLF between them does not break
        // the run, so only the size of the run without a blank can cause the refusal.
        QTest::newRow("two 64 KB runs without a blank")
            << QByteArray(QByteArray(64 * 1024, 'a') + "\r\n").repeated(2)
            << tooBig
                + QStringLiteral("ha 128 KB di testo senza spazi, e la finestra ne mostra al massimo 64 KB.")
            << 0;
    }

    void bigChapter()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, error);
        QFETCH(int, shownBlocks);
        // The same lines go into the book and the companion, so both panes meet the same limit.
        WindowOverBook ui(QStringLiteral("4"), QStringLiteral("Prova"), withLastChapter(kBook, lines),
            withLastChapter(kCompanion, lines));
        QVERIFY(ui.isOpen());

        QCOMPARE(ui.errors, error.isEmpty() ? QStringList() : QStringList { error });
        // A QTextDocument always has at least one block, so an empty pane is counted as 0 to match
        // the refused rows.
        QCOMPARE(ui.window.Memo2->document()->isEmpty() ? 0 : ui.window.Memo2->document()->blockCount(),
            shownBlocks);
        QCOMPARE(ui.window.Italiano->document()->isEmpty() ? 0 : ui.window.Italiano->document()->blockCount(),
            shownBlocks);

        // The window goes on: the next chapter loads as ever.
        ui.typeChapter(QStringLiteral("3"));
        // These are the expected lines of chapter 3 of kBook, with the blank line kept. They show
        // the refusal left the window in working order.
        QCOMPARE(ui.window.Memo2->displayedLines(),
            QStringList({ QStringLiteral("uno due tre"), QString(), QStringLiteral("quattro cinque sei") }));
    }

    void otherButtonsLoadNothing_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }

    void otherButtonsLoadNothing()
    {
        QFETCH(int, button);
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), kBook, kCompanion));
        WindowUnderTest ui(folder.path());
        const auto *item = ui.window.CaricaSchemi->item(0);

        // The click goes to the viewport, where the list widget receives its mouse events, at the
        // centre of the first item.
        QTest::mouseClick(ui.window.CaricaSchemi->viewport(), Qt::MouseButton(button), {},
            ui.window.CaricaSchemi->visualItemRect(item).center());

        // With no selection, an empty reference pane and a disabled chapter field, nothing has
        // been loaded.
        QVERIFY(ui.window.CaricaSchemi->selectedItems().isEmpty());
        QVERIFY(ui.window.Memo2->toPlainText().isEmpty());
        QVERIFY(!ui.window.Capitoletti->isEnabled());
        QCOMPARE(ui.errors, QStringList());
    }

    void wheelOverTheChapterFieldKeepsTheTyping()
    {
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), kBook, kCompanion));
        WindowUnderTest ui(folder.path());
        QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));
        // The typed words are the state that a stray wheel turn over the chapter field must leave
        // alone.
        QTest::keyClicks(ui.window.Memo3, QStringLiteral("Un titolo"));

        // A notch upwards would step the chapter if the field took it. A reload or a focus change
        // would disturb Memo3, and the checks below rule out both.
        turnWheelOver(ui.window.Capitoletti);

        QCOMPARE(ui.window.Capitoletti->text(), QStringLiteral("1"));
        QCOMPARE(ui.window.Memo3->toPlainText(), QStringLiteral("Un titolo"));
        QCOMPARE(QApplication::focusWidget(), ui.window.Memo3);
    }
};

QTEST_MAIN(HostileBooksTest)
#include "test_hostile_books.moc"
