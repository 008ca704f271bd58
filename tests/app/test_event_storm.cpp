// SPDX-License-Identifier: GPL-3.0-or-later
// The event storm: the real window over a folder of hostile books, driven by
// a seeded sequence of user actions. Nothing may crash or hang, every failure
// must reach the error box with a message, a normal book must still load and
// check after each error, and the folder must be left exactly as it was.
//
// FRASORIO_STORM_SEED=N replays a run; FRASORIO_STORM_ACTIONS=N sets its
// length.

#include "line_check.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTextBlock>
#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>

#include "font_size_spinner.h"
#include "image_button.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Per-action time limit. The watchdog ends the run at twelve times this, 60 s.
constexpr qint64 kSlowActionMs = 5000;
const QString kNormalBook = QStringLiteral("Normale.txt");
const QString kLargeBook = QStringLiteral("grande.txt");

// Joins the lines and also ends the last one, e.g. {"a", "b"} gives "a\r\nb\r\n".
QByteArray lines(const QByteArrayList &list, const QByteArray &end = "\r\n")
{
    return list.join(end) + end;
}

// About 50 MB in each file: 5,000 chapters of 10 KB.
void writeLargePair(const BookFolder &folder)
{
    // The header names 5000 chapters, and the index lists one entry every 500 chapters. Chapters 3
    // to 5000 each hold 100 lines of 98 'a's plus CRLF, i.e. 10,000 bytes, about 50 MB in all.
    const int chapters = 5000;
    QByteArray book
        = "Grande\r\n" + QByteArray::number(chapters) + "\r\n[1]\r\nGRANDE\r\n----------\r\n[2]\r\n";
    // i takes 3, 503, …, 4503: ten index entries.
    for (int i = 3; i <= chapters; i += 500)
        book += "Capitolo (" + QByteArray::number(i) + ")\r\n";
    book += "----------\r\n";
    const QByteArray line = QByteArray(98, 'a') + "\r\n";
    QByteArray chapter;
    for (int i = 0; i < 100; ++i)
        chapter += line;
    // Reserving up front avoids repeated reallocation. The 24 bytes per chapter cover a marker
    // such as "[5000]\r\n" (8) and the terminator line (12).
    book.reserve(book.size() + qsizetype(chapters) * (chapter.size() + 24));
    for (int i = 3; i <= chapters; ++i)
        book += "[" + QByteArray::number(i) + "]\r\n" + chapter + "----------\r\n";
    folder.write(kLargeBook, book);
    // The same bytes serve as both book and companion.
    folder.write(QStringLiteral("grande.tx2"), book);
}

// Every byte value, NUL included, in a chapter's lines.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

