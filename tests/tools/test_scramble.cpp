// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_scrambler.h"
#include "tool_fixture.h"
#include "words.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace tool_fixture;

class TestScramble : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void companionPassesCheck();
    void keepsStructureAndLineEnds();
    void seedDecidesTheBytes_data();
    void seedDecidesTheBytes();
    void outputIsStableAcrossPlatforms();
    void companionBytesStayPinned_data();
    void companionBytesStayPinned();
    void neverKeepsTheOrder_data();
    void neverKeepsTheOrder();
    void leavesWordsWithoutOtherOrder_data();
    void leavesWordsWithoutOtherOrder();
    void refusesAndLeavesFolderAsItWas_data();
    void refusesAndLeavesFolderAsItWas();
    void replacesCompanionWithForce();
    void keepsTheCompanionsName_data();
    void keepsTheCompanionsName();
};

namespace {

// Lines that challenge the scrambler: CR LF next to LF, an empty line, a line
// of blanks, one word, repeats, tabs, a Windows-1252 letter, content lines
// that would read as a terminator or a marker once their blanks are gone,
// lines outside sections, and a last line without a line end.
// clang-format off
const QByteArray kTrickyBook = "Libro\r\n"                          //  1
                               "3\r\n"                              //  2
                               "fuori  dalle sezioni\r\n"           //  3
                               "[1]\r\n"                            //  4
                               "  ----------\r\n"                   //  5
                               " [3]\n"                             //  6
                               "Il titolo\r\n"                      //  7
                               "----------\r\n"                     //  8
                               "[2]\n"                              //  9
                               "Titolo (1)\r\n"                     // 10
                               "Capitolo primo (3)\n"               // 11
                               "----------\n"                       // 12
                               "[3]\r\n"                            // 13
                               "\r\n"                               // 14
                               " \t \n"                             // 15
                               "uno\r\n"                            // 16
                               "ah ah  ah\n"                        // 17
                               "la la luna\r\n"                     // 18
                               "a b\n"                              // 19
                               "c'\xe8 il sole\tche splende\r\n"    // 20
                               "----------\n"                       // 21
                               "dopo la fine";                      // 22
// clang-format on

// Lines split after each LF, line ends kept.
QByteArrayList rawLines(const QByteArray &bytes)
{
    QByteArrayList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        // A last piece with no LF runs to the end of the data. A final LF leaves no empty entry,
        // and empty data gives an empty list. For example "a\r\nb" gives "a\r\n" and "b".
        const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
        lines.append(bytes.mid(start, end - start));
        start = end;
    }
    return lines;
}

QByteArray lineEnd(const QByteArray &raw)
{
    // CR LF is tested first because such a line also ends in LF; a line with no line end gives an
    // empty array.
    return raw.endsWith("\r\n") ? "\r\n" : raw.endsWith('\n') ? "\n" : "";
}

// Returns the words of the text sorted, so two lines compare equal exactly when they hold the same
// words with the same repeats, in any order.
QByteArrayList sortedWords(const QByteArray &text)
{
    // The bytes are kept in a local so that the views splitWords returns stay valid while they are
    // copied; bytes outside ASCII, such as the Windows-1252 letter, pass through unchanged.
    const std::string bytes = text.toStdString();
    QByteArrayList words;
    for (const std::string_view word : book_tools::splitWords(bytes))
        words.append(QByteArray(word.data(), word.size()));
    std::sort(words.begin(), words.end());
    return words;
}

// Scrambles the book written as libro.txt in the folder; the companion's
// bytes, or a null array when scramble failed.
QByteArray scrambleIn(const BookPairFolder &dir, const QByteArray &book, const QStringList &options = {})
{
    // Callers tell failure by isNull(), so both failing steps return a default-constructed array.
    if (!dir.write("libro.txt", book))
        return {};
    if (runCommand(QStringList { "scramble", dir.filePath("libro.txt") } + options).status != 0)
        return {};
    return dir.read("libro.tx2");
}

} // namespace

void TestScramble::companionPassesCheck()
{
    BookPairFolder dir;
    QVERIFY(dir.isValid());
    QVERIFY(!scrambleIn(dir, kTrickyBook).isNull());

    // The check is given the folder, not the book, and must count the one book with no errors or
    // warnings.
    const ToolRun run = runCommand({ "check", dir.path() });

    QCOMPARE(run.out, QByteArrayList { "1 book checked: 0 errors, 0 warnings" });
    QCOMPARE(run.status, 0);
}

