// SPDX-License-Identifier: GPL-3.0-or-later
#include "book_file.h"
#include "book_test_support.h"

#include <QtTest>

#include <filesystem>
#include <string>

using namespace booktest;
using book::LineReader;

namespace {

// Drains the reader with readLine. After a call under test, the result shows exactly where that
// call left the reader.
QList<QByteArray> remainingLines(LineReader &reader)
{
    QList<QByteArray> lines;
    std::string line;
    while (reader.readLine(line))
        lines.append(bytesOf(line));
    return lines;
}

// The sink captures the list by reference, so the list must outlive every call the sink is given.
// Each test keeps it as a local across those calls.
book::LineSink collectInto(QList<QByteArray> &lines)
{
    return [&lines](const std::string &line) { lines.append(bytesOf(line)); };
}

// A book pair: the companion holds the same sections with scrambled words.
const QByteArray kBookText = "Frasorio di prova\r\n"
                             "4\r\n"
                             "[1]\r\n"
                             "Il libro di prova\r\n"
                             "----------\r\n"
                             "[2]\r\n"
                             "Capitolo primo (3)\r\n"
                             "Capitolo secondo (4)\r\n"
                             "----------\r\n"
                             "[3]\r\n"
                             "Uno due tre.\r\n"
                             "\r\n"
                             "Quattro cinque.\r\n"
                             "----------\r\n"
                             "[4]\r\n"
                             "Sei sette.\r\n"
                             "----------\r\n";
// It has the same head and section numbers as kBookText, but each content line has its words
// reordered. A test can therefore tell which file of the pair a section was read from.
const QByteArray kCompanionText = "Frasorio di prova\r\n"
                                  "4\r\n"
                                  "[1]\r\n"
                                  "prova di libro Il\r\n"
                                  "----------\r\n"
                                  "[2]\r\n"
                                  "primo Capitolo (3)\r\n"
                                  "secondo Capitolo (4)\r\n"
                                  "----------\r\n"
                                  "[3]\r\n"
                                  "tre. Uno due\r\n"
                                  "\r\n"
                                  "cinque. Quattro\r\n"
                                  "----------\r\n"
                                  "[4]\r\n"
                                  "sette. Sei\r\n"
                                  "----------\r\n";

} // namespace

// Most reading tests run every row both from memory and from a file through ReaderSource. The
// error tests also check the path and line that the BookError carries.
class TestSections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findSectionMarker_data();
    void findSectionMarker();
    void findSectionMarkerMissing_data();
    void findSectionMarkerMissing();
    void findSectionMarkerOnlyLooksForward();
    void readSectionLines_data();
    void readSectionLines();
    void readCountLine_data();
    void readCountLine();
    void readCountLineErrors_data();
    void readCountLineErrors();
    void companionPathByName_data();
    void companionPathByName();
    void companionPathInFolder_data();
    void companionPathInFolder();
    void contentsEntrySection_data();
    void contentsEntrySection();
    void contentsEntrySectionErrors_data();
    void contentsEntrySectionErrors();
    void loadSection_data();
    void loadSection();
    void loadSectionErrors_data();
    void loadSectionErrors();
    void loadContents_data();
    void loadContents();
    void loadContentsOfMissingBook();
};

