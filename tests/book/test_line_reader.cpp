// SPDX-License-Identifier: GPL-3.0-or-later
#include "book_test_support.h"
#include "line_reader.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <string>

using namespace booktest;
using book::LineReader;

namespace {

// The reader's buffer size; lines near and past it exercise the refill path.
constexpr int kBuffer = int(LineReader::kMaxReadSize);

// Builds a line of one repeated byte. The buffer rows use it to put line ends at chosen offsets
// from kBuffer.
QByteArray filled(int length, char c)
{
    return QByteArray(length, c);
}

} // namespace

// The reading tests open every row twice through ReaderSource, once from memory and once from a
// file. Both paths must give the same lines, the same line numbers and the same end behaviour.
class TestLineReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readLines_data();
    void readLines();
    void skipsAgreeWithReadLine_data();
    void skipsAgreeWithReadLine();
    void readRawLines_data();
    void readRawLines();
    void openErrors_data();
    void openErrors();
    void notRegularFiles_data();
    void notRegularFiles();
    void linkToRegularFileReads();
    void fileErrorMessage_data();
    void fileErrorMessage();
};

void TestLineReader::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");

    QTest::newRow("empty file") << QByteArray() << QList<QByteArray> {};
    QTest::newRow("one line ending in LF") << QByteArray("a\n") << QList<QByteArray> { "a" };
    QTest::newRow("last line without LF") << QByteArray("a\nb") << QList<QByteArray> { "a", "b" };
    QTest::newRow("LF only") << QByteArray("\n") << QList<QByteArray> { "" };
    // A lone CR still gives one line, and that line is empty. A CR is content that gets removed,
    // not a line end.
    QTest::newRow("CR only") << QByteArray("\r") << QList<QByteArray> { "" };
    QTest::newRow("empty lines keep their place")
        << QByteArray("a\n\n\nb\n") << QList<QByteArray> { "a", "", "", "b" };
    QTest::newRow("LF file") << QByteArray("[1]\nUno due.\n----------\n")
                             << QList<QByteArray> { "[1]", "Uno due.", "----------" };
    QTest::newRow("CR LF file") << QByteArray("[1]\r\nUno due.\r\n----------\r\n")
                                << QList<QByteArray> { "[1]", "Uno due.", "----------" };
    QTest::newRow("CR LF file without final line end")
        << QByteArray("a\r\nb") << QList<QByteArray> { "a", "b" };
    // Only LF splits lines, and every CR is removed wherever it sits. That is why "a\r\r\n" gives
    // the single line "a".
    QTest::newRow("CR inside a line is dropped") << QByteArray("[2\r]\n") << QList<QByteArray> { "[2]" };
    QTest::newRow("CR at line start is dropped") << QByteArray("\rab\n") << QList<QByteArray> { "ab" };
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb\n") << QList<QByteArray> { "a", "b" };
    // After "a\n", the rest "\r\n" is a line holding only a CR. Once the CR is dropped, that line
    // is empty.
    QTest::newRow("LF CR LF gives one empty line")
        << QByteArray("a\n\r\nb") << QList<QByteArray> { "a", "", "b" };
    QTest::newRow("bytes 0x80 to 0xFF")
        << QByteArray("\x80\xe0\xe8\xff\n\xa0") << QList<QByteArray> { "\x80\xe0\xe8\xff", "\xa0" };
    // The explicit length 6 is needed because QByteArray built from a plain char pointer stops at
    // the first NUL. The reader keeps NULs as ordinary content.
    QTest::newRow("NUL bytes") << QByteArray("a\0b\n\0\n", 6)
                               << QList<QByteArray> { QByteArray("a\0b", 3), QByteArray(1, '\0') };

    // A long line between short ones must come back whole, and the lines around it must keep their
    // places and numbers.
    const QByteArray longLine = filled(600000, 'w');
    QTest::newRow("line of 600000 bytes")
        << (QByteArray("a\n") + longLine + "\nb") << QList<QByteArray> { "a", longLine, "b" };
    QTest::newRow("line of 600000 bytes with CR LF")
        << (longLine + "\r\n" + longLine) << QList<QByteArray> { longLine, longLine };
    // The line fills exactly kBuffer bytes, so its LF sits at offset kBuffer, the first byte after
    // the first buffer's worth.
    QTest::newRow("line of exactly one buffer")
        << (filled(kBuffer, 'q') + "\nz") << QList<QByteArray> { filled(kBuffer, 'q'), "z" };

    // "abcdefghij" spans bytes kBuffer-3 .. kBuffer+6.
    const QByteArray first = filled(kBuffer - 4, 'x');
    QTest::newRow("line straddling the buffer boundary")
        << (first + "\nabcdefghij\nend\n") << QList<QByteArray> { first, "abcdefghij", "end" };

    // The CR is the last byte of the first buffer, the LF the first of the next.
    const QByteArray beforeCr = filled(kBuffer - 1, 'y');
    QTest::newRow("CR LF split by the buffer boundary")
        << (beforeCr + "\r\nnext") << QList<QByteArray> { beforeCr, "next" };
    // Here the LF is at offset kBuffer-1, the last byte of the first buffer's worth. The next line
    // therefore starts exactly where a refill begins.
    QTest::newRow("LF as the last byte of the buffer")
        << (filled(kBuffer - 1, 'y') + "\nnext") << QList<QByteArray> { filled(kBuffer - 1, 'y'), "next" };

    QList<QByteArray> many;
    QByteArray manyBytes;
    // Each expected line and its CR LF bytes are built in step. Each line takes 26 to 30 bytes, so
    // the whole text is over 1.5 million bytes.
    for (int i = 0; i < 60000; ++i) {
        many.append("Riga numero " + QByteArray::number(i) + " del libro.");
        manyBytes += many.back() + "\r\n";
    }
    QTest::newRow("60000 short lines over several buffers") << manyBytes << many;
}

