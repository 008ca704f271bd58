// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"
#include "failure_message.h"
#include "frasorio_config.h"
#include "tool_fixture.h"

#include <QTest>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

using namespace tool_fixture;

// Tests the command-line layer of frasorio-libro: rejected usage, help and version output, the
// options parsed for each command, how file names are escaped in output, and the message for a
// caught exception. Rejected arguments go through runCommand and must give status 2 with two error
// lines. Accepted ones go straight to parseCommandLine, whose result is a variant that std::get_if
// opens per command. runTool is called with string streams to see names as printed, and
// failureMessage is given an exception_ptr taken from a thrown object.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rejectsUsage_data();
    void rejectsUsage();
    void printsHelp_data();
    void printsHelp();
    void printsVersion();
    void readsScrambleOptions_data();
    void readsScrambleOptions();
    void readsCheckPaths();
    void readsImportOptions();
    void readsImportChoices();
    void readsInstallOptions_data();
    void readsInstallOptions();
    void escapesNamesInOutput_data();
    void escapesNamesInOutput();
    void namesForeignFailures_data();
    void namesForeignFailures();
};

// Each row pairs arguments with the first error line without the program prefix; most messages
// start with the command's name, while the seed-range rows do not.
void TestCommandLine::rejectsUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("nothing") << QStringList() << QByteArray("no command given");
    QTest::newRow("unknown command") << QStringList { "mescola", "a.txt" }
                                     << QByteArray("unknown command 'mescola'");
    QTest::newRow("check without path")
        << QStringList { "check" } << QByteArray("check: no book file or folder given");
    QTest::newRow("check with unknown option")
        << QStringList { "check", "--quiet", "libri" } << QByteArray("check: unknown option '--quiet'");
    QTest::newRow("scramble without book")
        << QStringList { "scramble", "--force" } << QByteArray("scramble: no book file given");
    QTest::newRow("scramble with two books")
        << QStringList { "scramble", "a.txt", "b.txt" } << QByteArray("scramble: one book file at a time");
    QTest::newRow("scramble with unknown option")
        << QStringList { "scramble", "a.txt", "-f" } << QByteArray("scramble: unknown option '-f'");
    QTest::newRow("seed without value")
        << QStringList { "scramble", "a.txt", "--seed" } << QByteArray("scramble: --seed needs a value");
    QTest::newRow("import without book") << QStringList { "import",
        "testo.md" } << QByteArray("import: needs a source and a book file, SOURCE BOOK.txt");
    QTest::newRow("import with three paths") << QStringList { "import", "testo.md", "a.txt",
        "b.txt" } << QByteArray("import: needs a source and a book file, SOURCE BOOK.txt");
    QTest::newRow("import with unknown option") << QStringList { "import", "testo.md", "a.txt", "--seme" }
                                                << QByteArray("import: unknown option '--seme'");
    QTest::newRow("import seed without value") << QStringList { "import", "testo.md", "a.txt", "--seed" }
                                               << QByteArray("import: --seed needs a value");
    // --level accepts only 1 to 9, whether it is given as --level=0 or as a separate argument.
    QTest::newRow("import level 0") << QStringList { "import", "a.epub", "a.txt",
        "--level=0" } << QByteArray("import: --level needs a whole number from 1 to 9, not '0'");
    QTest::newRow("import level not a number") << QStringList { "import", "a.epub", "a.txt", "--level",
        "due" } << QByteArray("import: --level needs a whole number from 1 to 9, not 'due'");
    QTest::newRow("import notes neither keep nor drop") << QStringList { "import", "a.epub", "a.txt",
        "--notes", "tieni" } << QByteArray("import: --notes takes keep or drop, not 'tieni'");
    QTest::newRow("import lines neither paragraphs nor sentences") << QStringList { "import", "a.md", "a.txt",
        "--lines", "frasi" } << QByteArray("import: --lines takes paragraphs or sentences, not 'frasi'");
    QTest::newRow("import title without value") << QStringList { "import", "a.epub", "a.txt", "--title" }
                                                << QByteArray("import: --title needs a value");
    // --list needs only a source, so a book file after it is an error.
    QTest::newRow("import list with a book") << QStringList { "import", "--list", "a.epub",
        "a.txt" } << QByteArray("import: --list needs one source and no book file, SOURCE");
    QTest::newRow("install without book")
        << QStringList { "install", "--force" } << QByteArray("install: no book file given");
    QTest::newRow("install with two books")
        << QStringList { "install", "a.txt", "b.txt" } << QByteArray("install: one book file at a time");
    // --seed is only for scramble and import; install treats it as an unknown option.
    QTest::newRow("install with a seed") << QStringList { "install", "a.txt", "--seed", "3" }
                                         << QByteArray("install: unknown option '--seed'");
    // The seed range is 0 to 4294967295; "12x", "-1" and 4294967296, one over the limit, are all
    // rejected.
    QTest::newRow("seed not a number") << QStringList { "scramble", "a.txt", "--seed",
        "12x" } << QByteArray("--seed needs a whole number from 0 to 4294967295, not '12x'");
    QTest::newRow("seed negative") << QStringList { "scramble", "a.txt",
        "--seed=-1" } << QByteArray("--seed needs a whole number from 0 to 4294967295, not '-1'");
    QTest::newRow("seed too large") << QStringList { "scramble", "a.txt", "--seed", "4294967296" }
                                    << QByteArray("--seed needs a whole number from 0 to 4294967295, not "
                                                  "'4294967296'");
}

