// SPDX-License-Identifier: GPL-3.0-or-later
#include "import_fixture.h"

#include <QDir>
#include <QTest>

using namespace tool_fixture;
using namespace import_fixture;

// Plain-text sources: the book written for each form of the text, every
// error with its line and column, and the files left alone on refusal.
class TestImportText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesBook_data();
    void writesBook();
    void reportsEveryError_data();
    void reportsEveryError();
    void companionIsScrambleOutput();
    void refusesToReplace_data();
    void refusesToReplace();
    void replacesWithForce();
    void refusesItsOwnSource_data();
    void refusesItsOwnSource();
    void writesTheLongestNames();
};

namespace {

// This is the book made from "# Titolo / ## Uno / testo". It has the title line, then the section
// count (3), then each section as a "[n]" marker, its lines and a ten-dash terminator. Section 1
// is the title page, section 2 the contents and section 3 the chapter. Many rows below derive
// their expected book from it by one replacement.
const QByteArray kShortBook = "Titolo\n"
                              "3\n"
                              "[1]\n"
                              "Titolo\n"
                              "----------\n"
                              "[2]\n"
                              "Uno (3)\n"
                              "----------\n"
                              "[3]\n"
                              "testo\n"
                              "----------\n";

// A source whose line end `end` starts on the last byte of the first
// mebibyte (the reader takes the file a mebibyte at a time), then "due";
// with the book written from it.
std::pair<QByteArray, QByteArray> acrossPieces(const QByteArray &end, const QByteArray &endInBook)
{
    // Worked numbers: head is 16 bytes, so fill = 1048576 − 1 − 16 = 1048559. That gives 10484
    // lines of 100 bytes (1048400 bytes) plus 159 "x" bytes. The line end then starts at offset
    // 1048575, the last byte of the first mebibyte.
    const QByteArray head = "# Titolo\n## Uno\n";
    const qsizetype fill = (1 << 20) - 1 - head.size();
    // The "− 1" keeps a run of more than 99 "x" bytes at the end, so the last line before the line
    // end is unbroken filler.
    const QByteArray lines = (QByteArray(99, 'a') + "\n").repeated(fill / 100 - 1);
    const QByteArray last(fill - lines.size(), 'x');
    // The chapter text in the book is the filler, the line end as the book writes it, then "due".
    return { head + lines + last + end + "due\n",
        replacedIn(kShortBook, "testo\n", lines + last + endInBook + "due\n") };
}

} // namespace