void TestScramble::keepsStructureAndLineEnds()
{
    BookPairFolder dir;
    QVERIFY(dir.isValid());
    const QByteArrayList book = rawLines(kTrickyBook);
    const QByteArrayList companion = rawLines(scrambleIn(dir, kTrickyBook));
    // Equal counts mean no line was merged, split or dropped, including the last one without a
    // line end.
    QCOMPARE(companion.size(), book.size());

    // 1-based numbers of lines that must come out as stored.
    for (const int number : { 1, 2, 3, 4, 5, 6, 8, 9, 12, 13, 14, 16, 21, 22 })
        QCOMPARE(companion[number - 1], book[number - 1]);
    // A line of blanks loses its blanks and keeps only its LF.
    QCOMPARE(companion[15 - 1], QByteArray("\n"));
    // A word repeated has no other order, so only its blanks are collapsed.
    QCOMPARE(companion[17 - 1], QByteArray("ah ah ah\n"));
    // Two different words have exactly one other order, so this output is fixed.
    QCOMPARE(companion[19 - 1], QByteArray("b a\n"));
    // Lines with another order: same line end and same words, but a different order. The words are
    // joined by single blanks, with no tab and no blank at the start.
    for (const int number : { 7, 10, 11, 18, 20 }) {
        const QByteArray &before = book[number - 1];
        const QByteArray &after = companion[number - 1];
        QCOMPARE(lineEnd(after), lineEnd(before));
        QCOMPARE(sortedWords(after.trimmed()), sortedWords(before.trimmed()));
        // simplified() on both sides keeps a change of blanks alone from counting as a new order;
        // on failure the scrambled line is printed.
        QVERIFY2(after.simplified() != before.simplified(), after.constData());
        QVERIFY2(!after.contains("  ") && !after.contains('\t') && !after.startsWith(' '), after.constData());
    }
}

void TestScramble::seedDecidesTheBytes_data()
{
    QTest::addColumn<QStringList>("firstOptions");
    QTest::addColumn<QStringList>("secondOptions");
    QTest::addColumn<bool>("same");

    // The separate and the joined form of --seed must give the same bytes.
    QTest::newRow("same seed, both spellings")
        << QStringList { "--seed", "4242" } << QStringList { "--seed=4242" } << true;
    QTest::newRow("default and another seed") << QStringList {} << QStringList { "--seed", "2" } << false;
}

void TestScramble::seedDecidesTheBytes()
{
    QFETCH(QStringList, firstOptions);
    QFETCH(QStringList, secondOptions);
    QFETCH(bool, same);
    // Two folders, so the second run does not find the first's companion and refuse to replace it.
    BookPairFolder first;
    BookPairFolder second;
    QVERIFY(first.isValid() && second.isValid());

    const QByteArray once = scrambleIn(first, kTrickyBook, firstOptions);
    const QByteArray again = scrambleIn(second, kTrickyBook, secondOptions);

    QVERIFY(!once.isNull() && !again.isNull());
    if (same)
        QCOMPARE(again, once);
    else
        QVERIFY(again != once);
}

// Companion files are committed next to their books; the same book and seed
// must give the same file on every platform and standard library.
void TestScramble::outputIsStableAcrossPlatforms()
{
    // The exact words for the default seed are fixed here; any change in how the order is drawn
    // changes this string and the committed companions alike.
    QCOMPARE(book_tools::scrambleWords("uno due tre quattro cinque sei", book_tools::kDefaultSeed),
        std::string("tre cinque quattro due sei uno"));
}

// Companions written by earlier versions must come out again byte for byte:
// sections out of order, lines outside sections, a line of 300 words (past
// the draws a line usually takes) and enough lines to fill several batches;
// and a book of edge lines: tabs and runs of blanks, lines of blanks, a CR
// inside a line and two before the LF, LF next to CR LF, content lines that
// would read as a marker or a terminator once their blanks are gone, and a
// last line without a line end.
void TestScramble::companionBytesStayPinned_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");

    QTest::newRow("default seed") << "libro.txt" << QStringList {} << "libro-seed1.tx2";
    QTest::newRow("seed 4242") << "libro.txt" << QStringList { "--seed", "4242" } << "libro-seed4242.tx2";
    QTest::newRow("edge lines, seed 77")
        << "bordi.txt" << QStringList { "--seed", "77" } << "bordi-seed77.tx2";
}