// Usage errors leave stdout empty and write the message plus a hint to stderr.
void TestCommandLine::rejectsUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);

    const ToolRun run = runCommand(args);

    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, QByteArrayList({ "frasorio-libro: " + message, "Try 'frasorio-libro --help'." }));
    QVERIFY(run.out.isEmpty());
}

void TestCommandLine::printsHelp_data()
{
    QTest::addColumn<QStringList>("args");

    QTest::newRow("alone") << QStringList { "--help" };
    QTest::newRow("short") << QStringList { "-h" };
    QTest::newRow("after a command") << QStringList { "scramble", "--help" };
}

// Only the first line of help is checked; --help after a command still prints the general usage.
void TestCommandLine::printsHelp()
{
    QFETCH(QStringList, args);

    const ToolRun run = runCommand(args);

    QCOMPARE(run.status, 0);
    QVERIFY(!run.out.isEmpty());
    QCOMPARE(run.out.first(), QByteArray("Usage: frasorio-libro check PATH..."));
    QVERIFY(run.err.isEmpty());
}

void TestCommandLine::printsVersion()
{
    const ToolRun run = runCommand({ "--version" });

    QCOMPARE(run.status, 0);
    // FRASORIO_TITLE is pasted into the literal, so it has to expand to a string literal.
    QCOMPARE(run.out, QByteArrayList({ "frasorio-libro (" FRASORIO_TITLE ")" }));
    QVERIFY(run.err.isEmpty());
}

void TestCommandLine::readsScrambleOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<uint>("seed");
    QTest::addColumn<bool>("force");

    // Without --seed the seed is kDefaultSeed, and without --force force is false.
    QTest::newRow("defaults") << QStringList { "scramble", "a.txt" } << uint(book_tools::kDefaultSeed)
                              << false;
    QTest::newRow("options after the book")
        << QStringList { "scramble", "a.txt", "--seed", "9", "--force" } << 9u << true;
    // 4294967295 is the largest seed accepted, written as --seed=VALUE.
    QTest::newRow("options before the book")
        << QStringList { "scramble", "--force", "--seed=4294967295", "a.txt" } << 4294967295u << true;
}

void TestCommandLine::readsScrambleOptions()
{
    QFETCH(QStringList, args);
    QFETCH(uint, seed);
    QFETCH(bool, force);
    std::vector<std::string> arguments;
    for (const QString &arg : args)
        arguments.push_back(arg.toStdString());

    // std::get_if returns null when the request holds a different command's options, which fails
    // the QVERIFY below.
    const auto request = book_tools::parseCommandLine(arguments);

    const auto *options = std::get_if<book_tools::ScrambleOptions>(&request);
    QVERIFY(options);
    QCOMPARE(options->bookPath, std::string("a.txt"));
    QCOMPARE(options->seed, seed);
    QCOMPARE(options->force, force);
}

void TestCommandLine::readsCheckPaths()
{
    // "--" ends the options: "-strano.txt" is read as a path and "--" itself is not kept.
    const auto request = book_tools::parseCommandLine({ "check", "libri", "--", "-strano.txt" });

    const auto *check = std::get_if<book_tools::CheckRequest>(&request);
    QVERIFY(check);
    QCOMPARE(check->paths, (std::vector<std::string> { "libri", "-strano.txt" }));
}

void TestCommandLine::readsImportOptions()
{
    // Options may come before, between and after the two paths.
    const auto request
        = book_tools::parseCommandLine({ "import", "--force", "testo.md", "--seed=5", "a.txt" });

    const auto *options = std::get_if<book_tools::ImportOptions>(&request);
    QVERIFY(options);
    QCOMPARE(options->sourcePath, std::string("testo.md"));
    QCOMPARE(options->bookPath, std::string("a.txt"));
    QCOMPARE(options->seed, 5u);
    QVERIFY(options->force);
    QVERIFY(!options->replace && !options->list && !options->keepNotes);
    // A level that is not given stays 0, a value --level itself would reject.
    QCOMPARE(options->level, 0);
    QVERIFY(!options->title && !options->author);
}

void TestCommandLine::readsImportChoices()
{
    // --title takes the next argument as its value, so --force is used up as the title.
    const auto request = book_tools::parseCommandLine({ "import", "--list", "--level", "2", "--notes=keep",
        "--replace", "--title", "--force", "--author=Anna Neri", "--lines=sentences", "libro.epub" });

    const auto *options = std::get_if<book_tools::ImportOptions>(&request);
    QVERIFY(options);
    QCOMPARE(options->sourcePath, std::string("libro.epub"));
    // force is false because its option was read as the title.
    QVERIFY(options->list && options->replace && options->keepNotes && options->sentences && !options->force);
    QCOMPARE(options->level, 2);
    QCOMPARE(options->title.value_or(""), std::string("--force")); // a value, whatever it looks like
    QCOMPARE(options->author.value_or(""), std::string("Anna Neri"));
}