// Each row gives the UTF-8 source and the exact Windows-1252 book bytes that importing it must
// write.
void TestImportText::writesBook_data()
{
    QTest::addColumn<QByteArray>("source"); // UTF-8
    QTest::addColumn<QByteArray>("book"); // Windows-1252

    QTest::newRow("title and one chapter") << QByteArray("# Titolo\n## Uno\ntesto\n") << kShortBook;
    // A missing final line end still closes the last line.
    QTest::newRow("no final line end") << QByteArray("# Titolo\n## Uno\ntesto") << kShortBook;
    // The byte-order mark is dropped, and CR LF counts as one line end.
    QTest::newRow("byte-order mark and CR LF")
        << QByteArray("\xEF\xBB\xBF# Titolo\r\n## Uno\r\ntesto\r\n") << kShortBook;
    QTest::newRow("CR only (old Mac)") << QByteArray("# Titolo\r## Uno\rtesto\r") << kShortBook;
    // "\r\r" is a line end followed by an empty line, and that empty line inside the chapter is
    // kept.
    QTest::newRow("CR only, empty lines kept")
        << QByteArray("# Titolo\r## Uno\runo\r\rdue") << replacedIn(kShortBook, "testo\n", "uno\n\ndue\n");
    // "\n\r\n" is LF and then CR LF, which is two line ends and so one empty line. It is not read
    // as three line ends.
    QTest::newRow("CR LF, CR and LF mixed") << QByteArray("# Titolo\r\n## Uno\runo\n\r\ndue\r")
                                            << replacedIn(kShortBook, "testo\n", "uno\n\ndue\n");
    // Lines holding only blanks or tabs count as empty. Empty lines before the title, and at the
    // start or end of a chapter, are dropped.
    QTest::newRow("empty lines before the title and around the chapter")
        << QByteArray("\n  \n# Titolo\n\n## Uno\n\n\t\ntesto\n\n\n") << kShortBook;
    // Blanks and tabs around the heading marks and the heading text are trimmed.
    QTest::newRow("headings normalised") << QByteArray(" #\tTitolo \n  ##   Uno\t\ntesto\n") << kShortBook;
    // Runs of blanks, tabs, no-break spaces and narrow no-break spaces become one space, and the
    // line is trimmed at both ends.
    QTest::newRow("blanks, tabs and no-break spaces")
        << QByteArray("# Titolo\n## Uno\n \t la\t\tcasa \xC2\xA0 bella\xE2\x80\xAF!  \n")
        << replacedIn(kShortBook, "testo", "la casa bella !");
    // Lines between the title and the first chapter go into section 1 before the title, with their
    // empty lines dropped.
    QTest::newRow("front lines, empty ones dropped")
        << QByteArray("# Titolo\nMario Rossi\n\nda un manoscritto\n## Uno\ntesto\n")
        << replacedIn(kShortBook, "[1]\n", "[1]\nMario Rossi\nda un manoscritto\n");
    QTest::newRow("empty lines inside a chapter kept") << QByteArray("# Titolo\n## Uno\nuno\n\n\ndue\n")
                                                       << replacedIn(kShortBook, "testo\n", "uno\n\n\ndue\n");
    // Curly quotes, dashes, the ellipsis and the euro sign are written as their single
    // Windows-1252 bytes.
    QTest::newRow("typographic characters") << QByteArray("# Titolo\n## Uno\n\xE2\x80\x9C"
                                                          "a\xE2\x80\x9D \xE2\x80\x98"
                                                          "b\xE2\x80\x99 c\xE2\x80\x93"
                                                          "d\xE2\x80\x94 e\xE2\x80\xA6 5 \xE2\x82\xAC\n")
                                            << replacedIn(kShortBook, "testo",
                                                   "\x93"
                                                   "a\x94 \x91"
                                                   "b\x92 c\x96"
                                                   "d\x97 e\x85 5 \x80");
    // A "u" followed by a combining grave accent is written as the same single byte as the
    // composed letter.
    QTest::newRow("accented letters, composed and combined")
        << QByteArray("# Titolo\n## Uno\nperch\xC3\xA9 pi\x75\xCC\x80\n")
        << replacedIn(kShortBook, "testo", "perch\xE9 pi\xF9");
    // A soft hyphen is removed, leaving the word whole.
    QTest::newRow("soft hyphen dropped") << QByteArray("# Titolo\n## Uno\nte\xC2\xADsto\n") << kShortBook;
    // Lines that differ from a marker, terminator or heading by a leading zero, extra text, a
    // missing dash, a third "#" or a missing space are kept as text.
    QTest::newRow("text that only looks like structure")
        << QByteArray("# Titolo\n## Uno\n[03]\n[3] e poi\n---------\n### non un titolo\n#titolo\n")
        << replacedIn(kShortBook, "testo\n", "[03]\n[3] e poi\n---------\n### non un titolo\n#titolo\n");
    // With three chapters the count is 5. The contents entries are numbered 3 to 5, in source
    // order.
    QTest::newRow("several chapters")
        << QByteArray("# Libro\n## Primo capitolo\na\n## Secondo\nb\n## Terzo\nc\n")
        << QByteArray("Libro\n5\n[1]\nLibro\n----------\n"
                      "[2]\nPrimo capitolo (3)\nSecondo (4)\nTerzo (5)\n----------\n"
                      "[3]\na\n----------\n[4]\nb\n----------\n[5]\nc\n----------\n");
    // One leading backslash is removed, along with the blanks before it, so "\\\\" keeps one
    // backslash. What follows it is never read as a heading.
    QTest::newRow("lines taken literally after a backslash")
        << QByteArray("# Titolo\n## Uno\n\\# commento\n  \\## non un capitolo\n\\\\\n\\\\ resta\n")
        << replacedIn(kShortBook, "testo\n", "# commento\n## non un capitolo\n\\\n\\ resta\n");
    QTest::newRow("a literal line among the front lines")
        << QByteArray("# Titolo\n\\# non un titolo\n## Uno\ntesto\n")
        << replacedIn(kShortBook, "[1]\n", "[1]\n# non un titolo\n");
    // A chapter with no text still gets its marker and terminator, with nothing between them.
    QTest::newRow("chapter without text")
        << QByteArray("# Titolo\n## Uno\n\n") << replacedIn(kShortBook, "testo\n", "");
    // Each line end is placed so that the file's read in pieces splits it. CR CR must still give a
    // line end and an empty line, and CR LF must not give two line ends.
    for (const auto &[name, end, endInBook] :
        { std::tuple("CR LF", "\r\n", "\n"), std::tuple("CR", "\r", "\n"),
            std::tuple("CR CR", "\r\r", "\n\n"), std::tuple("LF", "\n", "\n") }) {
        const auto [source, book] = acrossPieces(end, endInBook);
        // addRow is used because the row name is formatted.
        QTest::addRow("%s across the pieces the file is read in", name) << source << book;
    }
}