void TestScramble::companionBytesStayPinned()
{
    QFETCH(QString, book);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    // Books and their expected companions are read from the scramble folder of the fixtures, and
    // the two must match byte for byte.
    const QDir fixtures(QStringLiteral(FIXTURES_DIR "/scramble"));
    QFile bookFile(fixtures.filePath(book));
    QFile companion(fixtures.filePath(expected));
    QVERIFY(bookFile.open(QIODevice::ReadOnly) && companion.open(QIODevice::ReadOnly));

    // scrambleIn takes the folder by const reference, so a const folder serves.
    const BookPairFolder dir;
    QCOMPARE(scrambleIn(dir, bookFile.readAll(), options), companion.readAll());
}

void TestScramble::neverKeepsTheOrder_data()
{
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("two words") << QByteArray("a b");
    QTest::newRow("one word repeated and another") << QByteArray("a a b");
    QTest::newRow("different word first") << QByteArray("b a a");
    QTest::newRow("four words with a tab") << QByteArray("x\ty z w");
}

void TestScramble::neverKeepsTheOrder()
{
    QFETCH(QByteArray, line);
    const QByteArray original = line.simplified();

    // For each of 300 seeds the result must differ from the line with its blanks collapsed, so a
    // tab alone never counts as a change. It must hold the same words and be joined by single
    // blanks with none at the ends.
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        const QByteArray scrambled
            = QByteArray::fromStdString(book_tools::scrambleWords(line.toStdString(), seed));
        QVERIFY2(scrambled != original, QByteArray::number(seed).constData());
        QCOMPARE(sortedWords(scrambled), sortedWords(line));
        QCOMPARE(scrambled.simplified(), scrambled);
    }
}

void TestScramble::leavesWordsWithoutOtherOrder_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("expected");

    // Lines with no other order: no words give an empty result, one word is only trimmed, and a
    // repeated word only has its blanks collapsed; seed 7 is used for every row.
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("blanks only") << QByteArray(" \t ") << QByteArray("");
    QTest::newRow("one word among blanks") << QByteArray("\tuno ") << QByteArray("uno");
    QTest::newRow("one word repeated") << QByteArray("ah  ah\tah") << QByteArray("ah ah ah");
}

void TestScramble::leavesWordsWithoutOtherOrder()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, expected);

    QCOMPARE(QByteArray::fromStdString(book_tools::scrambleWords(line.toStdString(), 7)), expected);
}

void TestScramble::refusesAndLeavesFolderAsItWas_data()
{
    QTest::addColumn<QString>("bookName");
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<QString>("existing"); // "", "file" or "folder" at libro.tx2
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArrayList>("messages"); // file names without the folder

    // Without --force an existing companion is refused.
    QTest::newRow("companion exists")
        << "libro.txt" << kBook << "file" << QStringList()
        << QByteArrayList { "libro.tx2: error: the companion file already exists; "
                            "use --force to replace it" };
    // Even with --force, a folder at the companion's path cannot be replaced, and the system's
    // error text ends the message.
    QTest::newRow("companion path is a folder")
        << "libro.txt" << kBook << "folder" << QStringList { "--force" }
        << QByteArrayList { "libro.tx2: error: cannot replace it: Is a directory" };
    QTest::newRow("book with errors")
        << "libro.txt" << replacedIn(kBook, "\n3\n", "\ntre\n") << "" << QStringList()
        << QByteArrayList { "libro.txt:2: error: count line: 'tre' is not a valid "
                            "integer value",
               "libro.txt: error: the book has errors; no companion "
               "file written" };
    // Its companion name would be the book file itself.
    QTest::newRow("book named .tx2") << "libro.tx2" << kBook << "" << QStringList { "--force" }
                                     << QByteArrayList {
                                            "libro.tx2: error: not a book file: the name must end "
                                            "in .txt"
                                        };
}

