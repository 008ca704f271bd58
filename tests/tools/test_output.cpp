// SPDX-License-Identifier: GPL-3.0-or-later
// The real frasorio-libro executable with a standard output that cannot be
// written: the report would be lost, so the run must fail and say so.

#include "tool_fixture.h"

#include <QProcess>
#include <QTest>

using namespace tool_fixture;

class TestOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failsWhenOutputIsLost_data();
    void failsWhenOutputIsLost();
};

// Each row gives a shell redirection applied to the tool's own standard streams, the arguments
// with BOOK standing for the book's path, the expected exit code and the exact expected standard
// error.
void TestOutput::failsWhenOutputIsLost_data()
{
    QTest::addColumn<QString>("redirect"); // for the shell
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("error");

    // The system's error text for the failed write follows this prefix: /dev/full takes no data
    // and refuses every write with "No space left on device", and a closed descriptor gives "Bad
    // file descriptor".
    const QByteArray failure = "frasorio-libro: cannot write to standard output: ";
    QTest::newRow("check into /dev/full")
        << ">/dev/full" << QStringList { "check", "BOOK" } << 1 << failure + "No space left on device\n";
    QTest::newRow("check with output closed")
        << ">&-" << QStringList { "check", "BOOK" } << 1 << failure + "Bad file descriptor\n";
    QTest::newRow("help into /dev/full")
        << ">/dev/full" << QStringList { "--help" } << 1 << failure + "No space left on device\n";
    QTest::newRow("scramble with output closed")
        << ">&-" << QStringList { "scramble", "--force", "BOOK" } << 1 << failure + "Bad file descriptor\n";
    // Control rows: /dev/null accepts every write, so the run succeeds with nothing on standard
    // error, even when standard input and standard error are closed.
    QTest::newRow("check into /dev/null")
        << ">/dev/null" << QStringList { "check", "BOOK" } << 0 << QByteArray();
    QTest::newRow("check with input and error closed")
        << "<&- 2>&- >/dev/null" << QStringList { "check", "BOOK" } << 0 << QByteArray();
}

void TestOutput::failsWhenOutputIsLost()
{
    QFETCH(QString, redirect);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, error);
    BookPairFolder dir;
    QVERIFY(dir.writePair("libro", kBook, kCompanion));
    const QString book = dir.filePath("libro.txt");
    // The placeholder is replaced by the book's full path in every argument that equals it.
    args.replaceInStrings("BOOK", book);

    QProcess tool;
    // The tool's path and arguments reach the script as $0 and $@, so they are never quoted into
    // the command text; exec replaces the shell, so the redirection applies to the tool and the
    // exit code read below is the tool's own.
    tool.start("/bin/sh",
        QStringList { "-c", "exec \"$0\" \"$@\" " + redirect, QStringLiteral(FRASORIO_LIBRO) } + args);
    QVERIFY(tool.waitForFinished(60000));
    // A run ended by a signal fails here instead of being read as an exit code.
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.readAllStandardError(), error);
    QCOMPARE(tool.exitCode(), status);
    // Nothing is written when the run cannot report.
    QCOMPARE(dir.read("libro.tx2"), kCompanion);
}

QTEST_GUILESS_MAIN(TestOutput)
#include "test_output.moc"