// A fresh reader starts at line number 0, and each successful readLine adds one. At the end
// readLine returns false, empties its argument and leaves the count alone.
void TestLineReader::readLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);

    ReaderSource source(bytes);
    for (const ReadFrom from : { ReadFrom::Memory, ReadFrom::File }) {
        const auto reader = source.open(from);
        QCOMPARE(reader->lineNumber(), 0L);
        std::string line;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(reader->readLine(line),
                qPrintable(QString("line %1 missing %2").arg(i + 1).arg(nameOf(from))));
            if (bytesOf(line) != lines[i]) // compare by hand so long lines don't flood the log
                QFAIL(qPrintable(QString("line %1 differs %4: %2 bytes read, %3 expected")
                                     .arg(i + 1)
                                     .arg(line.size())
                                     .arg(lines[i].size())
                                     .arg(nameOf(from))));
            QCOMPARE(reader->lineNumber(), long(i + 1));
        }
        // The string is preloaded so the test shows that a failed readLine clears it rather than
        // keeping the previous text.
        line = "left over";
        QVERIFY(!reader->readLine(line));
        QCOMPARE(bytesOf(line), QByteArray());
        QCOMPARE(reader->lineNumber(), long(lines.size()));
        // The end stays the end.
        QVERIFY(!reader->readLine(line));
        // A second read past the end also fails and leaves the line count unchanged.
        QCOMPARE(reader->lineNumber(), long(lines.size()));
    }
}

void TestLineReader::skipsAgreeWithReadLine_data()
{
    // Every readLines row is reused, so skipLine and skipPastLine meet the same buffer-boundary
    // and CR cases.
    readLines_data();
}

// skipLine and skipPastLine take their own path through the buffer; they
// must split lines exactly as readLine does.
void TestLineReader::skipsAgreeWithReadLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);

    ReaderSource source(bytes);
    QList<qsizetype> targets;
    // skipPastLine stops at the first line equal to its argument, so only lines whose text first
    // appears at their own index can be targets, and at most six are taken. Example: for lines a,
    // "", "", b, the second empty line has indexOf 1, not 2, so the targets are 0, 1 and 3.
    for (qsizetype i = 0; i < lines.size() && targets.size() < 6; ++i) {
        if (lines.indexOf(lines[i]) == i)
            targets.append(i);
    }
    // The last line is added whenever its text is unique. This covers the case with no line after
    // the target, even when six earlier targets filled the list.
    if (!lines.isEmpty() && lines.indexOf(lines.last()) == lines.size() - 1)
        targets.append(lines.size() - 1);

    for (const ReadFrom from : { ReadFrom::Memory, ReadFrom::File }) {
        {
            const auto reader = source.open(from);
            long skipped = 0;
            // Each successful skipLine must raise lineNumber by exactly one. The total number of
            // skips must match the number of lines readLine gives.
            while (reader->skipLine())
                QCOMPARE(reader->lineNumber(), ++skipped);
            QCOMPARE(skipped, long(lines.size()));
        }
        for (const qsizetype target : targets) {
            const auto reader = source.open(from);
            QVERIFY2(reader->skipPastLine(lines[target].toStdString()), nameOf(from));
            QCOMPARE(reader->lineNumber(), long(target + 1));
            std::string line;
            // The reader must now stand just after the target: the next readLine gives the
            // following line, or fails if the target was last.
            if (target + 1 < lines.size()) {
                QVERIFY(reader->readLine(line));
                QVERIFY2(bytesOf(line) == lines[target + 1], nameOf(from));
            } else {
                QVERIFY(!reader->readLine(line));
            }
        }
        const auto reader = source.open(from);
        // No row contains this text, so the search reads to the end, returns false and leaves
        // lineNumber at the total line count.
        QVERIFY(!reader->skipPastLine("\x01 no such line"));
        QCOMPARE(reader->lineNumber(), long(lines.size()));
    }
}