void TestSections::findSectionMarker_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("section");
    QTest::addColumn<long>("markerLine");
    QTest::addColumn<QList<QByteArray>>("rest");

    // Each row gives the bytes, the section searched for, the 1-based line where the marker must
    // be found, and the lines left after it. The marker must be a line that is exactly "[" +
    // number + "]" once its CRs are dropped.
    QTest::newRow("marker on the first line")
        << QByteArray("[3]\nuno\n") << 3 << 1L << QList<QByteArray> { "uno" };
    QTest::newRow("marker after head and other sections")
        << QByteArray("Libro\n3\n[1]\ntitolo\n----------\n[3]\ntre\n----------\n") << 3 << 6L
        << QList<QByteArray> { "tre", "----------" };
    QTest::newRow("sections out of order")
        << QByteArray("[5]\ncinque\n----------\n[2]\ndue\n") << 2 << 4L << QList<QByteArray> { "due" };
    // The search stops at the first match, so the second "[4]" and everything after it stay
    // unread.
    QTest::newRow("first of two equal markers wins")
        << QByteArray("[4]\nprimo\n----------\n[4]\nsecondo\n") << 4 << 1L
        << QList<QByteArray> { "primo", "----------", "[4]", "secondo" };
    // The number is compared as written, so a leading zero, a sign or an extra digit gives a
    // different marker and is passed over.
    QTest::newRow("[03] is not the marker of 3")
        << QByteArray("[03]\nno\n[3]\nsi\n") << 3 << 3L << QList<QByteArray> { "si" };
    QTest::newRow("marker with trailing blank is not the marker")
        << QByteArray("[3] \nno\n[3]\nsi\n") << 3 << 3L << QList<QByteArray> { "si" };
    QTest::newRow("marker with leading blank is not the marker")
        << QByteArray(" [3]\nno\n[3]\nsi\n") << 3 << 3L << QList<QByteArray> { "si" };
    QTest::newRow("[+3] is not the marker of 3")
        << QByteArray("[+3]\nno\n[3]\nsi\n") << 3 << 3L << QList<QByteArray> { "si" };
    QTest::newRow("[13] is not the marker of 3")
        << QByteArray("[13]\nno\n[3]\nsi\n") << 3 << 3L << QList<QByteArray> { "si" };
    // The search knows nothing of section bounds. Any line equal to "[3]" counts, even one inside
    // section 1's content.
    QTest::newRow("content line [3] inside section 1 is taken")
        << QByteArray("[1]\ntitolo\n[3]\ndentro\n----------\n[3]\nvero\n") << 3 << 3L
        << QList<QByteArray> { "dentro", "----------", "[3]", "vero" };
    QTest::newRow("marker with CR LF")
        << QByteArray("x\r\n[3]\r\nsi\r\n") << 3 << 2L << QList<QByteArray> { "si" };
    // CRs are removed before the line is compared, as readLine removes them, so "[3\r]" matches.
    QTest::newRow("marker with CR inside")
        << QByteArray("[3\r]\nsi\n") << 3 << 1L << QList<QByteArray> { "si" };
    QTest::newRow("marker as last line without LF")
        << QByteArray("x\n[3]") << 3 << 2L << QList<QByteArray> {};
    QTest::newRow("CRs before the marker are dropped")
        << QByteArray("no\n\r\r[3]\nsi\n") << 3 << 2L << QList<QByteArray> { "si" };
    // Once its CR is dropped, "a\r[3]" becomes "a[3]", which is not the marker. Only CRs with
    // nothing else before the bracket vanish without a trace.
    QTest::newRow("text then CR before [3] is not the marker")
        << QByteArray("a\r[3]\nno\n[3]\nsi\n") << 3 << 3L << QList<QByteArray> { "si" };
    QTest::newRow("[3] inside lines before the marker")
        << QByteArray("vedi [3] qui\nx[3]\n[3]\nsi\n") << 3 << 3L << QList<QByteArray> { "si" };
    // 100000 lines come before the marker, so its line number must be counted as 100001.
    QTest::newRow("many lines without [ counted") << QByteArray("riga\r\n").repeated(100000) + "[3]\r\nsi\r\n"
                                                  << 3 << 100001L << QList<QByteArray> { "si" };

    // Around the reader's reads: a marker split by a refill, lines longer
    // than a read, a marker whose CRs run past a read.
    constexpr int kRead = int(LineReader::kMaxReadSize);
    // Shifts -5 to +1 put the first LF at offsets kRead-5 to kRead+1, so the marker and its CRs
    // fall on each side of the first refill. Example: shift -2 puts the LF at kRead-2 and "[" at
    // kRead-1, so "[" and "3" come from different reads.
    for (const int shift : { -5, -4, -3, -2, -1, 0, 1 }) {
        QTest::addRow("marker with CR at read boundary %+d", shift) << QByteArray(kRead + shift, 'x')
                + "\n[3\r]\r\nsi\n" << 3 << 2L << QList<QByteArray> { "si" };
        QTest::addRow("CRs before the marker at read boundary %+d", shift) << QByteArray(kRead + shift, 'x')
                + "\n\r\r[3]\nsi\n" << 3 << 2L << QList<QByteArray> { "si" };
    }
    QTest::newRow("skipped line longer than a read") << QByteArray(3 * kRead, '[') + "\n[3]\nsi\n"
                                                     << 3 << 2L << QList<QByteArray> { "si" };
    QTest::newRow("CRs inside the marker longer than a read") << "[3" + QByteArray(kRead + 7, '\r')
            + "]\nsi\n" << 3 << 1L << QList<QByteArray> { "si" };
    QTest::newRow("near miss longer than a read") << "[3" + QByteArray(kRead + 7, '\r') + "]]\n[3]\nsi\n"
                                                  << 3 << 2L << QList<QByteArray> { "si" };
}

