// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_fixture.h"

#include "pair_properties.h"
#include "words.h"

#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

using namespace tool_fixture;

// Tests the "check" command of the book tool and two helpers it relies on, word splitting at
// blanks and comparing the words of two lines. Most slots write a book and its companion into a
// temporary BookPairFolder, run the command through runCommand, and compare the findings, the
// closing summary line and the exit status. The tool prints each file with its folder in front, so
// expected lines are written without the folder and inFolder adds it. Pairs the check accepts are
// also passed to pairproperties::brokenPromise, which must return an empty string for them.
class TestCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsBrokenPair_data();
    void reportsBrokenPair();
    void acceptsPair_data();
    void acceptsPair();
    void findsCompanionWithoutRegardToCase_data();
    void findsCompanionWithoutRegardToCase();
    void checksFolderBooksInNameOrder();
    void reportsListedBookItCannotRead();
    void warnsAboutFolderWithoutBooks();
    void reportsPathThatIsNoBook_data();
    void reportsPathThatIsNoBook();
    void splitsWordsAtBlanks_data();
    void splitsWordsAtBlanks();
    void matchesLineWords_data();
    void matchesLineWords();
};

namespace {

// Chooses what checkPair puts at libro.tx2, so that a data row can drive the tool's handling of a
// missing or non-regular companion.
enum class Companion
{
    File,
    // Nothing is written; the companion bytes of the row are ignored.
    Missing,
    // A folder under the companion's name, reported as not a regular file.
    Folder
};

// Writes libro.txt and its companion, runs "check" on the book file.
ToolRun checkPair(const BookPairFolder &dir, const QByteArray &book, const QByteArray &companion,
    Companion kind = Companion::File)
{
    // Returning a default ToolRun on a failed write leaves its output list empty, so the caller's
    // checks fail instead of checking a half-built pair.
    if (!dir.write("libro.txt", book))
        return {};
    if (kind == Companion::File && !dir.write("libro.tx2", companion))
        return {};
    if (kind == Companion::Folder && !dir.makeFolder("libro.tx2"))
        return {};
    // Only the book path is given; the tool has to find libro.tx2 on its own.
    return runCommand({ "check", dir.filePath("libro.txt") });
}

// The expected lines name the files "libro.txt" and "libro.tx2"; the tool
// prints them with the folder in front.
QByteArrayList inFolder(const BookPairFolder &dir, const QByteArrayList &lines)
{
    QByteArrayList result;
    // Example: with the folder /tmp/x, "libro.txt:2: error: ..." becomes "/tmp/x/libro.txt:2:
    // error: ...".
    for (const QByteArray &line : lines)
        result.append(QFile::encodeName(dir.path()) + "/" + line);
    return result;
}

} // namespace