bool makeHostileFolder(const BookFolder &folder)
{
    // `ok` chains every step. Once one write fails, the short-circuit in the lambda skips all
    // later pairs.
    bool ok = folder.writePair(QStringLiteral("Normale"), kBook, kCompanion);
    auto pair = [&](const QString &name, const QByteArray &book, const QByteArray &companion = kCompanion) {
        ok = ok && folder.writePair(name, book, companion);
    };
    pair(QStringLiteral("senza compagno"), kBook, QByteArray());
    pair(QStringLiteral("vuoto"), QByteArray(""), QByteArray(""));
    pair(QStringLiteral("una riga"), "Solo una riga");
    pair(QStringLiteral("conteggio massimo"), withCountLine("2147483647"));
    pair(QStringLiteral("conteggio negativo"), withCountLine("-5"));
    pair(QStringLiteral("conteggio esadecimale"), withCountLine("$7FFFFFFF"));
    pair(QStringLiteral("conteggio 0x"), withCountLine("0x"));
    pair(QStringLiteral("conteggio testo"), withCountLine("quattro"));
    // 20 MB of 'x' with no line end at all.
    pair(QStringLiteral("senza a capo"), QByteArray(20 * 1024 * 1024, 'x'));
    // Chapters beyond what the window shows: 200,000 short lines, one 20 MB line.
    const QByteArray chapterStart = QByteArray(kBook).left(kBook.indexOf("[4]\r\n")) + "[4]\r\n";
    // Both files keep everything up to and including the "[4]" line, so the oversized content
    // becomes chapter 4 in each.
    const QByteArray companionStart = QByteArray(kCompanion).left(kCompanion.indexOf("[4]\r\n")) + "[4]\r\n";
    const QByteArray manyLines = QByteArray("riga\r\n").repeated(200000) + "----------\r\n";
    pair(QStringLiteral("capitolo lungo"), chapterStart + manyLines, companionStart + manyLines);
    const QByteArray longLine = QByteArray(20 * 1024 * 1024, 'x') + "\r\n----------\r\n";
    pair(QStringLiteral("riga lunga"), chapterStart + longLine, companionStart + longLine);
    // CR alone as the line end.
    pair(QStringLiteral("solo CR"), QByteArray(kBook).replace("\r\n", "\r"),
        QByteArray(kCompanion).replace("\r\n", "\r"));
    // everyByte contains CR and LF, so those lines split further. A run of three NULs follows.
    pair(QStringLiteral("ogni byte"),
        lines({ "Byte", "4", "[1]", everyByte(), "----------", "[2]", "Tutto (3)", "----------", "[3]",
            everyByte(), QByteArray("\0\0\0", 3), "----------" }),
        lines({ "[1]", everyByte(), "----------", "[2]", "(3) Tutto", "----------", "[3]", everyByte(),
            "----------" }));
    pair(QStringLiteral("marcatori strani"),
        QByteArray(kBook).replace("[1]", "[ 1]").replace("[3]", "[03]").replace("[4]", "[4] "),
        QByteArray(kCompanion).replace("[3]", "[ 3]"));
    pair(QStringLiteral("senza terminatori"), QByteArray(kBook).replace("----------", "---------"),
        QByteArray(kCompanion).replace("----------", ""));
    pair(QStringLiteral("indice rotto"),
        QByteArray(kBook)
            .replace("Titolo (1)", "Titolo (1")
            .replace("Primo capitolo (3)", "Primo (99999999999)")
            .replace("Secondo capitolo (4)", "()"));
    // Names with quotes, a leading '#' or '-', a '%', and UTF-8 accented letters.
    for (const char *name : { "con spazi e \"virgolette\" e 'apici'", "#cancelletto", "100%", "-meno",
             "perch\xc3\xa9 cos\xc3\xac" })
        pair(QString::fromUtf8(name), kBook);
    // Extensions in upper and mixed case. The "pari" names differ only in case, and PARI.txt holds
    // a different count.
    ok = ok && folder.write(QStringLiteral("MAIUSCOLO.TXT"), kBook)
        && folder.write(QStringLiteral("MAIUSCOLO.TX2"), kCompanion);
    ok = ok && folder.write(QStringLiteral("misto.TXT"), kBook)
        && folder.write(QStringLiteral("misto.tx2"), kCompanion);
    ok = ok && folder.write(QStringLiteral("pari.txt"), kBook)
        && folder.write(QStringLiteral("PARI.txt"), withCountLine("1"))
        && folder.write(QStringLiteral("pari.tx2"), kCompanion);

    // Raw byte paths, so a name that is not valid UTF-8 can be made with fopen without going
    // through QString.
    const QByteArray dir = QFile::encodeName(folder.path()) + '/';
    {
        // A name in Windows-1252 bytes, not valid UTF-8.
        const QByteArray path = dir + "caff\xe8.txt";
        FILE *file = std::fopen(path.constData(), "wb");
        ok = ok && file
            && std::fwrite(kBook.constData(), 1, size_t(kBook.size()), file) == size_t(kBook.size());
        if (file)
            std::fclose(file);
    }
    // Special entries: a FIFO (opening it for reading waits for a writer), a link to it, and a
    // book whose companion is a FIFO. Also links to /dev/zero, which never ends, a link to a
    // missing file, and a directory named like a book.
    ok = ok && ::mkfifo((dir + "fifo.txt").constData(), 0600) == 0;
    ok = ok && ::symlink((dir + "fifo.txt").constData(), (dir + "link a fifo.txt").constData()) == 0;
    ok = ok && folder.write(QStringLiteral("compagno fifo.txt"), kBook);
    ok = ok && ::mkfifo((dir + "compagno fifo.tx2").constData(), 0600) == 0;
    ok = ok && ::symlink("/dev/zero", (dir + "zero.txt").constData()) == 0;
    ok = ok && folder.write(QStringLiteral("compagno zero.txt"), kBook);
    ok = ok && ::symlink("/dev/zero", (dir + "compagno zero.tx2").constData()) == 0;
    ok = ok && ::symlink((dir + "manca.txt").constData(), (dir + "rotto.txt").constData()) == 0;
    ok = ok && QDir(folder.path()).mkdir(QStringLiteral("x.txt"));
    // Mode 0 makes chiuso.txt unreadable; the scope guard in storm restores it.
    ok = ok && folder.writePair(QStringLiteral("chiuso"), kBook, kCompanion)
        && ::chmod((dir + "chiuso.txt").constData(), 0) == 0;
    // Written here, but its .txt is removed only after the window is open.
    ok = ok && folder.writePair(QStringLiteral("sparito"), kBook, kCompanion);
    writeLargePair(folder);
    return ok;
}