// After FindSectionMarker the reader stands just past the marker line. lineNumber is the marker's
// line, and the next read gives the first content line.
void TestSections::findSectionMarker()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, section);
    QFETCH(long, markerLine);
    QFETCH(QList<QByteArray>, rest);

    ReaderSource source(bytes);
    for (const ReadFrom from : { ReadFrom::Memory, ReadFrom::File }) {
        const auto reader = source.open(from);
        book::FindSectionMarker(*reader, section);
        QCOMPARE(reader->lineNumber(), markerLine);
        QVERIFY2(remainingLines(*reader) == rest, nameOf(from));
    }
}

void TestSections::findSectionMarkerMissing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("message");

    // The "not found" message puts the searched number in brackets, here "[7]", even for an empty
    // file.
    QTest::newRow("empty file") << QByteArray() << 7 << "Section [7] not found";
    // Every line is a near miss: leading zero, trailing or leading blank, sign, other digits, no
    // brackets, no closing bracket.
    QTest::newRow("only look-alike markers")
        << QByteArray("[07]\n[7] \n [7]\n[+7]\n[17]\n[70]\n7\n[7\n") << 7 << "Section [7] not found";
    QTest::newRow("marker inside a longer line") << QByteArray("vedi [7]\n") << 7 << "Section [7] not found";
    // A last line without LF must match as a whole line. The extra "x" makes it a miss.
    QTest::newRow("last line longer than the marker")
        << QByteArray("x\n[7]x") << 7 << "Section [7] not found";
    QTest::newRow("last line a start of the marker") << QByteArray("x\n[7") << 7 << "Section [7] not found";
    QTest::newRow("other sections only")
        << QByteArray("[1]\nuno\n----------\n[2]\ndue\n----------\n") << 12 << "Section [12] not found";
}

void TestSections::findSectionMarkerMissing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, section);
    QFETCH(QString, message);

    ReaderSource source(bytes);
    for (const ReadFrom from : { ReadFrom::Memory, ReadFrom::File }) {
        const auto reader = source.open(from);
        const auto error = caughtBookError([&] { book::FindSectionMarker(*reader, section); });
        QVERIFY2(error, nameOf(from));
        QCOMPARE(messageOf(*error), message);
        // The path must be the reader's own: "book.txt" from memory, the full file path from a
        // file, as ReaderSource::path gives.
        QCOMPARE(QString::fromStdString(error->path()), QString::fromStdString(source.path(from)));
    }
}

void TestSections::findSectionMarkerOnlyLooksForward()
{
    BookPairFolder dir;
    QVERIFY(dir.write("book.txt", "[2]\ndue\n----------\n[3]\ntre\n----------\n"));
    const std::string path = dir.nativePath("book.txt");

    // The search goes on from where the reader stands, it does not rewind.
    LineReader reader(path);
    // Finding [3] consumes section 2's lines. The search for [2] then meets only the lines after
    // [3] and throws.
    book::FindSectionMarker(reader, 3);
    const auto error = caughtBookError([&] { book::FindSectionMarker(reader, 2); });
    QVERIFY(error);
    QCOMPARE(messageOf(*error), QString("Section [2] not found"));
}

