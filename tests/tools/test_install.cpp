// SPDX-License-Identifier: GPL-3.0-or-later
// frasorio-libro install: a checked pair copied into the user's book folder.

#include "tool_fixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using namespace tool_fixture;

using Files = QMap<QString, QByteArray>;
// The alias lets the map type pass through the macro without a comma splitting its argument, so it
// can be a test column.
Q_DECLARE_METATYPE(Files)

namespace {

// This pair has the title changed, so a replaced pair can be told from the new one.
const QByteArray kOldBook = replacedIn(kBook, "Titolo\n", "Vecchio\n");
const QByteArray kOldCompanion = replacedIn(kCompanion, "Titolo\n", "Vecchio\n");

// Each file is written under the folder. Writing stops at the first failure and returns false.
bool writeFiles(const QString &folder, const Files &files)
{
    for (auto file = files.begin(); file != files.end(); ++file) {
        if (!testsupport::writeFile(folder + QLatin1Char('/') + file.key(), file.value()))
            return false;
    }
    return true;
}

// Every entry of the folder with its bytes; none when it does not exist.
Files readFiles(const QString &folder)
{
    // Hidden and system entries are listed too, so that stray temporary files count. A folder that
    // does not exist lists nothing and gives an empty map.
    Files files;
    const QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names)
        files.insert(name, testsupport::readFile(folder + QLatin1Char('/') + name));
    return files;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // XDG_DATA_HOME is unset after each test function, so that a later test does not see the
    // temporary data home of an earlier one.
    void cleanup() { ::unsetenv("XDG_DATA_HOME"); }
    void installs_data();
    void installs();
    void needsAUserFolder();
    void danglingLinkNamed_data();
    void danglingLinkNamed();
    void racingInstallsLeaveOnePair_data();
    void racingInstallsLeaveOnePair();
    void failedBookLeavesOldPair_data();
    void failedBookLeavesOldPair();
};