// Each row is kBook or kCompanion altered with replacedIn, plus the findings expected without the
// folder prefix and without the summary line. Most rows expect a single finding and go through the
// row helper; the last two rows expect two findings and build their list directly.
void TestCheck::reportsBrokenPair_data()
{
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<QByteArray>("companion");
    QTest::addColumn<Companion>("kind");
    QTest::addColumn<QByteArrayList>("expected");

    // Defaults the companion kind to File and wraps the single expected line in a list.
    auto row = [](const char *name, const QByteArray &book, const QByteArray &companion,
                   const QByteArray &line, Companion kind = Companion::File) {
        QTest::newRow(name) << book << companion << kind << QByteArrayList { line };
    };

    row("count line not an integer", replacedIn(kBook, "\n3\n", "\ntre\n"), kCompanion,
        "libro.txt:2: error: count line: 'tre' is not a valid integer value");
    row("count line missing", "Libro di prova\n", kCompanion,
        "libro.txt:2: error: count line: '' is not a valid integer value");
    row("count line zero", replacedIn(kBook, "\n3\n", "\n0\n"), kCompanion,
        "libro.txt:2: error: count line: '0' is below 1; it must be the highest section number");
    row("count line negative", replacedIn(kBook, "\n3\n", "\n-2\n"), kCompanion,
        "libro.txt:2: error: count line: '-2' is below 1; it must be the highest section number");
    // Renumbering marker [2] as [7] leaves [2] absent, and the finding is placed at the count line
    // of the book.
    row("section missing from the book", replacedIn(kBook, "[2]\n", "[7]\n"), kCompanion,
        "libro.txt:2: error: section [2] not found; the count line asks for sections [1] to [3]");
    // With a count of 6 and only [1] to [3] present, one finding covers the whole range [4] to [6]
    // rather than one per section.
    row("count line past the last section", replacedIn(kBook, "\n3\n", "\n6\n"), kCompanion,
        "libro.txt:2: error: sections [4] to [6] not found; the count line asks for sections [1] to [6]");
    // In the companion a lost section is reported at a line of libro.tx2 and without the requested
    // range.
    row("section missing from the companion", kBook, replacedIn(kCompanion, "[3]\n", "[9]\n"),
        "libro.tx2:16: error: section [3] not found");
    row("book section without terminator", kBook.chopped(11), kCompanion,
        "libro.txt:13: error: section [3]: no terminator line (ten hyphens) before the end of the file");
    row("companion section without terminator", kBook, kCompanion.chopped(11),
        "libro.tx2:13: error: section [3]: no terminator line (ten hyphens) before the end of the file");
    // The Missing and Folder rows carry an empty companion, which checkPair never writes; their
    // findings have no line number.
    row("companion file missing", kBook, {}, "libro.tx2: error: companion file not found",
        Companion::Missing);
    row("companion path is a folder", kBook, {}, "libro.tx2: error: companion file is not a regular file",
        Companion::Folder);
    // Removing the scrambled line leaves 1 content line against the book's 2, an error; the row
    // below adds one instead, which is only a warning.
    row("companion section with fewer lines", kBook, replacedIn(kCompanion, "dorme gatto il\n", ""),
        "libro.tx2:13: error: section [3]: 1 content line, but the book has 2");
    row("companion section with more lines", kBook,
        replacedIn(kCompanion, "dorme gatto il\n", "dorme gatto il\nin avanzo\n"),
        "libro.tx2:13: warning: section [3]: 3 content lines, but the book has 2; the extra lines have no "
        "reference line");
    // Words are compared as a collection: the changed word shows up once as missing and once as
    // extra.
    row("companion word changed", kBook, replacedIn(kCompanion, "dorme gatto il", "dorme gatta il"),
        "libro.tx2:15: error: section [3]: not the same words as line 15 of the book: "
        "missing 'gatto'; extra 'gatta'");
    // The book gains a second "il" while the companion keeps one, so repeats are counted, not just
    // presence.
    row("companion drops a repeated word", replacedIn(kBook, "il gatto dorme", "il gatto il dorme"),
        kCompanion,
        "libro.tx2:15: error: section [3]: not the same words as line 15 of the book: missing 'il'");
    // Two joined words count as two missing words and one extra word, listed with commas.
    row("companion joins two words", kBook, replacedIn(kCompanion, "dorme gatto il", "dorme gattoil"),
        "libro.tx2:15: error: section [3]: not the same words as line 15 of the book: "
        "missing 'gatto', 'il'; extra 'gattoil'");
    row("companion line not scrambled", kBook, replacedIn(kCompanion, "dorme gatto il", "il gatto dorme"),
        "libro.tx2:15: warning: section [3]: the words keep the order of line 15 of the book; "
        "the line is not scrambled");
    // Leading blanks, a tab and a double space do not make a line scrambled; only the order of the
    // words counts.
    row("companion line only respaced", kBook, replacedIn(kCompanion, "dorme gatto il", " il\tgatto  dorme"),
        "libro.tx2:15: warning: section [3]: the words keep the order of line 15 of the book; "
        "the line is not scrambled");
    row("contents entry without a number", replacedIn(kBook, "Capitolo (3)", "Capitolo (tre)"),
        replacedIn(kCompanion, "(3) Capitolo", "(tre) Capitolo"),
        "libro.txt:10: error: section [2]: contents entry 'Capitolo (tre)' has no section number in "
        "parentheses");
    row("contents entry without parentheses", replacedIn(kBook, "Capitolo (3)", "Capitolo 3"),
        replacedIn(kCompanion, "(3) Capitolo", "3 Capitolo"),
        "libro.txt:10: error: section [2]: contents entry 'Capitolo 3' has no section number in parentheses");
    // 99999999999 is larger than 4294967295, the largest 32-bit unsigned value.
    row("contents entry beyond 32 bits", replacedIn(kBook, "Capitolo (3)", "Capitolo (99999999999)"),
        replacedIn(kCompanion, "(3) Capitolo", "(99999999999) Capitolo"),
        "libro.txt:10: error: section [2]: contents entry 'Capitolo (99999999999)' names a section number "
        "out "
        "of range");
    // "a" plus 5000 copies of " b" is 1 + 10000 = 10001 characters, one over the limit. The
    // companion holds the same words reversed, so the word check passes and the expected list
    // names only the book's line.
    const QByteArray longLine = "a" + QByteArray(" b").repeated(5000);
    row("line longer than 10000 characters", replacedIn(kBook, "il gatto dorme", longLine),
        replacedIn(kCompanion, "dorme gatto il", QByteArray("b ").repeated(5000) + "a"),
        "libro.txt:15: warning: line of 10001 characters, longer than 10000; split it into shorter lines");
    // Entries 4 and 0 both fall outside [1] to [3], which the count of 3 allows.
    row("contents entry past the count", replacedIn(kBook, "Capitolo (3)", "Capitolo (4)"),
        replacedIn(kCompanion, "(3) Capitolo", "(4) Capitolo"),
        "libro.txt:10: error: section [2]: contents entry 'Capitolo (4)' names section [4], outside [1] to "
        "[3]");
    row("contents entry naming section 0", replacedIn(kBook, "Capitolo (3)", "Capitolo (0)"),
        replacedIn(kCompanion, "(3) Capitolo", "(0) Capitolo"),
        "libro.txt:10: error: section [2]: contents entry 'Capitolo (0)' names section [0], outside [1] to "
        "[3]");
    // The three bytes are the UTF-8 byte-order mark; the finding is only a warning, so the status
    // is 0.
    row("byte-order mark", "\xEF\xBB\xBF" + kBook, kCompanion,
        "libro.txt:1: warning: the file starts with a byte-order mark; books are read as Windows-1252");
    // Both files lose the terminator, as a scrambled copy of the book would.
    row("terminator missing before the next marker", replacedIn(kBook, "Titolo\n----------\n", "Titolo\n"),
        replacedIn(kCompanion, "Titolo\n----------\n", "Titolo\n"),
        "libro.txt:6: warning: section [1]: this line is the marker [2] inside section [1]; "
        "is the terminator of section [1] missing?");

    // Sections beyond what the window shows, the same lines added to both files.
    const auto grown = [](const QByteArray &lines) {
        return std::pair { replacedIn(kBook, "il gatto dorme\n", "il gatto dorme\n" + lines),
            replacedIn(kCompanion, "dorme gatto il\n", "dorme gatto il\n" + lines) };
    };
    // Section [3] has 2 content lines; 2 + 99999 = 100001, one over the 100000 limit.
    const auto tooMany = grown(QByteArray("x\n").repeated(99999));
    row("section of more lines than the window shows", tooMany.first, tooMany.second,
        "libro.txt:13: warning: section [3]: 100001 lines, more than the 100000 the window shows; the window "
        "refuses this section");
    // 1000 lines of 9000 characters each already pass 8388608 characters.
    const auto tooBig = grown((QByteArray("ab ").repeated(3000) + "\n").repeated(1000));
    row("section of more characters than the window shows", tooBig.first, tooBig.second,
        "libro.txt:13: warning: section [3]: 9000029 characters, more than the 8388608 the window shows; the "
        "window refuses this section");
    // 60 lines of 1100 unbroken bytes give 60 × 1100 = 66000 characters in runs over 1024, above
    // 65536.
    const auto unbroken = grown((QByteArray(1100, 'z') + "\n").repeated(60));
    row("section of too much text without blanks", unbroken.first, unbroken.second,
        "libro.txt:13: warning: section [3]: 66000 characters in runs of over 1024 without a blank, more "
        "than "
        "the 65536 the window shows; the window refuses this section");
    const auto hugeLine = grown(QByteArray(1048577, 'z') + "\n");
    QTest::newRow("line longer than the window shows")
        << hugeLine.first << hugeLine.second << Companion::File
        << QByteArrayList {
               "libro.txt:16: warning: line of 1048577 characters, longer than 10000; split it into shorter "
               "lines",
               "libro.txt:16: warning: section [3]: a line of 1048577 characters, more than the 1048576 the "
               "window shows; the window refuses this section",
           };

    QTest::newRow("UTF-8 text") << replacedIn(kBook, "\xe8", "\xc3\xa8")
                                << replacedIn(kCompanion, "\xe8", "\xc3\xa8") << Companion::File
                                << QByteArrayList {
                                       "libro.txt:14: warning: the file looks like UTF-8; books are read as "
                                       "Windows-1252, so accented letters would show wrongly",
                                       "libro.tx2:14: warning: the file looks like UTF-8; books are read as "
                                       "Windows-1252, so accented letters would show wrongly",
                                   };
}

