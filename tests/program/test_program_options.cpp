// SPDX-License-Identifier: GPL-3.0-or-later
#include "frasorio_config.h"

#include <QProcess>
#include <QTest>

namespace {

// The exit code of a refused command line, which refusesWithUsage expects.
constexpr int kUsageError = 2;

// One finished run; it keeps exitCode -1 and empty output when runProgram gives up, and no test
// expects -1.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program's environment with no display of any kind: whatever the
// options need must work before Qt looks for one.
QProcessEnvironment withoutDisplay()
{
    // The platform variable is removed with the display ones, so that the environment cannot
    // choose a platform that needs no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    return environment;
}

Run runProgram(const QStringList &arguments)
{
    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    program.start(QStringLiteral(FRASORIO_PROGRAM), arguments);
    // A program still running after 30 seconds is killed and waited for, and the empty Run makes
    // the caller's exit-code comparison fail.
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    // A crash also yields the empty Run, so its exit code is never compared as a normal one.
    if (program.exitStatus() != QProcess::NormalExit)
        return {};
    return { program.exitCode(), program.readAllStandardOutput(), program.readAllStandardError() };
}

} // namespace

class TestProgramOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsAndExits_data();
    void printsAndExits();
    void refusesWithUsage_data();
    void refusesWithUsage();
    void reportsLostOutput();
    void qtOptionsStillStartTheWindow();
};

void TestProgramOptions::printsAndExits_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("outputStart");

    const QByteArray usage = "Usage: frasorio [--help | --version]\n";
    const QByteArray version = "frasorio (" FRASORIO_TITLE ")\n";
    QTest::newRow("--help") << QStringList { "--help" } << usage;
    QTest::newRow("-h") << QStringList { "-h" } << usage;
    QTest::newRow("--version") << QStringList { "--version" } << version;
    // As this row expects, "--help" is taken as -style's value, so --version is the first option
    // the program reads.
    QTest::newRow("Qt option with its value first")
        << QStringList { "-style", "--help", "--version" } << version;
    QTest::newRow("Qt option with =value first") << QStringList { "-style=fusion", "--version" } << version;
    // -reverse takes no value, so the --help after it is still read.
    QTest::newRow("Qt flag first") << QStringList { "-reverse", "--help" } << usage;
    // The first option the program reads decides what it prints; the one after it is ignored.
    QTest::newRow("first of two wins") << QStringList { "--version", "--help" } << version;
}

void TestProgramOptions::printsAndExits()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, outputStart);

    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, 0);
    // Only the start of stdout is compared; on failure the whole output is printed.
    QVERIFY2(run.out.startsWith(outputStart), run.out.constData());
    // Nothing may go to stderr when the program prints and exits.
    QCOMPARE(run.err, QByteArray());
}

void TestProgramOptions::refusesWithUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("unknown long option")
        << QStringList { "--bogus" } << QByteArray("unknown option '--bogus'");
    QTest::newRow("unknown short option") << QStringList { "-x" } << QByteArray("unknown option '-x'");
    // A value glued on with = is refused by options that take none, Qt's -reverse included.
    QTest::newRow("help with a value")
        << QStringList { "--help=all" } << QByteArray("unknown option '--help=all'");
    QTest::newRow("Qt flag with a value")
        << QStringList { "-reverse=1" } << QByteArray("unknown option '-reverse=1'");
    QTest::newRow("argument") << QStringList { "Libro.txt" } << QByteArray("unexpected argument 'Libro.txt'");
    // The refusal names the first bad argument, even when --help follows it.
    QTest::newRow("unknown before --help")
        << QStringList { "--bogus", "--help" } << QByteArray("unknown option '--bogus'");
    QTest::newRow("Qt option without its value")
        << QStringList { "-platform" } << QByteArray("option '-platform' needs a value");
}

void TestProgramOptions::refusesWithUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);

    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, kUsageError);
    QCOMPARE(run.out, QByteArray());
    // Stderr is compared whole: the message, the usage line and the hint, each ending in a
    // newline.
    QCOMPARE(
        run.err, "frasorio: " + message + "\nUsage: frasorio [--help | --version]\nTry 'frasorio --help'.\n");
}

void TestProgramOptions::reportsLostOutput()
{
    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    // Every write to /dev/full fails, so the version text is lost and the program must end with 1
    // rather than 0 or kUsageError.
    program.setStandardOutputFile(QStringLiteral("/dev/full"));
    program.start(QStringLiteral(FRASORIO_PROGRAM), { QStringLiteral("--version") });
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
}

void TestProgramOptions::qtOptionsStillStartTheWindow()
{
    // Refused options end the program at once; the window runs until closed.
    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    program.start(
        QStringLiteral(FRASORIO_PROGRAM), { QStringLiteral("-platform"), QStringLiteral("offscreen") });
    QVERIFY(program.waitForStarted());
    // Still running after two seconds counts as the window having started; if it ended, its stderr
    // goes into the failure message.
    const bool ended = program.waitForFinished(2000);
    program.kill();
    program.waitForFinished();
    QVERIFY2(!ended, program.readAllStandardError().constData());
}

// The test itself needs no GUI; the program under test runs as its own process.
QTEST_GUILESS_MAIN(TestProgramOptions)
#include "test_program_options.moc"