void TestCommandLine::readsInstallOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("force");

    QTest::newRow("default") << QStringList { "install", "a.txt" } << false;
    QTest::newRow("force after the book") << QStringList { "install", "a.txt", "--force" } << true;
    QTest::newRow("force before the book") << QStringList { "install", "--force", "a.txt" } << true;
}

void TestCommandLine::readsInstallOptions()
{
    QFETCH(QStringList, args);
    QFETCH(bool, force);
    std::vector<std::string> arguments;
    for (const QString &arg : args)
        arguments.push_back(arg.toStdString());

    const auto request = book_tools::parseCommandLine(arguments);

    const auto *options = std::get_if<book_tools::InstallOptions>(&request);
    QVERIFY(options);
    QCOMPARE(options->bookPath, std::string("a.txt"));
    QCOMPARE(options->force, force);
}

void TestCommandLine::escapesNamesInOutput_data()
{
    // Each name is printed under a folder that does not exist, so the check fails and shows the
    // name.
    QTest::addColumn<QByteArray>("name"); // of a file that does not exist
    QTest::addColumn<QByteArray>("shown");

    // Line feed, tab and CR become backslash escapes; other controls and direction marks become U+
    // codes.
    QTest::newRow("line feed") << QByteArray("a\nb.txt") << QByteArray("a\\nb.txt");
    QTest::newRow("tab and CR") << QByteArray("a\tb\r.txt") << QByteArray("a\\tb\\r.txt");
    QTest::newRow("escape and DEL") << QByteArray("a\x1B[2Jb\x7F.txt") << QByteArray("aU+001B[2JbU+007F.txt");
    QTest::newRow("C1 control") << QByteArray("a\xC2\x85.txt") << QByteArray("aU+0085.txt");
    QTest::newRow("right-to-left override")
        << QByteArray("a\xE2\x80\xAEtxt.exe.txt") << QByteArray("aU+202Etxt.exe.txt");
    QTest::newRow("isolate and mark")
        << QByteArray("\xE2\x81\xA6x\xE2\x80\x8F.txt") << QByteArray("U+2066xU+200F.txt");
    // Bytes that are not valid UTF-8, such as the lone 0xE8, pass through as they are.
    QTest::newRow("letters kept, valid UTF-8 or not") << QByteArray("perch\xC3\xA9 \xE8 \xE2\x80\x94.txt")
                                                      << QByteArray("perch\xC3\xA9 \xE8 \xE2\x80\x94.txt");
}

// A name is printed on one line and in its own order, whatever it holds.
void TestCommandLine::escapesNamesInOutput()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, shown);
    std::ostringstream out;
    std::ostringstream err;

    // runTool writes into the streams, so the printed text can be checked without a separate
    // process.
    const int status = book_tools::runTool({ "check", "/nonexistent/" + name.toStdString() }, out, err);

    QCOMPARE(status, 1);
    QCOMPARE(linesOf(out.str()),
        (QByteArrayList { "/nonexistent/" + shown + ": error: no such file or folder",
            "0 books checked: 1 error, 0 warnings" }));
}

using Thrower = std::function<void()>;
// Registers std::function with the meta-type system so that QTest can use it as a data column.
Q_DECLARE_METATYPE(Thrower)

void TestCommandLine::namesForeignFailures_data()
{
    QTest::addColumn<Thrower>("fail");
    QTest::addColumn<QByteArray>("message");

    // Each row throws something different: a standard exception with its own text, one whose text
    // is replaced, or a non-exception.
    QTest::newRow("allocation failed")
        << Thrower([] { throw std::bad_alloc(); }) << QByteArray("out of memory");
    QTest::newRow("vector too long") << Thrower([] {
        std::vector<char> v;
        // reserve throws std::length_error past max_size(); its text is not shown, and the message
        // is the generic one.
        v.reserve(v.max_size() + 1);
    }) << QByteArray("unexpected error");
    QTest::newRow("a sentence is kept")
        << Thrower([] { throw std::runtime_error("the disk is gone"); }) << QByteArray("the disk is gone");
    // Throwing an int gives no text, so the generic message is used.
    QTest::newRow("not an exception") << Thrower([] { throw 42; }) << QByteArray("unexpected error");
}

// failureMessage takes an exception_ptr, so the thrown object is caught with catch (...) and
// stored through std::current_exception.
void TestCommandLine::namesForeignFailures()
{
    QFETCH(Thrower, fail);
    QFETCH(QByteArray, message);
    std::exception_ptr failure;
    try {
        fail();
    } catch (...) {
        failure = std::current_exception();
    }
    QVERIFY(failure);

    QCOMPARE(QByteArray::fromStdString(book_tools::failureMessage(failure)), message);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
