// SPDX-License-Identifier: GPL-3.0-or-later
// Books from the program's folder and from the user's own folder, with
// names in any bytes, as the learner picks them in the window.

#include "byte_named_files.h"
#include "window_fixture.h"

#include <cstdlib>

namespace {

// The test pair with another title line, to tell the copies apart.
bool writePairByName(ByteNamedFiles &files, const QByteArray &bookPath, const QByteArray &title)
{
    // Copies of the fixture texts. The book's title line and the companion's reversed line are
    // both replaced by the same title, so the displayed lines show which folder's pair opened.
    QByteArray book = kBook;
    QByteArray companion = kCompanion;
    book.replace("IL LIBRO DI PROVA", title);
    companion.replace("PROVA DI LIBRO IL", title);
    // The companion's name is the book's name with its last four bytes, ".txt", replaced: "a.txt"
    // becomes "a.tx2". If the book's write fails, the companion is not written.
    return files.write(bookPath, book) && files.write(bookPath.chopped(4) + ".tx2", companion);
}

} // namespace

class BookFoldersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Sets XDG_DATA_HOME to a temporary folder before the window is built. The list's user folder
    // must be its encoded path plus "/frasorio/libri", as bytes.
    void userFolderFromEnvironment()
    {
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QVERIFY(::setenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()).constData(), 1) == 0);

        TForm1 window;

        QCOMPARE(
            window.CaricaSchemi->userDirectory(), QFile::encodeName(dataHome.path()) + "/frasorio/libri");
    }

    // Each entry opens its own folder's pair, whatever bytes its name holds.
    void bookOpens_data()
    {
        // Rows give the name written in the program's folder, the name written in the user's
        // folder, the text clicked in the list, and the caption expected.
        QTest::addColumn<QByteArray>("programBook"); // empty for none
        QTest::addColumn<QByteArray>("userBook"); // empty for none
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("caption");
        // This name is not valid UTF-8 and is expected to show as "caffè.txt" through
        // Windows-1252. perche is valid UTF-8 and is expected to show as "perché.txt".
        const QByteArray caffe = "caff\xe8.txt";
        const QByteArray perche = "perch\xc3\xa9.txt";
        QTest::newRow("program's book") << QByteArray("a.txt") << QByteArray() << "a.txt"
                                        << " PROGRAMMA ";
        QTest::newRow("user's book") << QByteArray() << QByteArray("a.txt") << "a.txt"
                                     << " UTENTE ";
        QTest::newRow("same name in both: the user's")
            << QByteArray("a.txt") << QByteArray("a.txt") << "a.txt"
            << " UTENTE ";
        QTest::newRow("Windows-1252 name")
            << caffe << QByteArray() << QString::fromUtf8("caffè.txt") << " PROGRAMMA ";
        QTest::newRow("Windows-1252 name, user's")
            << QByteArray() << caffe << QString::fromUtf8("caffè.txt") << " UTENTE ";
        QTest::newRow("UTF-8 name with an accent")
            << perche << QByteArray() << QString::fromUtf8("perché.txt") << " PROGRAMMA ";
    }

    void bookOpens()
    {
        QFETCH(QByteArray, programBook);
        QFETCH(QByteArray, userBook);
        QFETCH(QString, shown);
        QFETCH(QString, caption);
        QTemporaryDir program;
        QTemporaryDir dataHome;
        QVERIFY(program.isValid() && dataHome.isValid());
        // The user's folder is created so that a user's book can be written into it. It stays a
        // byte path, like the book names.
        const QByteArray userFolder = QFile::encodeName(dataHome.path()) + "/frasorio/libri";
        QVERIFY(QDir().mkpath(QFile::decodeName(userFolder)));
        ByteNamedFiles files;
        if (!programBook.isEmpty())
            QVERIFY(
                writePairByName(files, QFile::encodeName(program.path()) + '/' + programBook, "PROGRAMMA"));
        if (!userBook.isEmpty())
            QVERIFY(writePairByName(files, userFolder + '/' + userBook, "UTENTE"));
        // Set before the window is built, so the list reads the temporary folder.
        QVERIFY(::setenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()).constData(), 1) == 0);
        WindowUnderTest ui(program.path());
        // Exactly one entry in every row, even when both folders hold "a.txt".
        QCOMPARE(ui.window.CaricaSchemi->count(), 1);

        QVERIFY(ui.clickBook(shown));

        QCOMPARE(ui.errors, QStringList());
        // The caption is the replaced title with a space on each side, which tells which folder's
        // copy opened. Memo2 and Italiano show that the book and its companion came from that same
        // folder.
        QCOMPARE(ui.window.GroupBox1->title(), caption);
        QCOMPARE(ui.window.Memo2->displayedLines(), (QStringList { "Un titolo", caption.trimmed() }));
        QCOMPARE(ui.window.Italiano->displayedLines(), (QStringList { "titolo Un", caption.trimmed() }));
    }

    // Puts back the value read when the test object was made. An unset variable comes back as
    // empty, which userBookFolder treats like unset.
    void cleanup() { qputenv("XDG_DATA_HOME", m_dataHome); }

private:
    // Read once at construction, before any test changes it.
    const QByteArray m_dataHome = qgetenv("XDG_DATA_HOME");
};

QTEST_MAIN(BookFoldersTest)
#include "test_book_folders.moc"