// What the folder holds, read without opening anything but regular files:
// each name (as bytes) with its kind, size, modification time and, for
// regular files, a hash of the bytes.
QMap<QByteArray, QByteArray> snapshot(const QString &path)
{
    // Keyed by raw name bytes; QMap keeps them sorted, so two snapshots compare directly with ==.
    QMap<QByteArray, QByteArray> entries;
    const QByteArray dirPath = QFile::encodeName(path);
    DIR *dir = ::opendir(dirPath.constData());
    if (!dir)
        return entries;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray full = dirPath + '/' + name;
        struct stat status;
        // lstat records links themselves instead of following them to /dev/zero or a FIFO. An
        // entry it cannot stat is left out.
        if (::lstat(full.constData(), &status) != 0)
            continue;
        // Mode in octal, size, and modification time to the nanosecond, so any write, touch or
        // chmod changes the record.
        QByteArray record = QByteArray::number(status.st_mode, 8) + ' '
            + QByteArray::number(qint64(status.st_size)) + ' '
            + QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.'
            + QByteArray::number(qint64(status.st_mtim.tv_nsec));
        if (S_ISREG(status.st_mode)) {
            // Only regular files are opened, so a FIFO never blocks here. If fopen fails, the hash
            // of no bytes is recorded, the same way each time.
            FILE *in = std::fopen(full.constData(), "rb");
            QCryptographicHash hash(QCryptographicHash::Sha1);
            if (in) {
                char buffer[65536];
                size_t count;
                while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
                    hash.addData(QByteArrayView(buffer, qsizetype(count)));
                std::fclose(in);
            }
            record += ' ' + hash.result().toHex();
        } else if (S_ISLNK(status.st_mode)) {
            char target[4096];
            // readlink does not add a NUL and returns -1 on failure; the length is clamped to 0 so
            // the record stays well formed.
            const ssize_t length = ::readlink(full.constData(), target, sizeof target);
            record += ' ' + QByteArray(target, qsizetype(std::max<ssize_t>(length, 0)));
        }
        entries.insert(name, record);
    }
    ::closedir(dir);
    return entries;
}

void sendWheel(QWidget *widget, int angle)
{
    // The event goes to the child under the widget's centre, where a real wheel would land. Its
    // position is mapped into that child's coordinates.
    QWidget *target = widget->childAt(widget->rect().center());
    if (!target)
        target = widget;
    const QPointF position = target->mapFrom(widget, QPointF(widget->rect().center()));
    QWheelEvent event(position, target->mapToGlobal(position), QPoint(), QPoint(0, angle), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marked spontaneous so receivers handle it as they would a device event.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(target, &event);
}

// Ends the run, with the seed, when an action blocks far beyond the limit
// (the test's own check can only run once the action returns).
class Watchdog
{
public:
    // The thread starts in the initialiser list. m_thread is declared last, so the atomics it
    // reads are already built by then.
    explicit Watchdog(quint32 seed)
        : m_seed(seed)
        , m_thread([this] { watch(); })
    {
    }
    ~Watchdog()
    {
        // The thread sees the flag within one 200 ms sleep, so join returns quickly.
        m_stop = true;
        m_thread.join();
    }
    // started(0) restarts the clock under number 0 for the checks that follow an action.
    void started(int action) { m_action = action, m_start = now(); }

private:
    static qint64 now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void watch()
    {
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // With kSlowActionMs at 5000, this fires after 60 s without a new started call.
            if (m_start > 0 && now() - m_start > 12 * kSlowActionMs) {
                std::fprintf(stderr, "storm: action %d of seed %u hangs\n", m_action.load(), m_seed);
                // _Exit ends at once, with no destructors or atexit handlers, since the main
                // thread is stuck.
                std::_Exit(EXIT_FAILURE);
            }
        }
    }
    quint32 m_seed;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_action { 0 };
    std::atomic<qint64> m_start { 0 };
    std::thread m_thread;
};