// The first expected line sets the outcome: an error row expects status 1 and "1 error, 0
// warnings". A warning row expects status 0 and one warning per expected line, e.g. two lines give
// "0 errors, 2 warnings".
void TestCheck::reportsBrokenPair()
{
    QFETCH(QByteArray, book);
    QFETCH(QByteArray, companion);
    QFETCH(Companion, kind);
    QFETCH(QByteArrayList, expected);
    BookPairFolder dir;
    QVERIFY(dir.isValid());

    const ToolRun run = checkPair(dir, book, companion, kind);

    const bool isError = expected.first().contains(": error: ");
    QCOMPARE(run.status, isError ? 1 : 0);
    QByteArrayList findings = run.out;
    // Guards takeLast, which must not run on an empty list, e.g. after a failed write in
    // checkPair.
    QVERIFY(!findings.isEmpty());
    // The summary is always the last output line; taking it off leaves only the findings to
    // compare.
    const QByteArray summary = findings.takeLast();
    QCOMPARE(findings, inFolder(dir, expected));
    const QByteArray counts = isError ? "1 error, 0 warnings"
                                      : "0 errors, " + QByteArray::number(expected.size())
            + (expected.size() == 1 ? " warning" : " warnings");
    QCOMPARE(summary, "1 book checked: " + counts);
    QVERIFY(run.err.isEmpty());
}