// The user folder is frasorio/libri under a temporary XDG_DATA_HOME. An empty "before" map means
// that folder is not made.
void TestInstall::installs_data()
{
    QTest::addColumn<QString>("book"); // the argument, in the source folder
    QTest::addColumn<Files>("source");
    QTest::addColumn<Files>("userBefore"); // null map: the folder does not exist
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("status");
    QTest::addColumn<Files>("userAfter"); // null map: the folder does not exist
    QTest::addColumn<QByteArray>("lastError"); // empty when none

    const Files pair { { "a.txt", kBook }, { "a.tx2", kCompanion } };
    const Files oldPair { { "a.txt", kOldBook }, { "a.tx2", kOldCompanion } };
    const Files other { { "b.txt", kOldBook }, { "b.tx2", kOldCompanion } };
    const Files none;
    const QByteArray refused = "the file already exists; use --force to replace it";

    QTest::newRow("fresh: the folder is made")
        << "a.txt" << pair << none << false << 0 << pair << QByteArray();
    QTest::newRow("beside other books") << "a.txt" << pair << other << false << 0
                                        << Files { { "a.txt", kBook }, { "a.tx2", kCompanion },
                                               { "b.txt", kOldBook }, { "b.tx2", kOldCompanion } }
                                        << QByteArray();
    QTest::newRow("CR LF line ends kept") << "a.txt"
                                          << Files { { "a.txt", replacedIn(kBook, "\n", "\r\n") },
                                                 { "a.tx2", replacedIn(kCompanion, "\n", "\r\n") } }
                                          << none << false << 0
                                          << Files { { "a.txt", replacedIn(kBook, "\n", "\r\n") },
                                                 { "a.tx2", replacedIn(kCompanion, "\n", "\r\n") } }
                                          << QByteArray();
    // The book keeps its name. The companion's extension is lower case even when the source's is
    // upper case.
    QTest::newRow("upper-case extension: companion named as the window looks for it")
        << "A.TXT" << Files { { "A.TXT", kBook }, { "A.TX2", kCompanion } } << none << false << 0
        << Files { { "A.TXT", kBook }, { "A.tx2", kCompanion } } << QByteArray();
    // Without --force either existing file stops the install, and the user folder is left as it
    // was.
    QTest::newRow("book already there: refused") << "a.txt" << pair << Files { { "a.txt", kOldBook } }
                                                 << false << 1 << Files { { "a.txt", kOldBook } } << refused;
    QTest::newRow("companion already there: refused")
        << "a.txt" << pair << Files { { "a.tx2", kOldCompanion } } << false << 1
        << Files { { "a.tx2", kOldCompanion } } << refused;
    QTest::newRow("both there, --force replaces them")
        << "a.txt" << pair << oldPair << true << 0 << pair << QByteArray();
    QTest::newRow("companion missing: nothing copied")
        << "a.txt" << Files { { "a.txt", kBook } } << none << false << 1 << none
        << QByteArray("the book has errors; nothing installed");
    // --force does not bypass the check. A companion one line short fails it, and the old pair
    // stays.
    QTest::newRow("companion short a line: nothing copied")
        << "a.txt"
        << Files { { "a.txt", kBook }, { "a.tx2", replacedIn(kCompanion, "dorme gatto il\n", "") } }
        << oldPair << true << 1 << oldPair << QByteArray("the book has errors; nothing installed");
    // A count line that is not a number fails the check.
    QTest::newRow("count line not a number: nothing copied")
        << "a.txt"
        << Files { { "a.txt", replacedIn(kBook, "\n3\n", "\ntre\n") },
               { "a.tx2", replacedIn(kCompanion, "\n3\n", "\ntre\n") } }
        << none << false << 1 << none << QByteArray("the book has errors; nothing installed");
    QTest::newRow("book missing") << "a.txt" << none << none << false << 1 << none
                                  << QByteArray("the book has errors; nothing installed");
    // A name starting with a dot is refused.
    QTest::newRow("hidden name: refused, the window would not list it")
        << ".a.txt" << Files { { ".a.txt", kBook }, { ".a.tx2", kCompanion } } << none << false << 1 << none
        << QByteArray("a hidden name: the window does not list books whose name starts with a dot");
    // Giving the companion's name instead of the book's is refused.
    QTest::newRow("not a book file name") << "a.tx2" << pair << none << false << 1 << none
                                          << QByteArray("not a book file: the name must end in .txt");
}

void TestInstall::installs()
{
    QFETCH(QString, book);
    QFETCH(Files, source);
    QFETCH(Files, userBefore);
    QFETCH(bool, force);
    QFETCH(int, status);
    QFETCH(Files, userAfter);
    QFETCH(QByteArray, lastError);
    QTemporaryDir sourceFolder;
    QTemporaryDir dataHome;
    QVERIFY(sourceFolder.isValid() && dataHome.isValid());
    QVERIFY(writeFiles(sourceFolder.path(), source));
    const QString userFolder = dataHome.filePath(QStringLiteral("frasorio/libri"));
    // The user folder is made beforehand only when the row has files for it.
    if (!userBefore.isEmpty()) {
        QVERIFY(QDir().mkpath(userFolder));
        QVERIFY(writeFiles(userFolder, userBefore));
    }
    // setenv points the user folder below the temporary data home for this test function.
    QVERIFY(::setenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()).constData(), 1) == 0);
    QStringList args { QStringLiteral("install"), sourceFolder.filePath(book) };
    if (force)
        args.append(QStringLiteral("--force"));

    const ToolRun run = runCommand(args);

    QCOMPARE(run.status, status);
    QCOMPARE(readFiles(userFolder), userAfter);
    // "frasorio" exists afterwards only if it was made beforehand or the install succeeded. A
    // refused install into a fresh home makes no folders.
    QCOMPARE(QDir(dataHome.path()).exists(QStringLiteral("frasorio")), !userBefore.isEmpty() || status == 0);
    // The source folder must be left unchanged whatever the outcome.
    QCOMPARE(readFiles(sourceFolder.path()), source);
    if (status == 0) {
        QVERIFY(run.err.isEmpty());
        // Dropping the four-character extension gives the companion's name, for example "a.txt" to
        // "a.tx2".
        const QString companion = book.chopped(4) + QStringLiteral(".tx2");
        QCOMPARE(run.out,
            QByteArrayList { QFile::encodeName(userFolder + QLatin1Char('/') + book) + ", "
                + QFile::encodeName(userFolder + QLatin1Char('/') + companion) + ": book installed" });
    } else {
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
        // The row's message is checked on the last stderr line only.
        QVERIFY2(run.err.last().endsWith(": error: " + lastError), run.err.last().constData());
    }
}