quint32 stormSeed()
{
    bool ok = false;
    // An unset or non-numeric variable fails the conversion, and a fresh system seed is used.
    const quint32 seed = qEnvironmentVariable("FRASORIO_STORM_SEED").toUInt(&ok);
    return ok ? seed : QRandomGenerator::system()->generate();
}

int stormLength()
{
    bool ok = false;
    const int length = qEnvironmentVariableIntValue("FRASORIO_STORM_ACTIONS", &ok);
    // Default of 5000 actions.
    return ok ? length : 5000;
}

} // namespace

class EventStormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The C locale keeps number formatting and parsing the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void storm()
    {
        const quint32 seed = stormSeed();
        const int length = stormLength();
        qInfo("storm seed %u (replay with FRASORIO_STORM_SEED=%u)", seed, seed);
        QRandomGenerator random(seed);

        // The guard below is declared after this folder, so it is destroyed first on every exit, a
        // failed QVERIFY included. The mode is restored before the folder is deleted.
        BookFolder folder;
        // The unreadable book is made readable again so that the folder can go.
        const auto readable = qScopeGuard([&folder] {
            ::chmod(QFile::encodeName(folder.file(QStringLiteral("chiuso.txt"))).constData(), 0600);
        });
        QVERIFY(makeHostileFolder(folder));
        WindowUnderTest ui(folder.path());
        // Removed after the window has been built on the folder.
        QVERIFY(QFile::remove(folder.file(QStringLiteral("sparito.txt"))));
        // The baseline is taken after all setup, so only the storm's own effects can fail the
        // final comparison.
        const auto before = snapshot(folder.path());
        // Raw pointers to objects on this stack frame; act and its helpers use them only while
        // storm runs.
        m_ui = &ui;
        m_random = &random;

        Watchdog watchdog(seed);
        QElapsedTimer clock;
        qint64 slowest = 0;
        QString slowestAction;
        for (int i = 0; i < length; ++i) {
            // Errors at or beyond this index were raised by this action.
            const qsizetype errorsBefore = ui.errors.size();
            // Offscreen, a closed popup may leave no window active; the
            // learner's next click would activate the window again.
            if (!ui.window.isActiveWindow())
                QApplication::setActiveWindow(&ui.window);
            // The loop cannot time an action that never returns; the watchdog ends the run
            // instead.
            watchdog.started(i + 1);
            clock.start();
            const QString action = act();
            const qint64 elapsed = clock.elapsed();
            if (elapsed > slowest) {
                slowest = elapsed;
                slowestAction = action;
            }
            const QString where = QStringLiteral("seed %1, action %2: %3").arg(seed).arg(i + 1).arg(action);
            QVERIFY2(
                elapsed <= kSlowActionMs, qPrintable(where + QStringLiteral(" took %1 ms").arg(elapsed)));
            if (ui.errors.size() == errorsBefore)
                continue;
            for (qsizetype e = errorsBefore; e < ui.errors.size(); ++e)
                QVERIFY2(
                    !ui.errors[e].trimmed().isEmpty(), qPrintable(where + QStringLiteral(": empty message")));
            // After any error the normal book must still load, show and check. The report names
            // the action and the last error.
            const QString failure = normalBookStillWorks();
            QVERIFY2(failure.isEmpty(),
                qPrintable(
                    where + QStringLiteral(" then ") + ui.errors.last() + QStringLiteral(": ") + failure));
            // The recovery check ran under this action's clock; restarting under 0 covers the next
            // steps.
            watchdog.started(0);
        }
        watchdog.started(0);
        qInfo("storm: %d actions, %lld errors, slowest action %lld ms (%s)", length, qint64(ui.errors.size()),
            slowest, qPrintable(slowestAction));

        // Every entry must match: name, kind, mode, size, modification time, and the hash or link
        // target.
        QCOMPARE(snapshot(folder.path()), before);
    }