// Each row is imported from "testo.md" into "libro.txt". Then the book bytes, a non-empty
// companion and the closing "check" line are verified.
void TestImportText::writesBook()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, book);
    BookPairFolder dir;
    QVERIFY(dir.write("testo.md", source));

    const ToolRun run = importSource(dir, "testo.md");

    QCOMPARE(run.status, 0);
    QCOMPARE(dir.read("libro.txt"), book);
    QVERIFY(!dir.read("libro.tx2").isEmpty());
    QCOMPARE(run.out.last(), QByteArray("1 book checked: 0 errors, 0 warnings"));
}

void TestImportText::reportsEveryError_data()
{
    QTest::addColumn<QByteArray>("source");
    // The test appends the closing "nothing written" line itself.
    QTest::addColumn<QByteArrayList>("errors"); // without the closing "nothing written"

    // Whole-file errors carry no line and column. An empty file is reported both for having no
    // title and for having no chapter.
    QTest::newRow("empty file")
        << QByteArray("\n \n")
        << QByteArrayList {
               "testo.txt: error: no title: the first line that is not empty must be "
               "'# Title'",
               "testo.txt: error: no chapter: each chapter starts with a line '## Name'",
           };
    // The stray line and the title after it are reported separately. Both are at column 1.
    QTest::newRow("text before the title")
        << QByteArray("\nprima\n# Titolo\n## Uno\ntesto\n")
        << QByteArrayList {
               "testo.txt:2:1: error: no title: the first line that is not empty must be the title, '# "
               "Title'",
               "testo.txt:3:1: error: a title line must be the first line that is not empty; did you mean "
               "'## '? "
               "write '\\#' for a literal line",
           };
    // Column 3 points at the "#" after two blanks.
    QTest::newRow("second title")
        << QByteArray("# Titolo\n## Uno\ntesto\n  # Altro\n")
        << QByteArrayList {
               "testo.txt:4:3: error: a second title line; the title is on line 1; did you mean '## '? write "
               "'\\#' for a literal line",
           };
    // A bare "#" is a title line with empty text.
    QTest::newRow("empty title") << QByteArray("#\n## Uno\ntesto\n")
                                 << QByteArrayList { "testo.txt:1:1: error: the title is empty" };
    QTest::newRow("no chapter")
        << QByteArray("# Titolo\nMario Rossi\n")
        << QByteArrayList {
               "testo.txt: error: no chapter: each chapter starts with a line '## Name'",
           };
    // Column 2 is the "##" after the tab.
    QTest::newRow("empty chapter name") << QByteArray(
        "# Titolo\n\t## \ntesto\n") << QByteArrayList { "testo.txt:2:2: error: the chapter name is empty" };
    // The terminator is found after trimming, so a title or text line reading as one is refused. A
    // marker with a trailing tab is refused too, and so is the largest 32-bit number.
    QTest::newRow("terminator and markers")
        << QByteArray("# ----------\n[2]\n## Uno\n  ----------\n[3]\t\n[2147483647]\n")
        << QByteArrayList {
               "testo.txt:1:3: error: the line reads as the terminator line; it would end the section",
               "testo.txt:2:1: error: the line reads as the section marker [2]",
               "testo.txt:4:3: error: the line reads as the terminator line; it would end the section",
               "testo.txt:5:1: error: the line reads as the section marker [3]",
               "testo.txt:6:1: error: the line reads as the section marker [2147483647]",
           };
    // Column 3 is the bell character after "un".
    QTest::newRow("control character")
        << QByteArray("# Titolo\n## Uno\nun\x07suono\n")
        << QByteArrayList { "testo.txt:3:3: error: control character U+0007 cannot be typed" };
    // "perch" takes five columns, so the first byte that is not UTF-8 is at column 6.
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("# Titolo\n## Uno\nperch\xE9 s\xEC\n")
        << QByteArrayList { "testo.txt:3:6: error: not UTF-8 text; save the file as UTF-8" };
    // Every error of the file is reported, not only the first.
    QTest::newRow("every error of the file")
        << QByteArray("# Titolo\n## \n[4]\n----------\n")
        << QByteArrayList {
               "testo.txt:2:1: error: the chapter name is empty",
               "testo.txt:3:1: error: the line reads as the section marker [4]",
               "testo.txt:4:1: error: the line reads as the terminator line; it would end the section",
           };
}