// Raw lines keep every byte, including CRs and the final LF or CR LF. Only the split points are
// shared with readLine.
void TestLineReader::readRawLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("rawLines");

    QTest::newRow("empty file") << QByteArray() << QList<QByteArray> {};
    QTest::newRow("LF lines") << QByteArray("a\nb\n") << QList<QByteArray> { "a\n", "b\n" };
    QTest::newRow("CR LF lines, last without line end")
        << QByteArray("a\r\nb") << QList<QByteArray> { "a\r\n", "b" };
    QTest::newRow("CR inside a line is kept") << QByteArray("[2\r]\n") << QList<QByteArray> { "[2\r]\n" };
    QTest::newRow("CR only") << QByteArray("\r") << QList<QByteArray> { "\r" };
    // The CR stays with its LF in the middle raw line. Under readLine all three lines would come
    // back empty.
    QTest::newRow("empty lines") << QByteArray("\n\r\n\n") << QList<QByteArray> { "\n", "\r\n", "\n" };
    QTest::newRow("NUL and high bytes")
        << QByteArray("\0\xff\r\n\x80", 5) << QList<QByteArray> { QByteArray("\0\xff\r\n", 4), "\x80" };
    const QByteArray longLine = filled(600000, 'w') + "\r\n";
    QTest::newRow("line of 600000 bytes with CR LF")
        << (longLine + "z") << QList<QByteArray> { longLine, "z" };
}

// Each raw line must match byte for byte and move lineNumber as readLine does. At the end
// readRawLine fails and empties its argument.
void TestLineReader::readRawLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, rawLines);

    ReaderSource source(bytes);
    for (const ReadFrom from : { ReadFrom::Memory, ReadFrom::File }) {
        const auto reader = source.open(from);
        std::string raw;
        QByteArray joined;
        for (qsizetype i = 0; i < rawLines.size(); ++i) {
            QVERIFY(reader->readRawLine(raw));
            QVERIFY2(bytesOf(raw) == rawLines[i],
                qPrintable(QString("raw line %1 differs %2").arg(i + 1).arg(nameOf(from))));
            QCOMPARE(reader->lineNumber(), long(i + 1));
            // Joining the raw lines must rebuild the input exactly. This includes a last line
            // without a line end.
            joined += bytesOf(raw);
        }
        QVERIFY(!reader->readRawLine(raw));
        QCOMPARE(bytesOf(raw), QByteArray());
        // Tools write raw lines back: together they must be the file, byte for byte.
        QVERIFY(joined == bytes);
    }
}

// Each row opens a path inside a fresh folder. The row names the message the BookError must carry.
void TestLineReader::openErrors_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file") << "absent.txt"
                                  << "File not found";
    QTest::newRow("missing folder") << "absent/book.txt"
                                    << "File not found";
    // plain.txt is a regular file written by the test, so a path going through it fails with
    // ENOTDIR. fileErrorMessage maps that to "File not found", like a missing file.
    QTest::newRow("path through a regular file") << "plain.txt/book.txt"
                                                 << "File not found";
    // A name of 300 characters is longer than the usual 255-byte name limit, so the open fails
    // with ENAMETOOLONG, shown as "Invalid filename".
    QTest::newRow("file name of 300 characters") << QString(300, 'n') << "Invalid filename";
}

void TestLineReader::openErrors()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, message);

    BookPairFolder dir;
    // plain.txt has to exist for the "path through a regular file" row. The other rows never use
    // it.
    QVERIFY(dir.write("plain.txt", "x\n"));
    const std::string path = dir.nativePath(relativePath);

    // The LineReader constructor does the open and throws. The reader is built inside the lambda
    // only so the error can be caught.
    const auto error = caughtBookError([&] { LineReader reader(path); });
    QVERIFY(error);
    QCOMPARE(messageOf(*error), message);
    // The error's path is the full path passed to the constructor, not only the file name.
    QCOMPARE(QString::fromStdString(error->path()), QString::fromStdString(path));
}