private:
    // Clamped to at least 1, so a count of 0 gives index 0 rather than calling bounded with 0.
    int pick(int bound) { return int(m_random->bounded(quint32(std::max(bound, 1)))); }
    // Each list passed here is a non-empty literal.
    template <class T> const T &pickOf(const QList<T> &list) { return list[pick(int(list.size()))]; }

    QPoint rowCentre(int row)
    {
        BookList *list = m_ui->window.CaricaSchemi;
        // Scrolling first puts the row on screen, so its rectangle lies inside the viewport.
        list->scrollToItem(list->item(row));
        return list->visualItemRect(list->item(row)).center();
    }

    // One user action, chosen and done; returns what it was.
    QString act()
    {
        TForm1 &w = m_ui->window;
        // Bands out of 100: 18 book clicks, 3 other buttons, 7 list keys, 14 chapter typing, 6
        // chapter Up/Down, 8 contents, 16 typing in Memo3, 4 Italiano, 5 check box, 6 font size, 4
        // bold, 5 window size, and the last 4 the wheel.
        const int kind = pick(100);
        if (kind < 18) {
            BookList *list = w.CaricaSchemi;
            int row = pick(list->count());
            // The 50 MB book now and then only.
            if (list->item(row)->text() == kLargeBook && pick(20) != 0)
                row = list->row(list->findItems(kNormalBook, Qt::MatchExactly).first());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(row));
            return QStringLiteral("click ") + list->item(row)->text();
        }
        if (kind < 21) {
            const int row = pick(w.CaricaSchemi->count());
            const auto button = pick(2) ? Qt::RightButton : Qt::MiddleButton;
            QTest::mouseClick(w.CaricaSchemi->viewport(), button, {}, rowCentre(row));
            return QStringLiteral("other button on ") + w.CaricaSchemi->item(row)->text();
        }
        if (kind < 28) {
            const QList<int> keys { Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown,
                Qt::Key_PageUp, Qt::Key_C, Qt::Key_M, Qt::Key_N, Qt::Key_S };
            const int key = pickOf(keys);
            w.CaricaSchemi->setFocus();
            QTest::keyClick(w.CaricaSchemi, Qt::Key(key));
            return QStringLiteral("list key %1").arg(key, 0, 16);
        }
        if (kind < 42) {
            // Edge inputs: an empty string, signs alone, the 32-bit limits and beyond, a '$'
            // prefix, a decimal, leading zeros, and two random values 0–5999.
            const QStringList texts { "-", "+", "0", "1", "2", "3", "4", "5", "99999999999", "2147483647",
                "-2147483648", "-1", "$10", "", "1.5", "007", QString::number(pick(6000)),
                QString::number(pick(6000)) };
            const QString text = pickOf(texts);
            m_ui->typeChapter(text);
            return QStringLiteral("chapter \"") + text + QLatin1Char('"');
        }
        if (kind < 48) {
            const Qt::Key key = pick(2) ? Qt::Key_Up : Qt::Key_Down;
            w.Capitoletti->setFocus();
            QTest::keyClick(w.Capitoletti, key);
            return key == Qt::Key_Up ? QStringLiteral("chapter Up") : QStringLiteral("chapter Down");
        }
        if (kind < 56) {
            // When the contents list has entries, a third of these actions click one through the
            // popup.
            if (w.Capitoli->count() > 0 && pick(3) == 0) {
                const int row = pick(w.Capitoli->count());
                return pickContentsEntry(row);
            }
            const QList<int> keys { Qt::Key_Down, Qt::Key_Up, Qt::Key_Backspace, Qt::Key_End, Qt::Key_Home };
            const int key = pickOf(keys);
            w.Capitoli->setFocus();
            QTest::keyClick(w.Capitoli, Qt::Key(key));
            return QStringLiteral("contents key %1").arg(key, 0, 16);
        }
        if (kind < 72) {
            const QStringList words { "Un titolo", "uno due tre", "IL LIBRO", "perch\u00e9", "x", "\n", "\b",
                "quattro cinque sei" };
            const QString text = pickOf(words);
            w.Memo3->setFocus();
            // "\n" and "\b" are sent as Return and Backspace keys, not as text.
            if (text == QLatin1String("\n"))
                QTest::keyClick(w.Memo3, Qt::Key_Return);
            else if (text == QLatin1String("\b"))
                QTest::keyClick(w.Memo3, Qt::Key_Backspace);
            else
                typeText(w.Memo3, text);
            return QStringLiteral("type in Memo3 ") + text;
        }
        if (kind < 76) {
            w.Italiano->setFocus();
            QTest::keyClicks(w.Italiano, QStringLiteral("ab"));
            QTest::keyClick(w.Italiano, pick(2) ? Qt::Key_Backspace : Qt::Key_Return);
            return QStringLiteral("edit Italiano");
        }
        if (kind < 81) {
            QTest::mouseClick(w.CheckBox1, Qt::LeftButton);
            return QStringLiteral("check box");
        }
        if (kind < 87) {
            const QList<int> keys { Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown };
            const int key = pickOf(keys);
            w.GrandezzaCaratteri->setFocus();
            QTest::keyClick(w.GrandezzaCaratteri, Qt::Key(key));
            return QStringLiteral("font size key %1").arg(key, 0, 16);
        }
        if (kind < 91) {
            QTest::mouseClick(w.Grassetto, Qt::LeftButton);
            return QStringLiteral("bold");
        }
        if (kind < 96) {
            // One in three maximises. Otherwise the state is cleared first, so the resize applies,
            // at 400–1399 by 300–999.
            if (pick(3) == 0) {
                w.setWindowState(Qt::WindowMaximized);
                // Processing events here lets the layout run inside this action's timing.
                QCoreApplication::processEvents();
                return QStringLiteral("maximise");
            }
            const QSize size(400 + pick(1000), 300 + pick(700));
            w.setWindowState(Qt::WindowNoState);
            w.resize(size);
            QCoreApplication::processEvents();
            return QStringLiteral("resize %1 x %2").arg(size.width()).arg(size.height());
        }
        sendWheel(w.Capitoletti, pick(2) ? 120 : -120);
        return QStringLiteral("wheel over the chapter field");
    }

    // A mouse click on a row of the opened contents list.
    QString pickContentsEntry(int row)
    {
        ContentsList *list = m_ui->window.Capitoli;
        list->setFocus();
        list->showPopup();
        QAbstractItemView *view = list->view();
        // The popup must be on screen before the click. If it does not open, it is closed and the
        // action is reported instead of failing.
        if (!QTest::qWaitForWindowExposed(view->window(), 1000)) {
            list->hidePopup();
            return QStringLiteral("contents list did not open");
        }
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        return QStringLiteral("contents entry %1").arg(row);
    }

    // The normal book chosen, shown and checked; empty when all is well,
    // else what went wrong.
    QString normalBookStillWorks()
    {
        TForm1 &w = m_ui->window;
        // Errors beyond this count were caused by the recovery check itself.
        const qsizetype errors = m_ui->errors.size();
        BookList *list = w.CaricaSchemi;
        // first() relies on Normale.txt being listed, which makeHostileFolder writes first.
        const int row = list->row(list->findItems(kNormalBook, Qt::MatchExactly).first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(row));
        if (m_ui->errors.size() != errors)
            return QStringLiteral("loading it failed: ") + m_ui->errors.last();
        // After loading, Memo2 and Italiano must show exactly these two lines.
        if (w.Memo2->toPlainText() != QStringLiteral("Un titolo\nIL LIBRO DI PROVA")
            || w.Italiano->toPlainText() != QStringLiteral("titolo Un\nPROVA DI LIBRO IL"))
            return QStringLiteral("it shows ") + w.Memo2->toPlainText() + QStringLiteral(" / ")
                + w.Italiano->toPlainText();
        // Loading must leave the caret in Memo3, ready for typing.
        if (QApplication::focusWidget() != w.Memo3)
            return QStringLiteral("the typing pane has no focus");
        // Only the first line is typed, so the check's first block must be coloured as a match and
        // its last as a mismatch.
        typeText(w.Memo3, QStringLiteral("Un titolo"));
        const QTextDocument *check = w.RichEdit1->document();
        const QColor first = check->firstBlock().charFormat().foreground().color();
        const QColor last = check->lastBlock().charFormat().foreground().color();
        if (first != kMatchColour || last != kMismatchColour)
            return QStringLiteral("the check lists ") + w.RichEdit1->toPlainText();
        if (m_ui->errors.size() != errors)
            return QStringLiteral("checking it failed: ") + m_ui->errors.last();
        return {};
    }

    // Set only for the length of storm.
    WindowUnderTest *m_ui = nullptr;
    QRandomGenerator *m_random = nullptr;
};

QTEST_MAIN(EventStormTest)
#include "test_event_storm.moc"