void TestScramble::refusesAndLeavesFolderAsItWas()
{
    QFETCH(QString, bookName);
    QFETCH(QByteArray, book);
    QFETCH(QString, existing);
    QFETCH(QStringList, options);
    QFETCH(QByteArrayList, messages);
    BookPairFolder dir;
    QVERIFY(dir.write(bookName, book));
    if (existing == "file")
        QVERIFY(dir.write("libro.tx2", "vecchio"));
    if (existing == "folder")
        QVERIFY(dir.makeFolder("libro.tx2"));
    // The folder's entries are recorded so that afterwards nothing is shown to have been added,
    // removed or left behind.
    const QSet<QString> entriesBefore = dir.entries();

    const ToolRun run = runCommand(QStringList { "scramble", dir.filePath(bookName) } + options);

    QCOMPARE(run.status, 1);
    QByteArrayList expected;
    for (const QByteArray &message : messages)
        expected.append(QFile::encodeName(dir.path()) + "/" + message);
    QCOMPARE(run.err, expected);
    // A refused run prints nothing on standard output.
    QVERIFY(run.out.isEmpty());
    QCOMPARE(dir.entries(), entriesBefore);
    QCOMPARE(dir.read(bookName), book);
    if (existing == "file")
        QCOMPARE(dir.read("libro.tx2"), QByteArray("vecchio"));
    if (existing == "folder")
        QVERIFY(QDir(dir.filePath("libro.tx2")).isEmpty());
}

void TestScramble::replacesCompanionWithForce()
{
    BookPairFolder dir;
    QVERIFY(dir.write("libro.tx2", "vecchio"));

    const QByteArray companion = scrambleIn(dir, kBook, { "--force" });

    QVERIFY(!companion.isNull());
    // Exactly the book and its companion remain, so no other file is left in the folder.
    QCOMPARE(dir.entries(), QSet<QString>({ "libro.txt", "libro.tx2" }));
    QCOMPARE(runCommand({ "check", dir.filePath("libro.txt") }).status, 0);
    // The new companion must have the book's permissions, not those of the file it replaced.
    QCOMPARE(QFileInfo(dir.filePath("libro.tx2")).permissions(),
        QFileInfo(dir.filePath("libro.txt")).permissions());
}

void TestScramble::keepsTheCompanionsName_data()
{
    QTest::addColumn<QString>("bookName");
    QTest::addColumn<QString>("existing"); // an old companion, or ""
    QTest::addColumn<QString>("written");

    // An existing companion keeps its own spelling of the extension, whatever the book's case;
    // with no companion the name ends in lower-case .tx2, even for a book ending in .TXT.
    QTest::newRow("ABC.TXT replaces ABC.TX2") << "ABC.TXT"
                                              << "ABC.TX2"
                                              << "ABC.TX2";
    QTest::newRow("ABC.TXT replaces ABC.tx2") << "ABC.TXT"
                                              << "ABC.tx2"
                                              << "ABC.tx2";
    QTest::newRow("ABC.TXT without companion writes ABC.tx2") << "ABC.TXT"
                                                              << ""
                                                              << "ABC.tx2";
}

void TestScramble::keepsTheCompanionsName()
{
    QFETCH(QString, bookName);
    QFETCH(QString, existing);
    QFETCH(QString, written);
    BookPairFolder dir;
    QVERIFY(dir.write(bookName, kBook));
    if (!existing.isEmpty()) {
        QVERIFY(dir.write(existing, "vecchio"));
        // Without --force the refusal names the existing companion with its own spelling.
        const ToolRun refused = runCommand({ "scramble", dir.filePath(bookName) });
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err,
            QByteArrayList { QFile::encodeName(dir.filePath(existing))
                + ": error: the companion file already exists; use --force to replace it" });
    }

    const ToolRun run = runCommand({ "scramble", dir.filePath(bookName), "--force" });

    QCOMPARE(run.status, 0);
    QCOMPARE(
        run.out, QByteArrayList { QFile::encodeName(dir.filePath(written)) + ": companion file written" });
    // Only the book and the written name remain, so no companion with another spelling was added
    // beside the old one.
    QCOMPARE(dir.entries(), QSet<QString>({ bookName, written }));
    QCOMPARE(runCommand({ "check", dir.filePath(bookName) }).status, 0);
}

QTEST_GUILESS_MAIN(TestScramble)
#include "test_scramble.moc"