// Pairs the check must accept without a single finding or warning.
void TestCheck::acceptsPair_data()
{
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<QByteArray>("companion");

    QTest::newRow("sample pair") << kBook << kCompanion;
    // Only the companion uses CR LF, so the two files may differ in line ends.
    QTest::newRow("line ends differ between the files") << kBook << replacedIn(kCompanion, "\n", "\r\n");
    QTest::newRow("one word left in place")
        << replacedIn(kBook, "il gatto dorme", "dorme") << replacedIn(kCompanion, "dorme gatto il", "dorme");
    QTest::newRow("repeats of one word left in place") << replacedIn(
        kBook, "il gatto dorme", "ah ah ah") << replacedIn(kCompanion, "dorme gatto il", "ah ah ah");
    // A leading '$' makes the count line hexadecimal; "$3" still asks for sections [1] to [3].
    QTest::newRow("count line in hexadecimal") << replacedIn(kBook, "\n3\n", "\n$3\n") << kCompanion;
    // A second section [3] after the pair does not replace the first one.
    QTest::newRow("later repeat of a marker ignored") << kBook + "[3]\nun capitolo in avanzo\n----------\n"
                                                      << kCompanion;
    // "aa" plus 4999 copies of " b" is 2 + 9998 = 10000 characters, exactly at the limit, so no
    // warning.
    QTest::newRow("line of 10000 characters")
        << replacedIn(kBook, "il gatto dorme", "aa" + QByteArray(" b").repeated(4999))
        << replacedIn(kCompanion, "dorme gatto il", QByteArray("b ").repeated(4999) + "aa");
    // Section [4] lies past the count of 3 and is not checked, even without a terminator.
    QTest::newRow("section after the count ignored") << kBook + "[4]\nin avanzo\n" << kCompanion;
    // chopped(1) removes only the final line feed of each file.
    QTest::newRow("no line end after the last terminator") << kBook.chopped(1) << kCompanion.chopped(1);
    QTest::newRow("CR inside a marker line") << replacedIn(kBook, "[3]\n", "[3\r]\n") << kCompanion;
    // Text between sections is no section's, however large.
    const QByteArray between = (QByteArray(1100, 'z') + "\n").repeated(70);
    // 70 lines of 1100 bytes are 77000 characters, more than the 65536 limit inside a section.
    QTest::newRow("text without blanks between sections") << replacedIn(kBook, "\n[2]\n",
        "\n" + between + "[2]\n") << replacedIn(kCompanion, "\n[2]\n", "\n" + between + "[2]\n");
    // Moves section [1] to the end of both files; sections are found by their markers, not by
    // position.
    QTest::newRow("sections out of order")
        << replacedIn(kBook, "[1]\nTitolo\n----------\n", "") + "[1]\nTitolo\n----------\n"
        << replacedIn(kCompanion, "[1]\nTitolo\n----------\n", "") + "[1]\nTitolo\n----------\n";
}