void TestInstall::needsAUserFolder()
{
    QTemporaryDir sourceFolder;
    QVERIFY(sourceFolder.isValid());
    QVERIFY(writeFiles(sourceFolder.path(), { { "a.txt", kBook }, { "a.tx2", kCompanion } }));
    // HOME is saved and unset, and XDG_DATA_HOME is already unset by cleanup, so neither can name
    // a folder.
    const QByteArray home = qgetenv("HOME");
    ::unsetenv("HOME");

    const ToolRun run
        = runCommand({ QStringLiteral("install"), sourceFolder.filePath(QStringLiteral("a.txt")) });

    // HOME is restored before the checks, since a failing QCOMPARE returns at once and would
    // otherwise leave it unset.
    QVERIFY(::setenv("HOME", home.constData(), 1) == 0);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err.size(), 1);
    QVERIFY(run.err.first().endsWith(
        "error: no user book folder: neither XDG_DATA_HOME nor HOME names an absolute folder"));
}

// The link is placed either at the book folder itself or at the folder above it, and in both rows
// it points at "altrove", which does not exist.
void TestInstall::danglingLinkNamed_data()
{
    QTest::addColumn<QString>("link"); // under the data folder, pointing at "altrove"

    QTest::newRow("the book folder a link to nothing") << QStringLiteral("frasorio/libri");
    QTest::newRow("a folder on its way a link to nothing") << QStringLiteral("frasorio");
}

void TestInstall::danglingLinkNamed()
{
    QFETCH(QString, link);
    QTemporaryDir sourceFolder;
    QVERIFY(sourceFolder.isValid());
    QVERIFY(writeFiles(sourceFolder.path(), { { "a.txt", kBook }, { "a.tx2", kCompanion } }));
    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    // The link's parent is made first: the data home itself for "frasorio", or "frasorio" for
    // "frasorio/libri".
    QVERIFY(QDir().mkpath(QFileInfo(dataHome.filePath(link)).path()));
    // QFile::link takes the target first and the link's name second.
    QVERIFY(QFile::link(dataHome.filePath(QStringLiteral("altrove")), dataHome.filePath(link)));
    QVERIFY(::setenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()).constData(), 1) == 0);

    const ToolRun run
        = runCommand({ QStringLiteral("install"), sourceFolder.filePath(QStringLiteral("a.txt")) });

    QCOMPARE(run.status, 1);
    const QByteArray data = QFile::encodeName(dataHome.path());
    QCOMPARE(run.err,
        QByteArrayList { data + "/frasorio/libri: error: the user book folder cannot be made: " + data + "/"
            + QFile::encodeName(link) + " is a link to " + data + "/altrove, which does not exist" });
    // The install must not create the folder the link points at.
    QVERIFY(!QFileInfo::exists(dataHome.filePath(QStringLiteral("altrove"))));
}

void TestInstall::racingInstallsLeaveOnePair_data()
{
    QTest::addColumn<bool>("force");
    QTest::newRow("--force: both replace, one after the other") << true;
    QTest::newRow("without --force: one installs, one is refused") << false;
}

