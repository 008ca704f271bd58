// SPDX-License-Identifier: GPL-3.0-or-later
// The book list: which files it shows and how the user chooses one.

#include "book_list.h"
#include "byte_named_files.h"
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
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

bool createFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// a.txt, B.txt and c.TXT are books; the rest are not.
bool fillBookFolder(const QTemporaryDir &folder)
{
    // The names cover a suffix matched without regard to case (c.TXT, B.txt), a name starting with
    // a dot, another extension, and ".txt" in the middle of a name; the test below expects only
    // a.txt, B.txt and c.TXT to be listed.
    for (const char *name : { "c.TXT", "notes.doc", "B.txt", ".h.txt", "a.txt", "a.txt.bak" }) {
        if (!createFile(folder.filePath(QLatin1String(name))))
            return false;
    }
    // A folder whose name ends in ".txt", so the list has to tell entries apart by their type and
    // not only by their name.
    return QDir(folder.path()).mkdir(QStringLiteral("x.txt"));
}

// Collects the shown text of every row in row order, so a whole listing can be compared in one
// QCOMPARE.
QStringList entriesOf(const BookList &list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names.append(list.item(i)->text());
    return names;
}

// Aims mouse clicks at the middle of a row, in viewport coordinates; the rectangle is only
// meaningful once the list has been laid out at a size.
QPoint entryCentre(const BookList &list, int row)
{
    return list.visualItemRect(list.item(row)).center();
}

// The path of a file in the folder, the name in its own bytes.
QByteArray pathIn(const QTemporaryDir &folder, const QByteArray &fileName)
{
    // The folder is encoded with QFile::encodeName and the name is appended as raw bytes, so
    // non-UTF-8 names stay exactly as they are on disk and compare byte for byte with
    // selectedPath().
    return QFile::encodeName(folder.path()) + '/' + fileName;
}

// Every entry's shown name and path.
QList<std::pair<QString, QByteArray>> shownEntries(BookList &list)
{
    QList<std::pair<QString, QByteArray>> entries;
    for (int i = 0; i < list.count(); ++i) {
        // Each row is made current in turn because selectedPath() reports only the current entry;
        // this leaves the last row selected.
        list.setCurrentRow(i);
        entries.append({ list.item(i)->text(), list.selectedPath() });
    }
    return entries;
}

} // namespace

class BookListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    // Filling the list from a folder shows the books only, selects nothing and emits no chosen
    // signal.
    void bookListShowsBooksOnly()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(fillBookFolder(folder));
        BookList list;
        QSignalSpy chosen(&list, &BookList::chosen);

        list.setDirectory(folder.path());

        // The order ignores case: by byte value 'B' (0x42) sorts before 'a' (0x61), so a
        // case-sensitive sort would put B.txt first.
        QCOMPARE(entriesOf(list),
            (QStringList { QStringLiteral("a.txt"), QStringLiteral("B.txt"), QStringLiteral("c.TXT") }));
        QVERIFY(list.selectedItems().isEmpty());
        QVERIFY(list.selectedPath().isEmpty());
        QCOMPARE(chosen.count(), 0);
        // directory() gives back the folder exactly as it was set.
        QCOMPARE(list.directory(), folder.path());
    }

    // Names in several encodings are listed, together with symlinks, a dangling link, a fifo and
    // folders; each shown name must map back to its path in the original bytes.
    void bookListNamesAsBytes()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray caffe = "caff\xe8.txt"; // Windows-1252, not UTF-8
        const QByteArray perche = "perch\xc3\xa9.TXT"; // UTF-8
        const QByteArray euro = "\x80uro.txt";
        ByteNamedFiles files;
        for (const QByteArray &name : { caffe, perche, euro, QByteArray("d\xe8.doc") })
            QVERIFY(files.write(pathIn(folder, name), "x"));
        // The link target is relative, so it resolves inside the same folder.
        QVERIFY(::symlink(caffe.constData(), pathIn(folder, "link.txt").constData()) == 0);
        QVERIFY(::symlink("missing.txt", pathIn(folder, "dangling.txt").constData()) == 0);
        // The fifo gets mode 0600, read and write for the owner only.
        QVERIFY(::mkfifo(pathIn(folder, "fifo.txt").constData(), 0600) == 0);
        QVERIFY(::symlink("fifo.txt", pathIn(folder, "fifolink.txt").constData()) == 0);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("dir.txt")));
        QVERIFY(::symlink("dir.txt", pathIn(folder, "dirlink.txt").constData()) == 0);
        BookList list;

        list.setDirectory(folder.path());

        QVERIFY(list.selectedItems().isEmpty());
        // The rows are ordered by their shown text, while each path keeps the bytes of the name on
        // disk; the dangling link, the fifo, the folder, its link and the .doc file do not appear.
        QCOMPARE(shownEntries(list),
            (QList<std::pair<QString, QByteArray>> {
                { QStringLiteral("caff\u00e8.txt"), pathIn(folder, caffe) },
                { QStringLiteral("fifolink.txt"), pathIn(folder, "fifolink.txt") },
                { QStringLiteral("link.txt"), pathIn(folder, "link.txt") },
                { QStringLiteral("perch\u00e9.TXT"), pathIn(folder, perche) },
                { QStringLiteral("\u20acuro.txt"), pathIn(folder, euro) },
            }));
    }

    // Each case runs twice, with the two folders set by separate calls or by one call; the suffix
    // added to the row name keeps the tags of the two passes distinct.
    void bookListUserFolder_data()
    {
        // Files as "folder/name" with their content; u for the user's folder,
        // p for the program's.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("userFolderExists");
        QTest::addColumn<QStringList>("expected"); // "name from folder"
        // The folders set one after the other, or both in one call.
        QTest::addColumn<bool>("atOnce");
        for (const bool atOnce : { false, true }) {
            const auto row = [atOnce](const char *name) -> QTestData & {
                return QTest::newRow((QByteArray(name) + (atOnce ? ", set at once" : "")).constData());
            };
            // Without a user folder, only the program's books are listed.
            row("user folder absent") << QStringList { "p/b.txt", "p/A.txt" } << false
                                      << QStringList { "A.txt p", "b.txt p" } << atOnce;
            row("user folder empty") << QStringList { "p/b.txt", "p/A.txt" } << true
                                     << QStringList { "A.txt p", "b.txt p" } << atOnce;
            row("both folders, one list")
                << QStringList { "p/b.txt", "p/D.txt", "u/a.txt", "u/C.TXT", "u/e.doc" } << true
                << QStringList { "a.txt u", "b.txt p", "C.TXT u", "D.txt p" } << atOnce;
            // When a name exists in both folders, it is listed once, with the user's path.
            row("a name in both: the user's file")
                << QStringList { "p/b.txt", "p/s.txt", "u/s.txt", "u/t.txt" } << true
                << QStringList { "b.txt p", "s.txt u", "t.txt u" } << atOnce;
            // Names that differ only in case are separate books, so both of them appear.
            row("names differing in case stay apart") << QStringList { "p/s.txt", "u/S.txt" } << true
                                                      << QStringList { "S.txt u", "s.txt p" } << atOnce;
            row("only the user's books") << QStringList { "u/b.txt", "u/a.txt" } << true
                                         << QStringList { "a.txt u", "b.txt u" } << atOnce;
        }
    }

    // Builds p and, when asked for, u under a temporary root, then checks each entry's name and
    // the folder its path points into.
    void bookListUserFolder()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, userFolderExists);
        QFETCH(QStringList, expected);
        QFETCH(bool, atOnce);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("p")));
        if (userFolderExists)
            QVERIFY(QDir(root.path()).mkdir(QStringLiteral("u")));
        // Creating a file under u fails when u was not made; that is why the row with an absent
        // user folder names p files only.
        for (const QString &file : files)
            QVERIFY(createFile(root.filePath(file)));
        BookList list;
        QSignalSpy chosen(&list, &BookList::chosen);

        // The user folder is passed as encoded bytes, while the program folder is passed as a
        // QString.
        const QByteArray userFolder = QFile::encodeName(root.filePath(QStringLiteral("u")));
        if (atOnce) {
            list.setDirectories(root.filePath(QStringLiteral("p")), userFolder);
        } else {
            // In the step-by-step case the user folder is set first, so filling happens when the
            // program folder arrives.
            list.setUserDirectory(userFolder);
            list.setDirectory(root.filePath(QStringLiteral("p")));
        }

        QVERIFY(list.selectedItems().isEmpty());
        QCOMPARE(chosen.count(), 0);
        QList<std::pair<QString, QByteArray>> expectedEntries;
        for (const QString &entry : expected) {
            // An entry such as "C.TXT u" splits into "C.TXT" and "u", which gives the expected
            // path root/u/C.TXT.
            const QStringList parts = entry.split(QLatin1Char(' '));
            expectedEntries.append(
                { parts[0], pathIn(root, (parts[1] + QLatin1Char('/') + parts[0]).toUtf8()) });
        }
        QCOMPARE(shownEntries(list), expectedEntries);
    }

    // Setting the same folder again refills the list, clears the earlier selection and emits
    // nothing.
    void bookListRefillFiresNothing()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(fillBookFolder(folder));
        BookList list;
        list.setDirectory(folder.path());
        // Row 1 is B.txt; selecting it gives the refill a selection to clear.
        list.setCurrentRow(1);
        QVERIFY(!list.selectedPath().isEmpty());
        QSignalSpy chosen(&list, &BookList::chosen);

        list.setDirectory(folder.path());

        QCOMPARE(list.count(), 3);
        QVERIFY(list.selectedItems().isEmpty());
        QCOMPARE(chosen.count(), 0);
    }

    void bookListMissingFolderListsNothing()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(fillBookFolder(folder));
        BookList list;
        list.setDirectory(folder.path());
        QSignalSpy chosen(&list, &BookList::chosen);

        // A folder that does not exist empties the list without choosing anything.
        list.setDirectory(folder.filePath(QStringLiteral("missing")));

        QCOMPARE(list.count(), 0);
        QVERIFY(list.selectedPath().isEmpty());
        QCOMPARE(chosen.count(), 0);
    }

    // Rows keep the height they are given; the file icon keeps the list's
    // usual size (no icon size set) where the row has room for it and
    // shrinks where it has not, instead of overlapping the next row.
    void bookListIconsFitTheirRows_data()
    {
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<QSize>("iconSize");
        // The style's usual icon side; the rows below show that the icon keeps it only while the
        // row is at least two pixels taller.
        const int usual = QApplication::style()->pixelMetric(QStyle::PM_ListViewIconSize);
        QTest::newRow("room for the usual icon") << usual + 2 << QSize();
        QTest::newRow("taller row") << 2 * usual << QSize();
        // One pixel short: a row of usual + 1 gives an icon of side usual - 1, which is the row
        // height minus 2; a two-pixel row likewise gives 1x1.
        QTest::newRow("one pixel short") << usual + 1 << QSize(usual - 1, usual - 1);
        QTest::newRow("half the height, as at twice the scale")
            << usual / 2 + 2 << QSize(usual / 2, usual / 2);
        QTest::newRow("row of two pixels") << 2 << QSize(1, 1);
    }

    void bookListIconsFitTheirRows()
    {
        QFETCH(int, rowHeight);
        QFETCH(QSize, iconSize);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(fillBookFolder(folder));
        BookList list;
        list.resize(200, 150);
        list.setDirectory(folder.path());

        list.setItemHeight(rowHeight);

        QCOMPARE(list.iconSize(), iconSize);
        QCOMPARE(list.visualItemRect(list.item(0)).height(), rowHeight);
        // The second row starts right under the first, so rows neither overlap nor leave a gap.
        QCOMPARE(list.visualItemRect(list.item(1)).top(), list.visualItemRect(list.item(0)).bottom() + 1);
    }

    // Every left click on an entry emits chosen and moves the selected path, even a click on the
    // entry already selected.
    void bookListClicks()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(fillBookFolder(folder));
        BookList list;
        list.resize(200, 150);
        list.setDirectory(folder.path());
        // The list is shown and activated before it is clicked.
        QVERIFY(showAndActivate(&list));
        QSignalSpy chosen(&list, &BookList::chosen);

        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entryCentre(list, 1));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(list.selectedPath(), pathIn(folder, "B.txt"));

        // The same entry again: chosen once more.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entryCentre(list, 1));
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(list.selectedPath(), pathIn(folder, "B.txt"));

        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entryCentre(list, 2));
        QCOMPARE(chosen.count(), 3);
        QCOMPARE(list.selectedPath(), pathIn(folder, "c.TXT"));
    }

    // Right and middle clicks, and a right double click, choose nothing.
    void bookListOtherButtonsChooseNothing_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("right click") << int(Qt::RightButton) << false;
        QTest::newRow("middle click") << int(Qt::MiddleButton) << false;
        QTest::newRow("right double click") << int(Qt::RightButton) << true;
    }

    void bookListOtherButtonsChooseNothing()
    {
        QFETCH(int, button);
        QFETCH(bool, doubleClick);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(fillBookFolder(folder));
        BookList list;
        list.resize(200, 150);
        list.setDirectory(folder.path());
        QVERIFY(showAndActivate(&list));
        // A left click on a.txt first, so there is a choice for the other buttons to leave alone.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entryCentre(list, 0));
        QSignalSpy chosen(&list, &BookList::chosen);

        // Row 2 and then row 0, so a wrong choice would show either as a different path or as
        // extra signals.
        for (const int row : { 2, 0 }) {
            if (doubleClick)
                QTest::mouseDClick(
                    list.viewport(), Qt::MouseButton(button), Qt::NoModifier, entryCentre(list, row));
            else
                QTest::mouseClick(
                    list.viewport(), Qt::MouseButton(button), Qt::NoModifier, entryCentre(list, row));
        }

        QCOMPARE(chosen.count(), 0);
        QCOMPARE(list.selectedPath(), folder.path() + QStringLiteral("/a.txt"));
        // The next key moves on from the chosen book, not from the clicked one.
        QCOMPARE(list.currentRow(), 0);
    }

    // Clicks that Qt could treat as deselecting must leave the one chosen entry selected.
    void bookListKeepsSelection_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("belowEntries");
        QTest::newRow("Ctrl-click on the selected entry") << int(Qt::ControlModifier) << false;
        QTest::newRow("click below the entries") << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl-click below the entries") << int(Qt::ControlModifier) << true;
    }

    void bookListKeepsSelection()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, belowEntries);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(fillBookFolder(folder));
        BookList list;
        list.resize(200, 150);
        list.setDirectory(folder.path());
        QVERIFY(showAndActivate(&list));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entryCentre(list, 0));
        QCOMPARE(list.selectedPath(), pathIn(folder, "a.txt"));

        // Five pixels above the bottom of a 150-pixel list of three rows; the check that follows
        // makes sure the point really hits no row.
        const QPoint where = belowEntries ? QPoint(20, list.viewport()->height() - 5) : entryCentre(list, 0);
        QVERIFY(!belowEntries || !list.indexAt(where).isValid());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), where);

        QCOMPARE(list.selectedItems().size(), 1);
        QCOMPARE(list.selectedPath(), pathIn(folder, "a.txt"));
    }

    // A start of -1 means no row is current; row 0 is a.txt, row 1 B.txt, row 2 c.TXT.
    void bookListKeys_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("Down with none chosen") << -1 << int(Qt::Key_Down) << 0;
        QTest::newRow("Down") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("Up") << 2 << int(Qt::Key_Up) << 1;
        QTest::newRow("Home") << 2 << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << 0 << int(Qt::Key_End) << 2;
        QTest::newRow("Up with none chosen") << -1 << int(Qt::Key_Up) << 0;
        QTest::newRow("Home with none chosen") << -1 << int(Qt::Key_Home) << 0;
        QTest::newRow("End with none chosen") << -1 << int(Qt::Key_End) << 2;
        // Type-ahead ignores case: "b" reaches B.txt at row 1.
        QTest::newRow("type-ahead c") << -1 << int(Qt::Key_C) << 2;
        QTest::newRow("type-ahead b") << 0 << int(Qt::Key_B) << 1;
    }

    void bookListKeys()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(fillBookFolder(folder));
        BookList list;
        list.resize(200, 150);
        list.setDirectory(folder.path());
        if (start >= 0)
            list.setCurrentRow(start);
        QVERIFY(showAndActivate(&list));
        list.setFocus();
        QTRY_VERIFY(list.hasFocus());
        QSignalSpy chosen(&list, &BookList::chosen);

        // Letters are sent as characters, so the key carries text for type-ahead; Key_C, for
        // example, becomes 'a' + 2 = 'c'.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            QTest::keyClick(&list, char('a' + (key - Qt::Key_A)));
        else
            QTest::keyClick(&list, Qt::Key(key));

        QCOMPARE(list.selectedItems().size(), 1);
        QCOMPARE(list.row(list.selectedItems().first()), expected);
        // Each movement key or typed letter chooses exactly once.
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(list.selectedPath(), pathIn(folder, list.item(expected)->text().toUtf8()));
    }
};

QTEST_MAIN(BookListTest)
#include "test_book_list.moc"