// Checks both that the tool accepts the pair and that the window's loading agrees with it.
void TestCheck::acceptsPair()
{
    QFETCH(QByteArray, book);
    QFETCH(QByteArray, companion);
    BookPairFolder dir;
    QVERIFY(dir.isValid());

    const ToolRun run = checkPair(dir, book, companion);

    // One line and nothing else: no finding, only the summary.
    QCOMPARE(run.out, QByteArrayList { "1 book checked: 0 errors, 0 warnings" });
    QCOMPARE(run.status, 0);
    // What the check accepted, the window loads section by section as the check saw it.
    QCOMPARE(
        QString::fromStdString(pairproperties::brokenPromise(book.toStdString(), companion.toStdString())),
        QString());
}

// Each row puts the upper case on a different side: the whole pair, only the book, only the
// companion.
void TestCheck::findsCompanionWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("bookName");
    QTest::addColumn<QString>("companionName");

    QTest::newRow("ABC.TXT with ABC.TX2") << "ABC.TXT"
                                          << "ABC.TX2";
    QTest::newRow("c.TXT with c.tx2") << "c.TXT"
                                      << "c.tx2";
    QTest::newRow("c.txt with c.TX2") << "c.txt"
                                      << "c.TX2";
}

void TestCheck::findsCompanionWithoutRegardToCase()
{
    QFETCH(QString, bookName);
    QFETCH(QString, companionName);
    BookPairFolder dir;
    QVERIFY(dir.write(bookName, kBook));
    QVERIFY(dir.write(companionName, kCompanion));

    // Checks the book named directly and the whole folder; in both cases the book and its
    // companion must be found.
    for (const QString &path : { dir.filePath(bookName), dir.path() }) {
        const ToolRun run = runCommand({ "check", path });
        QCOMPARE(run.out, QByteArrayList { "1 book checked: 0 errors, 0 warnings" });
        QCOMPARE(run.status, 0);
    }
}

void TestCheck::checksFolderBooksInNameOrder()
{
    BookPairFolder dir;
    QVERIFY(dir.isValid());
    for (const char *name : { "c0.TXT", "B1.txt", "a2.txt", ".nascosto.txt", "note.md" })
        QVERIFY(dir.write(name, kBook));
    QVERIFY(dir.makeFolder("cartella.txt"));
    QVERIFY(dir.write("cartella.txt/d3.txt", kBook));

    const ToolRun run = runCommand({ "check", dir.path() });

    QCOMPARE(run.out,
        inFolder(dir,
            { "a2.tx2: error: companion file not found", "B1.tx2: error: companion file not found",
                "c0.tx2: error: companion file not found" })
            << "3 books checked: 3 errors, 0 warnings");
    QCOMPARE(run.status, 1);
}