// Two programs install different books of one name into one folder at
// once; after every round the folder must hold one whole pair.
void TestInstall::racingInstallsLeaveOnePair()
{
    QFETCH(bool, force);
    const Files newPair { { "a.txt", kBook }, { "a.tx2", kCompanion } };
    // Another valid pair of the same name.
    const Files oldPair { { "a.txt", replacedIn(kBook, "gatto", "cane") },
        { "a.tx2", replacedIn(kCompanion, "gatto", "cane") } };
    QTemporaryDir newSource;
    QTemporaryDir oldSource;
    QVERIFY(newSource.isValid() && oldSource.isValid());
    QVERIFY(writeFiles(newSource.path(), newPair));
    QVERIFY(writeFiles(oldSource.path(), oldPair));
    // Each round uses a fresh data home, so both installs start from an empty user folder.
    constexpr int kRounds = 60;

    for (int round = 0; round < kRounds; ++round) {
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        // Both processes are started before either is waited for, so that they run at once.
        QProcess runs[2];
        const QString sources[2]
            = { newSource.filePath(QStringLiteral("a.txt")), oldSource.filePath(QStringLiteral("a.txt")) };
        for (int i = 0; i < 2; ++i) {
            QStringList args { QStringLiteral("install"), sources[i] };
            if (force)
                args.append(QStringLiteral("--force"));
            runs[i].setProcessEnvironment(environment);
            runs[i].start(QString::fromUtf8(FRASORIO_LIBRO), args);
        }
        int installed = 0;
        for (QProcess &run : runs) {
            // Each process gets 30 seconds. A timeout or crash fails the round.
            QVERIFY(run.waitForFinished(30000));
            QCOMPARE(run.exitStatus(), QProcess::NormalExit);
            const QByteArray errors = run.readAllStandardError();
            // Each failure counts only if it is the existing-file refusal.
            if (run.exitCode() == 0)
                ++installed;
            else
                QVERIFY2(errors.contains("error: the file already exists; use --force to replace it"),
                    errors.constData());
        }
        // With --force both must succeed one after the other. Without it, exactly one must
        // succeed.
        QCOMPARE(installed, force ? 2 : 1);
        const Files after = readFiles(dataHome.filePath(QStringLiteral("frasorio/libri")));
        // The folder must hold one source's book and companion together, never one book with the
        // other's companion.
        QVERIFY2(after == newPair || after == oldPair, qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

void TestInstall::failedBookLeavesOldPair_data()
{
    // The rows differ in whether an old companion stood beside the book's place.
    QTest::addColumn<Files>("userBefore"); // beside a folder named a.txt
    QTest::newRow("old companion put back") << Files { { "a.tx2", kOldCompanion } };
    QTest::newRow("no companion before: the new one removed") << Files {};
}

// A folder where the book should go makes its rename fail after the
// companion's has succeeded.
void TestInstall::failedBookLeavesOldPair()
{
    QFETCH(Files, userBefore);
    QTemporaryDir sourceFolder;
    QTemporaryDir dataHome;
    QVERIFY(sourceFolder.isValid() && dataHome.isValid());
    QVERIFY(writeFiles(sourceFolder.path(), { { "a.txt", kBook }, { "a.tx2", kCompanion } }));
    const QString userFolder = dataHome.filePath(QStringLiteral("frasorio/libri"));
    // A folder with an entry in it at the book's name makes the book's rename fail.
    QVERIFY(QDir().mkpath(userFolder + QStringLiteral("/a.txt/chapter")));
    QVERIFY(writeFiles(userFolder, userBefore));
    QVERIFY(::setenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()).constData(), 1) == 0);

    const ToolRun run = runCommand({ QStringLiteral("install"),
        sourceFolder.filePath(QStringLiteral("a.txt")), QStringLiteral("--force") });

    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.last().contains("a.txt: error: cannot replace it: "), run.err.last().constData());
    const QStringList left
        = QDir(userFolder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Only the row's files may be left. Listing files only leaves out the blocking folder, so the
    // old companion must be back or the new one removed.
    QCOMPARE(left, QStringList(userBefore.keys()));
    // A restored companion must hold the old bytes, not the new ones.
    for (auto file = userBefore.begin(); file != userBefore.end(); ++file)
        QCOMPARE(testsupport::readFile(userFolder + QLatin1Char('/') + file.key()), file.value());
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