void TestLineReader::notRegularFiles_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("folder") << "folder";
    QTest::newRow("link to a folder") << "link to folder";
    QTest::newRow("FIFO without a writer") << "fifo";
    QTest::newRow("link to a FIFO") << "link to fifo";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero";
    QTest::newRow("socket") << "socket";
    QTest::newRow("unreadable folder") << "unreadable folder";
}

// Each would block the open or the first read, or never end; all are
// refused at once. A hang here shows as the test's time-out.
void TestLineReader::notRegularFiles()
{
    QFETCH(QString, kind);

    BookPairFolder dir;
    QVERIFY(dir.isValid());
    const std::string target = dir.nativePath("target");
    const std::string path = dir.nativePath("zero.txt");
    if (kind == "folder" || kind == "unreadable folder") {
        // Mode 0 makes the folder unreadable. The expected message is still the not-regular-file
        // one, not "File access denied".
        QVERIFY(::mkdir(path.c_str(), kind == "folder" ? 0700 : 0) == 0);
    } else if (kind == "link to folder") {
        QVERIFY(::mkdir(target.c_str(), 0700) == 0);
        QVERIFY(::symlink(target.c_str(), path.c_str()) == 0);
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(path.c_str(), 0600) == 0);
    } else if (kind == "link to fifo") {
        QVERIFY(::mkfifo(target.c_str(), 0600) == 0);
        QVERIFY(::symlink(target.c_str(), path.c_str()) == 0);
    } else if (kind == "link to /dev/zero") {
        // The link leads to a device that never runs out of bytes, so reading it could not reach
        // an end.
        QVERIFY(::symlink("/dev/zero", path.c_str()) == 0);
    } else if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // sun_path is a fixed-size array. Checking the length first keeps the strcpy below within
        // it, even when the temporary folder's path is long.
        QVERIFY(path.size() < sizeof(address.sun_path));
        std::strcpy(address.sun_path, path.c_str());
        // A successful bind creates the socket file at path. Closing the descriptor leaves that
        // file in place for the reader to meet.
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
        ::close(fd);
        QVERIFY(bound);
    }

    const auto error = caughtBookError([&] { LineReader reader(path); });
    QVERIFY(error);
    // The message quotes only the last part of the path, 'zero.txt', while path() holds the full
    // path.
    QCOMPARE(messageOf(*error), QString("'zero.txt' is not a regular file"));
    QCOMPARE(QString::fromStdString(error->path()), QString::fromStdString(path));
}

// A symbolic link to a regular file is accepted and read through. The CR LF line comes back as
// "uno".
void TestLineReader::linkToRegularFileReads()
{
    BookPairFolder dir;
    QVERIFY(dir.write("target", "uno\r\n"));
    const std::string target = dir.nativePath("target");
    const std::string path = dir.nativePath("book.txt");
    QVERIFY(::symlink(target.c_str(), path.c_str()) == 0);

    LineReader reader(path);
    std::string line;
    QVERIFY(reader.readLine(line));
    QCOMPARE(bytesOf(line), QByteArray("uno"));
    QVERIFY(!reader.readLine(line));
}

void TestLineReader::fileErrorMessage_data()
{
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("message");

    // ENOENT and ENOTDIR share one message. So do EACCES, EPERM and EISDIR, and so do EMFILE and
    // ENFILE.
    QTest::newRow("ENOENT") << ENOENT << "File not found";
    QTest::newRow("ENOTDIR") << ENOTDIR << "File not found";
    QTest::newRow("EACCES") << EACCES << "File access denied";
    QTest::newRow("EPERM") << EPERM << "File access denied";
    QTest::newRow("EISDIR") << EISDIR << "File access denied";
    QTest::newRow("EMFILE") << EMFILE << "Too many open files";
    QTest::newRow("ENFILE") << ENFILE << "Too many open files";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Invalid filename";
    // Codes without their own text fall back to "I/O error" followed by the number. The ENOSPC row
    // builds its text from the macro's value.
    QTest::newRow("EIO") << EIO << "I/O error 5";
    QTest::newRow("ENOSPC") << ENOSPC << QString("I/O error %1").arg(ENOSPC);
}

void TestLineReader::fileErrorMessage()
{
    QFETCH(int, errorNumber);
    QFETCH(QString, message);

    QCOMPARE(QString::fromStdString(book::fileErrorMessage(errorNumber)), message);
}

QTEST_GUILESS_MAIN(TestLineReader)
#include "test_line_reader.moc"