// The window lists a link to a FIFO (choosing it says what it is); check
// must not pass over it in silence.
void TestCheck::reportsListedBookItCannotRead()
{
    // a.txt is a good pair, b.txt is a link to a FIFO and c.tx2 is a dangling link; all three
    // books are counted but only two get errors.
    BookPairFolder dir;
    QVERIFY(dir.write("a.txt", kBook));
    QVERIFY(dir.write("a.tx2", kCompanion));
    QCOMPARE(::mkfifo(dir.nativePath("coda").c_str(), 0600), 0);
    // The relative target is resolved inside the folder, so b.txt points at the FIFO next to it.
    QCOMPARE(::symlink("coda", dir.nativePath("b.txt").c_str()), 0);
    QVERIFY(dir.write("c.txt", kBook));
    QCOMPARE(::symlink("assente", dir.nativePath("c.tx2").c_str()), 0);

    const ToolRun run = runCommand({ "check", dir.path() });

    QCOMPARE(run.out,
        inFolder(dir,
            { "b.txt: error: book file is not a regular file", "c.tx2: error: companion file not found" })
            << "3 books checked: 2 errors, 0 warnings");
    QCOMPARE(run.status, 1);
}

// A folder that holds only a companion yields a warning, not an error, so the status stays 0 with
// no book checked.
void TestCheck::warnsAboutFolderWithoutBooks()
{
    BookPairFolder dir;
    QVERIFY(dir.write("libro.tx2", kCompanion));

    const ToolRun run = runCommand({ "check", dir.path() });

    const QByteArray folder = QFile::encodeName(dir.path());
    QCOMPARE(run.out,
        QByteArrayList({ folder + ": warning: no book files (*.txt) in this folder",
            "0 books checked: 0 errors, 1 warning" }));
    QCOMPARE(run.status, 0);
}

// Each row is a path given on the command line that cannot be checked as a book.
void TestCheck::reportsPathThatIsNoBook_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("missing") << "assente.txt" << QByteArray("no such file or folder");
    QTest::newRow("other extension") << "libro.tx2"
                                     << QByteArray("not a book file: the name must end in .txt");
}

// The bad path counts as an error but not as a checked book, hence "1 book checked: 1 error".
void TestCheck::reportsPathThatIsNoBook()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, message);
    BookPairFolder dir;
    QVERIFY(dir.write("libro.tx2", kCompanion));
    QVERIFY(dir.write("libro.txt", kBook));

    // The good book after the bad path shows that checking goes on.
    const ToolRun run = runCommand({ "check", dir.filePath(name), dir.filePath("libro.txt") });

    QCOMPARE(run.out,
        QByteArrayList({ QFile::encodeName(dir.filePath(name)) + ": error: " + message,
            "1 book checked: 1 error, 0 warnings" }));
    QCOMPARE(run.status, 1);
}

// Words are found a block of 64 bytes at a time, so the rows put words
// across and against the blocks' edges.
void TestCheck::splitsWordsAtBlanks_data()
{
    // Blocks are bytes 0-63, 64-127 and so on.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("words");

    const QByteArray word63(63, 'a');
    const QByteArray word64(64, 'b');
    QTest::newRow("empty") << QByteArray() << QByteArrayList {};
    QTest::newRow("blanks only") << QByteArray(" \t  ") << QByteArrayList {};
    QTest::newRow("blanks around") << QByteArray("\t uno  due\t") << QByteArrayList { "uno", "due" };
    QTest::newRow("word filling a block") << word64 << QByteArrayList { word64 };
    // word63 takes bytes 0-62, so the blank sits at byte 63, the last of the first block.
    QTest::newRow("word ending at a block's end") << word63 + " c" << QByteArrayList { word63, "c" };
    // word64 starts at byte 2 and ends at byte 65, across the first edge.
    QTest::newRow("word across two blocks") << "x " + word64 + " y" << QByteArrayList { "x", word64, "y" };
    // The blank sits at byte 64, the first byte of the second block.
    QTest::newRow("blank at a block's start") << word64 + " z" << QByteArrayList { word64, "z" };
    // 150 bytes from byte 2 to byte 151 reach into the third block, bytes 128-191.
    QTest::newRow("word over three blocks")
        << "a " + QByteArray(150, 'w') + "\tb" << QByteArrayList { "a", QByteArray(150, 'w'), "b" };
    // Bytes above 127 are word bytes, never blanks.
    QTest::newRow("bytes above 127") << QByteArray("citt\xe0 \xe8") << QByteArrayList { "citt\xe0", "\xe8" };
}