void TestSections::readSectionLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<bool>("terminated");
    QTest::addColumn<QList<QByteArray>>("rest");

    // Each file starts right after a marker line, where the reader stands.
    QTest::newRow("terminator right away")
        << QByteArray("----------\ndopo\n") << QList<QByteArray> {} << true << QList<QByteArray> { "dopo" };
    QTest::newRow("lines then terminator")
        << QByteArray("uno\ndue\n----------\ndopo\n") << QList<QByteArray> { "uno", "due" } << true
        << QList<QByteArray> { "dopo" };
    QTest::newRow("empty lines keep their place")
        << QByteArray("\nuno\n\ndue\n\n----------\n") << QList<QByteArray> { "", "uno", "", "due", "" }
        << true << QList<QByteArray> {};
    QTest::newRow("CR LF lines and terminator")
        << QByteArray("uno\r\n----------\r\ndopo\r\n") << QList<QByteArray> { "uno" } << true
        << QList<QByteArray> { "dopo" };
    QTest::newRow("terminator without final LF")
        << QByteArray("uno\n----------") << QList<QByteArray> { "uno" } << true << QList<QByteArray> {};
    // Only exactly ten hyphens end a section. A trailing blank, nine hyphens or eleven hyphens
    // make an ordinary content line, and the real terminator follows it.
    QTest::newRow("terminator with trailing blank is content")
        << QByteArray("---------- \n----------\n") << QList<QByteArray> { "---------- " } << true
        << QList<QByteArray> {};
    QTest::newRow("nine hyphens is content")
        << QByteArray("---------\n----------\n") << QList<QByteArray> { "---------" } << true
        << QList<QByteArray> {};
    QTest::newRow("eleven hyphens is content")
        << QByteArray("-----------\n----------\n") << QList<QByteArray> { "-----------" } << true
        << QList<QByteArray> {};
    // A marker of another section does not end the section. It is passed to the sink like any
    // other line.
    QTest::newRow("marker of another section is content")
        << QByteArray("uno\n[4]\ndue\n----------\n") << QList<QByteArray> { "uno", "[4]", "due" } << true
        << QList<QByteArray> {};
    QTest::newRow("only the first terminator ends the section")
        << QByteArray("uno\n----------\ndue\n----------\n") << QList<QByteArray> { "uno" } << true
        << QList<QByteArray> { "due", "----------" };
    // With no terminator, every remaining line still reaches the sink and ReadSectionLines returns
    // false at the end of the file.
    QTest::newRow("missing terminator") << QByteArray("uno\n\ndue") << QList<QByteArray> { "uno", "", "due" }
                                        << false << QList<QByteArray> {};
    QTest::newRow("nothing left in the file")
        << QByteArray() << QList<QByteArray> {} << false << QList<QByteArray> {};
}

void TestSections::readSectionLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(bool, terminated);
    QFETCH(QList<QByteArray>, rest);

    ReaderSource source(bytes);
    for (const ReadFrom from : { ReadFrom::Memory, ReadFrom::File }) {
        const auto reader = source.open(from);
        QList<QByteArray> read;
        // The return value tells whether the terminator was met. The terminator is consumed but
        // not passed to the sink, as the remaining lines show.
        QCOMPARE(book::ReadSectionLines(*reader, collectInto(read)), terminated);
        QVERIFY2(read == lines, nameOf(from));
        QVERIFY2(remainingLines(*reader) == rest, nameOf(from));
    }
}

void TestSections::readCountLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");

    QTest::newRow("count on line 2") << QByteArray("Libro\n12\n[1]\n") << 12;
    QTest::newRow("CR LF file") << QByteArray("Libro\r\n12\r\n[1]\r\n") << 12;
    QTest::newRow("count line without line end") << QByteArray("Libro\n9") << 9;
    // Leading blanks are accepted before the count, but a trailing blank is refused, as
    // readCountLineErrors shows.
    QTest::newRow("count with leading blanks") << QByteArray("Libro\n  5\n") << 5;
    // "$" marks a hexadecimal count: $10 is 1*16 + 0 = 16.
    QTest::newRow("hexadecimal count") << QByteArray("Libro\n$10\n") << 16;
    QTest::newRow("line 1 is free text even if numeric") << QByteArray("99\n3\n") << 3;
    QTest::newRow("line 1 longer than a read") << QByteArray(600 * 1024, 'L') + "\r\n6\r\n" << 6;
}

void TestSections::readCountLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);

    ReaderSource source(bytes);
    for (const ReadFrom from : { ReadFrom::Memory, ReadFrom::File })
        QCOMPARE(book::readCountLine(*source.open(from)), count);
}

void TestSections::readCountLineErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty file") << QByteArray() << "'' is not a valid integer value";
    QTest::newRow("one line only") << QByteArray("12\n") << "'' is not a valid integer value";
    QTest::newRow("empty count line") << QByteArray("Libro\n\n3\n") << "'' is not a valid integer value";
    QTest::newRow("count with trailing blank")
        << QByteArray("Libro\n7 \n") << "'7 ' is not a valid integer value";
    QTest::newRow("count in words") << QByteArray("Libro\nsette\n") << "'sette' is not a valid integer value";
    // 2147483648 is one more than 2147483647, the largest 32-bit signed int, so it is refused
    // rather than wrapped.
    QTest::newRow("count too large") << QByteArray("Libro\n2147483648\n")
                                     << "'2147483648' is not a valid integer value";
}