// A refused import must exit with status 1 and print nothing on stdout. The folder must still hold
// only the source, with no book, companion or leftover file.
void TestImportText::reportsEveryError()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArrayList, errors);
    BookPairFolder dir;
    QVERIFY(dir.write("testo.txt", source));

    const ToolRun run = importSource(dir, "testo.txt");

    QCOMPARE(run.status, 1);
    // withoutFolder strips the temporary folder's path from the messages, so they can be compared
    // with the fixed text.
    QCOMPARE(withoutFolder(run.err, dir),
        errors + QByteArrayList { "libro.txt: error: the source has errors; nothing written" });
    QVERIFY(run.out.isEmpty());
    QCOMPARE(dir.entries(), QSet<QString> { "testo.txt" });
}

// The companion that import writes must equal what "scramble" writes from the same book with the
// same seed.
void TestImportText::companionIsScrambleOutput()
{
    BookPairFolder dir;
    QVERIFY(dir.write("testo.md",
        "# Il libro\nAnna\n## Primo\nla casa \xC3\xA8 bella\n\nil gatto dorme sempre\n## Secondo\nuno due "
        "tre\n"));

    // The seed is given to import as two arguments and to scramble as "--seed=7", so both
    // spellings are used.
    QCOMPARE(importSource(dir, "testo.md", { "--seed", "7" }).status, 0);
    const QByteArray imported = dir.read("libro.tx2");
    QCOMPARE(runCommand({ "scramble", dir.filePath("libro.txt"), "--seed=7", "--force" }).status, 0);

    QCOMPARE(imported, dir.read("libro.tx2"));
    // The companion must really differ from the book.
    QVERIFY(imported != dir.read("libro.txt"));
}

void TestImportText::refusesToReplace_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QByteArrayList>("errors");

    // Without --force an existing book or companion stops the import. There is one error per
    // existing file, with the book's first.
    QTest::newRow("book exists") << QStringList { "libro.txt" }
                                 << QByteArrayList {
                                        "libro.txt: error: the file already exists; use --force to "
                                        "replace it"
                                    };
    QTest::newRow("companion exists") << QStringList { "libro.tx2" }
                                      << QByteArrayList { "libro.tx2: error: the file already exists; use "
                                                          "--force to replace it" };
    QTest::newRow("both exist") << QStringList { "libro.txt", "libro.tx2" }
                                << QByteArrayList {
                                       "libro.txt: error: the file already exists; use --force to replace it",
                                       "libro.tx2: error: the file already exists; use --force to replace it",
                                   };
}