// splitWords yields string_views into bytes, which must stay alive for the whole loop.
void TestCheck::splitsWordsAtBlanks()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, words);

    const std::string bytes = text.toStdString();
    QByteArrayList found;
    for (const std::string_view word : book_tools::splitWords(bytes))
        found.append(QByteArray(word.data(), qsizetype(word.size())));
    QCOMPARE(found, words);
}

// Short words are compared as numbers, longer ones whole: the rows hold
// words that share their first seven bytes and words longer than a block.
void TestCheck::matchesLineWords_data()
{
    using Match = book_tools::WordMatcher::Match;
    QTest::addColumn<QByteArray>("reference");
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<Match>("match");

    const QByteArray longWord(70, 'q');
    QTest::newRow("same line") << QByteArray("il gatto dorme") << QByteArray("il gatto dorme")
                               << Match::SameOrder;
    QTest::newRow("same words, other blanks")
        << QByteArray("il gatto dorme") << QByteArray("\til  gatto dorme ") << Match::SameOrder;
    // No words on either side count as the same order, and a lone blank holds no word.
    QTest::newRow("both empty") << QByteArray() << QByteArray(" ") << Match::SameOrder;
    QTest::newRow("other order") << QByteArray("il gatto dorme") << QByteArray("dorme il gatto")
                                 << Match::OtherOrder;
    QTest::newRow("long words in other order") << QByteArray("capitolo settimo lontano")
                                               << QByteArray("lontano capitolo settimo") << Match::OtherOrder;
    QTest::newRow("words longer than a block") << "a " + longWord + " b"
                                               << "b a " + longWord << Match::OtherOrder;
    QTest::newRow("a word missing") << QByteArray("il gatto dorme") << QByteArray("il dorme")
                                    << Match::Different;
    QTest::newRow("repeats counted") << QByteArray("la la luna") << QByteArray("la luna luna")
                                     << Match::Different;
    QTest::newRow("last letter differs")
        << QByteArray("il gatto") << QByteArray("il gatta") << Match::Different;
    // "capitolo" and "capitola" share their first seven bytes, "capitol".
    QTest::newRow("long words sharing seven bytes")
        << QByteArray("capitolo uno") << QByteArray("uno capitola") << Match::Different;
    // The words at the start are the same, so only the count of each word tells the lines apart.
    QTest::newRow("long words swapped for others of their start")
        << QByteArray("capitolo capitola") << QByteArray("capitola capitola") << Match::Different;
    // A seven-byte word must not match an eight-byte word that starts with it.
    QTest::newRow("seven and eight bytes")
        << QByteArray("abcdefg x") << QByteArray("x abcdefgh") << Match::Different;
    // "du" closes the text with no blank after it.
    QTest::newRow("word at the text's end")
        << QByteArray("uno du") << QByteArray("du uno") << Match::OtherOrder;
    QTest::newRow("word at the end, other letter")
        << QByteArray("uno du") << QByteArray("uno dx") << Match::Different;
}

// Each row is compared both ways with one WordMatcher, and both directions must give the same
// Match.
void TestCheck::matchesLineWords()
{
    QFETCH(QByteArray, reference);
    QFETCH(QByteArray, other);
    QFETCH(book_tools::WordMatcher::Match, match);

    book_tools::WordMatcher matcher;
    QCOMPARE(matcher.compare(reference.toStdString(), other.toStdString()), match);
    // The buffers kept from one line must not change the next result.
    QCOMPARE(matcher.compare(other.toStdString(), reference.toStdString()), match);
}

QTEST_GUILESS_MAIN(TestCheck)
#include "test_check.moc"