void TestSections::readCountLineErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    ReaderSource source(bytes);
    for (const ReadFrom from : { ReadFrom::Memory, ReadFrom::File }) {
        const auto reader = source.open(from);
        const auto error = caughtBookError([&] { book::readCountLine(*reader); });
        QVERIFY2(error, nameOf(from));
        QCOMPARE(messageOf(*error), message);
        QCOMPARE(QString::fromStdString(error->path()), QString::fromStdString(source.path(from)));
        QCOMPARE(error->line(), 2L);
    }
}

void TestSections::companionPathByName_data()
{
    QTest::addColumn<QString>("bookPath");
    QTest::addColumn<QString>("companion");

    // The folder "/nowhere" is never created, so with nothing to look at, the extension becomes
    // lower-case ".tx2" whatever case the book's extension had.
    QTest::newRow("lower-case .txt") << "/nowhere/Libro.txt"
                                     << "/nowhere/Libro.tx2";
    QTest::newRow("upper-case .TXT, no companion") << "/nowhere/Libro.TXT"
                                                   << "/nowhere/Libro.tx2";
    // A path that already names a companion comes back unchanged.
    QTest::newRow("companion given") << "/nowhere/Libro.tx2"
                                     << "/nowhere/Libro.tx2";
    // Only the last path part's extension is replaced. Dots in folder names, even a folder called
    // "c.txt", are left alone.
    QTest::newRow("dots in folder names") << "/nowhere/a.b/c.txt/Libro.txt"
                                          << "/nowhere/a.b/c.txt/Libro.tx2";
    QTest::newRow("relative path") << "NoSuchBook.txt"
                                   << "NoSuchBook.tx2";
}

void TestSections::companionPathByName()
{
    QFETCH(QString, bookPath);
    QFETCH(QString, companion);

    QCOMPARE(QString::fromStdString(book::CompanionPath(bookPath.toStdString())), companion);
}

void TestSections::companionPathInFolder_data()
{
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<QByteArray>("companion");

    // In a real folder the companion's case is taken from the files present. A file named exactly
    // with ".tx2" is found directly.
    QTest::newRow("exact name") << QByteArrayList { "c.txt", "c.tx2" } << QByteArray("c.txt")
                                << QByteArray("c.tx2");
    QTest::newRow("upper-case book, lower-case companion")
        << QByteArrayList { "c.TXT", "c.tx2" } << QByteArray("c.TXT") << QByteArray("c.tx2");
    QTest::newRow("upper-case book and companion")
        << QByteArrayList { "E.TXT", "E.TX2" } << QByteArray("E.TXT") << QByteArray("E.TX2");
    QTest::newRow("lower-case book, upper-case companion")
        << QByteArrayList { "c.txt", "c.TX2" } << QByteArray("c.txt") << QByteArray("c.TX2");
    // An exact-case "c.tx2" is preferred over the case match "c.TX2".
    QTest::newRow("exact name wins over a case match")
        << QByteArrayList { "c.TXT", "c.TX2", "c.tx2" } << QByteArray("c.TXT") << QByteArray("c.tx2");
    // Both names match when case is ignored, so byte order decides. At the third byte 'T' (0x54) <
    // 't' (0x74), so "c.Tx2" comes before "c.tX2".
    QTest::newRow("several case matches: first in byte order")
        << QByteArrayList { "c.TXT", "c.tX2", "c.Tx2" } << QByteArray("c.TXT") << QByteArray("c.Tx2");
    // Each book keeps its own companion: "ABC.txt" gets "ABC.tx2" even though "abc.tx2" also
    // matches when case is ignored.
    QTest::newRow("names equal but for case stay apart") << QByteArrayList { "abc.txt", "ABC.txt", "abc.tx2",
        "ABC.tx2" } << QByteArray("ABC.txt") << QByteArray("ABC.tx2");
    // The whole companion name is matched without case, so the stem "Libro" finds "LIBRO.TX2".
    QTest::newRow("case match of the whole name")
        << QByteArrayList { "Libro.TXT", "LIBRO.TX2" } << QByteArray("Libro.TXT") << QByteArray("LIBRO.TX2");
    // With no match at all, the exact-case ".tx2" name is returned even though no such file
    // exists. "c.tx3" and "d.tx2" do not count.
    QTest::newRow("no companion: the exact name")
        << QByteArrayList { "c.TXT", "c.tx3", "d.tx2" } << QByteArray("c.TXT") << QByteArray("c.tx2");
    // A name byte above 0x7F is carried through unchanged, both for matching and in the returned
    // path.
    QTest::newRow("Windows-1252 name") << QByteArrayList { "caff\xe8.TXT", "caff\xe8.tx2" }
                                       << QByteArray("caff\xe8.TXT") << QByteArray("caff\xe8.tx2");
    // The entry matched by case is a folder, and its name is still returned as the companion.
    QTest::newRow("a case match that is a folder")
        << QByteArrayList { "c.TXT", "c.TX2/" } << QByteArray("c.TXT") << QByteArray("c.TX2");
}