void TestImportText::refusesToReplace()
{
    QFETCH(QStringList, existing);
    QFETCH(QByteArrayList, errors);
    BookPairFolder dir;
    QVERIFY(dir.write("testo.md", "# Titolo\n## Uno\ntesto\n"));
    for (const QString &name : existing)
        QVERIFY(dir.write(name, "vecchio"));
    // The entries are taken before the run, so any file the refused import leaves behind shows up.
    const QSet<QString> entriesBefore = dir.entries();

    const ToolRun run = importSource(dir, "testo.md");

    QCOMPARE(run.status, 1);
    QCOMPARE(withoutFolder(run.err, dir), errors);
    QCOMPARE(dir.entries(), entriesBefore);
    for (const QString &name : existing)
        QCOMPARE(dir.read(name), QByteArray("vecchio"));
}

// With --force both old files are replaced, and the summary counts one chapter and one line.
void TestImportText::replacesWithForce()
{
    BookPairFolder dir;
    QVERIFY(dir.write("testo.md", "# Titolo\n## Uno\ntesto\n"));
    QVERIFY(dir.write("libro.txt", "vecchio"));
    QVERIFY(dir.write("libro.tx2", "vecchio"));

    const ToolRun run = importSource(dir, "testo.md", { "--force" });

    QCOMPARE(run.status, 0);
    QCOMPARE(withoutFolder(run.out, dir),
        QByteArrayList({ "libro.txt, libro.tx2: book written: 1 chapter, 1 line",
            "1 book checked: 0 errors, 0 warnings" }));
    QCOMPARE(dir.read("libro.txt"), kShortBook);
    // The companion differs from the book only in its contents entry, which has the section number
    // first.
    QCOMPARE(dir.read("libro.tx2"), replacedIn(kShortBook, "Uno (3)", "(3) Uno"));
    QCOMPARE(dir.entries(), (QSet<QString> { "testo.md", "libro.txt", "libro.tx2" }));
}

// The output may not overwrite its source, whether by the same name, by a path through another
// folder, or because the source is named as the output's companion.
void TestImportText::refusesItsOwnSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("error");

    const QByteArray replaced = "error: the output would replace the source; nothing written";
    QTest::newRow("the same name") << "libro.txt"
                                   << "libro.txt" << replaced;
    QTest::newRow("the same file by another path") << "libro.txt"
                                                   << "sub/../libro.txt" << replaced;
    QTest::newRow("the source is the output's companion")
        << "libro.tx2"
        << "libro.txt"
        << QByteArray(
               "error: the output would replace the source with the book's companion; nothing written");
}

void TestImportText::refusesItsOwnSource()
{
    QFETCH(QString, source);
    QFETCH(QString, output);
    QFETCH(QByteArray, error);
    BookPairFolder dir;
    const QByteArray text = "# Titolo\n## Uno\ntesto\n";
    QVERIFY(dir.write(source, text));
    // The "sub" folder must exist for "sub/../libro.txt" to reach the source.
    QVERIFY(QDir().mkpath(dir.filePath("sub")));

    // --force is given so that the refusal can only come from the source check, not from the
    // existing-file check.
    const ToolRun run
        = runCommand({ "import", dir.filePath(source), dir.filePath(output), QStringLiteral("--force") });

    QCOMPARE(run.status, 1);
    QCOMPARE(run.err.size(), 1);
    QVERIFY2(run.err.first().endsWith(error), run.err.first().constData());
    // The source must be left byte for byte as it was.
    QCOMPARE(dir.read(source), text);
}

// A name of 255 bytes, the most most file systems allow, still leaves
// room for the temporary files beside it.
void TestImportText::writesTheLongestNames()
{
    BookPairFolder dir;
    QVERIFY(dir.write("testo.md", "# Titolo\n## Uno\ntesto\n"));
    // The name is 251 "a" and ".txt", 255 bytes in all. The companion is the same length, ending
    // in ".tx2".
    const QString name = QString(251, QLatin1Char('a')) + QStringLiteral(".txt");

    const ToolRun run = runCommand({ "import", dir.filePath("testo.md"), dir.filePath(name) });

    QVERIFY2(run.status == 0, run.err.join('\n').constData());
    QCOMPARE(dir.read(name), kShortBook);
    // Exactly three entries show that no temporary file is left beside the pair.
    QCOMPARE(dir.entries(), (QSet<QString> { "testo.md", name, name.chopped(4) + ".tx2" }));
}

QTEST_GUILESS_MAIN(TestImportText)
#include "test_import_text.moc"