void TestSections::companionPathInFolder()
{
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArray, book);
    QFETCH(QByteArray, companion);

    BookPairFolder dir;
    QVERIFY(dir.isValid());
    for (const QByteArray &file : files) {
        // Names ending in "/" become folders, with the slash dropped. All other names become files
        // holding one line.
        if (file.endsWith('/'))
            QVERIFY(std::filesystem::create_directory(dir.nativePath(file.chopped(1))));
        else
            QVERIFY(dir.writeNative(file, "x\n"));
    }
    // The paths are compared as bytes rather than QString, so names that are not UTF-8 compare
    // exactly.
    QCOMPARE(QByteArray::fromStdString(book::CompanionPath(dir.nativePath(book))),
        QByteArray::fromStdString(dir.nativePath(companion)));
}

void TestSections::contentsEntrySection_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("section");

    // The section number is read from the text after the first "(" of a contents line.
    QTest::newRow("Capitolo terzo (5)") << "Capitolo terzo (5)" << 5;
    QTest::newRow("first parentheses win") << "Capitolo (12) e (3)" << 12;
    // No ")" is needed: the number runs to the end of the entry.
    QTest::newRow("no closing parenthesis") << "Capitolo (5" << 5;
    QTest::newRow("parentheses at start") << "(7) Capitolo" << 7;
    // A blank right after "(" is accepted, as leading blanks are for the count line.
    QTest::newRow("blank after opening parenthesis") << "Capitolo ( 8)" << 8;
    // "$" marks hexadecimal here too: $1A is 1*16 + 10 = 26.
    QTest::newRow("hexadecimal number") << "Capitolo ($1A)" << 26;
}

void TestSections::contentsEntrySection()
{
    QFETCH(QString, entry);
    QFETCH(int, section);

    QCOMPARE(book::contentsEntrySection(entry.toStdString()), section);
}

void TestSections::contentsEntrySectionErrors_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");

    QTest::newRow("no parenthesis") << "Capitolo terzo"
                                    << "'' is not a valid integer value";
    QTest::newRow("empty entry") << ""
                                 << "'' is not a valid integer value";
    QTest::newRow("letter in parentheses") << "Capitolo (x)"
                                           << "'x' is not a valid integer value";
    QTest::newRow("empty parentheses") << "Capitolo ()"
                                       << "'' is not a valid integer value";
    // A blank before ")" ends up in the number's text and is refused.
    QTest::newRow("blank before closing parenthesis") << "Capitolo (5 )"
                                                      << "'5 ' is not a valid integer value";
    // The first "(" is the last character, so the text after it is empty, whatever comes before.
    QTest::newRow("closing before opening parenthesis") << "Capitolo )5("
                                                        << "'' is not a valid integer value";
}

void TestSections::contentsEntrySectionErrors()
{
    QFETCH(QString, entry);
    QFETCH(QString, message);

    const auto error = caughtBookError([&] { book::contentsEntrySection(entry.toStdString()); });
    QVERIFY(error);
    QCOMPARE(messageOf(*error), message);
}

void TestSections::loadSection_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("section");
    QTest::addColumn<QList<QByteArray>>("lines");

    QTest::newRow("title from book file") << "Libro.txt" << 1 << QList<QByteArray> { "Il libro di prova" };
    QTest::newRow("chapter from book file")
        << "Libro.txt" << 3 << QList<QByteArray> { "Uno due tre.", "", "Quattro cinque." };
    QTest::newRow("chapter from companion")
        << "Libro.tx2" << 3 << QList<QByteArray> { "tre. Uno due", "", "cinque. Quattro" };
    QTest::newRow("last chapter from companion") << "Libro.tx2" << 4 << QList<QByteArray> { "sette. Sei" };
}

void TestSections::loadSection()
{
    QFETCH(QString, fileName);
    QFETCH(int, section);
    QFETCH(QList<QByteArray>, lines);

    BookPairFolder dir;
    // writePair stores the pair under the stem "Libro", which the rows open as Libro.txt and
    // Libro.tx2.
    QVERIFY(dir.writePair("Libro", kBookText, kCompanionText));

    QList<QByteArray> read;
    // Only the section's content lines reach the sink. The marker and the terminator are not
    // passed on.
    book::loadSection(dir.nativePath(fileName), section, collectInto(read));
    QCOMPARE(read, lines);

    // The bytes overload must give the same lines as the file it stands for. The book or the
    // companion text is picked by the row's file name.
    const QByteArray &bytes = fileName.endsWith(".txt") ? kBookText : kCompanionText;
    QList<QByteArray> readFromBytes;
    book::loadSection(std::string_view(bytes.constData(), size_t(bytes.size())), fileName.toStdString(),
        section, collectInto(readFromBytes));
    QCOMPARE(readFromBytes, lines);
}

void TestSections::loadSectionErrors_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file") << "Assente.txt" << 3 << "File not found";
    QTest::newRow("missing section") << "Libro.txt" << 9 << "Section [9] not found";
    QTest::newRow("missing section in companion") << "Libro.tx2" << 5 << "Section [5] not found";
}

void TestSections::loadSectionErrors()
{
    QFETCH(QString, fileName);
    QFETCH(int, section);
    QFETCH(QString, message);

    BookPairFolder dir;
    QVERIFY(dir.writePair("Libro", kBookText, kCompanionText));

    QList<QByteArray> read;
    const auto error
        = caughtBookError([&] { book::loadSection(dir.nativePath(fileName), section, collectInto(read)); });
    QVERIFY(error);
    QCOMPARE(messageOf(*error), message);
    // The sink got nothing, because each failure comes before any content line is read.
    QVERIFY(read.isEmpty());

    // Only the Libro rows have bytes to load. The missing-file row has no text to pass from
    // memory.
    if (fileName.startsWith("Libro")) {
        const QByteArray &bytes = fileName.endsWith(".txt") ? kBookText : kCompanionText;
        const auto bytesError = caughtBookError([&] {
            book::loadSection(std::string_view(bytes.constData(), size_t(bytes.size())),
                fileName.toStdString(), section, collectInto(read));
        });
        QVERIFY(bytesError);
        QCOMPARE(messageOf(*bytesError), message);
        // From bytes, the error's path is the name passed in, here the bare file name.
        QCOMPARE(QString::fromStdString(bytesError->path()), fileName);
        // The same lines are read before the failure, so both errors must name the same line.
        QCOMPARE(bytesError->line(), error->line());
    }
}

void TestSections::loadContents_data()
{
    QTest::addColumn<QString>("fileName");

    QTest::newRow("lower-case name") << "Libro.txt";
    QTest::newRow("upper-case name") << "LIBRO.TXT";
}

void TestSections::loadContents()
{
    QFETCH(QString, fileName);

    BookPairFolder dir;
    QVERIFY(dir.write(fileName, kBookText));
    QVERIFY(dir.write("Libro.tx2", kCompanionText));

    // The contents come from the chosen file itself, whatever its case.
    QList<QByteArray> read;
    book::loadContents(dir.nativePath(fileName), collectInto(read));
    // These are section [2] of kBookText, in unscrambled words, so they cannot have come from the
    // companion.
    QCOMPARE(read, (QList<QByteArray> { "Capitolo primo (3)", "Capitolo secondo (4)" }));
}

void TestSections::loadContentsOfMissingBook()
{
    BookPairFolder dir;
    // The folder holds only "libro.txt". Opening "Libro.txt" by its exact name must fail, and no
    // case-insensitive match is tried for the chosen book.
    QVERIFY(dir.write("libro.txt", kBookText));
    const std::string chosen = dir.nativePath("Libro.txt");

    QList<QByteArray> read;
    const auto error = caughtBookError([&] { book::loadContents(chosen, collectInto(read)); });
    QVERIFY(error);
    QCOMPARE(messageOf(*error), QString("File not found"));
    QCOMPARE(QString::fromStdString(error->path()), QString::fromStdString(chosen));
}

QTEST_GUILESS_MAIN(TestSections)
#include "test_sections.moc"
