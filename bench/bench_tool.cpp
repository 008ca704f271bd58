// SPDX-License-Identifier: GPL-3.0-or-later
// The authoring tool on big inputs, each run a child process beside its
// floor in the same run: "check" and "scramble" of a generated 100 MB book
// pair beside copying both files with fsync, with their peak memory beside
// the same command on a 1 MB pair; the import of a 7 MB plain text beside
// its floor (reading it, decoding the UTF-8, encoding the same text as
// Windows-1252 and writing a book and a companion of the sizes the import
// wrote, with fsync); and the peak memory of importing a 20 MB plain text
// beside the size of the book it writes.
//
// Usage: bench_tool   (prints the table rows)

#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char **environ;

using namespace bench;

namespace {

struct ChildRun
{
    double ms = 0;
    double peakMb = 0;
};

// Runs the tool with its output thrown away; the time from the start to
// the end of the child and the child's peak resident memory.
ChildRun runTool(const QStringList &arguments)
{
    std::vector<std::string> words { FRASORIO_LIBRO };
    for (const QString &argument : arguments)
        words.push_back(QFile::encodeName(argument).toStdString());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        qFatal("cannot run %s", argv[0]);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    const double ms = timer.nsecsElapsed() / 1e6;
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("frasorio-libro %s failed", qPrintable(arguments.join(' ')));
    return { ms, usage.ru_maxrss / 1024.0 };
}

void writeSynced(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || ::fsync(file.handle()) != 0)
        qFatal("cannot write %s", qPrintable(path));
}

// What cp does, a block at a time, then fsync.
void copySynced(const QString &from, const QString &to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        qFatal("cannot copy %s", qPrintable(from));
    while (!source.atEnd())
        target.write(source.read(1 << 20));
    target.flush();
    ::fsync(target.handle());
}

// A valid book of about `megabytes` MB, CR LF line ends, in chapters of
// 1,700 lines of about 60 characters.
void writeBook(const QString &path, int megabytes)
{
    constexpr int kChapterLines = 1700;
    QByteArray chapter;
    for (int i = 0; i < kChapterLines; ++i)
        chapter += chapterLine(i) + "\r\n";
    const int chapters = int(std::max<qint64>(1, qint64(megabytes) * 1024 * 1024 / chapter.size()));
    QFile book(path);
    if (!book.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    book.write(
        "Grande\r\n" + QByteArray::number(chapters + 2) + "\r\n[1]\r\nGrande\r\n----------\r\n[2]\r\n");
    for (int n = 3; n <= chapters + 2; ++n)
        book.write("Capitolo " + QByteArray::number(n) + " (" + QByteArray::number(n) + ")\r\n");
    book.write("----------\r\n");
    for (int n = 3; n <= chapters + 2; ++n)
        book.write("[" + QByteArray::number(n) + "]\r\n" + chapter + "----------\r\n");
}

// A plain text source of about `megabytes` MB of UTF-8, written a
// chapter at a time; its size.
qint64 writePlainText(const QString &path, int megabytes)
{
    QByteArray chapter;
    for (int i = 0; i < 1700; ++i)
        chapter += QString::fromLatin1(chapterLine(i)).toUtf8() + "\n";
    chapter += "\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("# Grande\n\nUn autore\n\n");
    for (int n = 1; file.size() < qint64(megabytes) * 1024 * 1024; ++n)
        file.write("## Capitolo " + QByteArray::number(n) + "\n\n" + chapter);
    file.flush();
    ::fsync(file.handle());
    return file.size();
}

template <class Work> double medianMs(int rounds, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i)
        times.push_back(work());
    return median(times);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString big = folder.filePath(QStringLiteral("Grande.txt"));
    const QString small = folder.filePath(QStringLiteral("Piccolo.txt"));
    writeBook(big, 100);
    writeBook(small, 1);
    runTool({ QStringLiteral("scramble"), small });
    runTool({ QStringLiteral("scramble"), big }); // also warms the page cache

    constexpr int kRounds = 3;
    const double copy = medianMs(kRounds, [&] {
        return timeMs([&] {
            copySynced(big, folder.filePath(QStringLiteral("copia.txt")));
            copySynced(QString(big).replace(".txt", ".tx2"), folder.filePath(QStringLiteral("copia.tx2")));
        });
    });
    ChildRun check, scramble;
    const double checkMs = medianMs(kRounds, [&] {
        return (check = runTool({ QStringLiteral("check"), big })).ms;
    });
    const double scrambleMs = medianMs(kRounds, [&] {
        return (scramble = runTool({ QStringLiteral("scramble"), QStringLiteral("--force"), big })).ms;
    });
    const ChildRun smallCheck = runTool({ QStringLiteral("check"), small });
    const ChildRun smallScramble = runTool({ QStringLiteral("scramble"), QStringLiteral("--force"), small });
    printRow(QStringLiteral("check of a 100 MB pair (vs copying both with fsync)"), checkMs, copy, "ms",
        QStringLiteral("≤ 5×"));
    printRow(QStringLiteral("peak memory of that check (vs a 1 MB pair's)"), check.peakMb, smallCheck.peakMb,
        "MB", QStringLiteral("< 50 MB"));
    printRow(QStringLiteral("scramble of a 100 MB book (vs copying both with fsync)"), scrambleMs, copy, "ms",
        QStringLiteral("≤ 5×"));
    printRow(QStringLiteral("peak memory of that scramble (vs a 1 MB book's)"), scramble.peakMb,
        smallScramble.peakMb, "MB", QStringLiteral("< 50 MB"));

    // The peak memory first, from sources written a piece at a time: a
    // child started by posix_spawn reports at least this process's own
    // peak (the kernel keeps the peak of the memory the child started in).
    const QString source = folder.filePath(QStringLiteral("fonte.txt"));
    const QString imported = folder.filePath(QStringLiteral("Importato.txt"));
    writePlainText(source, 20);
    const ChildRun bigImport
        = runTool({ QStringLiteral("import"), QStringLiteral("--force"), source, imported });
    const double bigBookMb = QFileInfo(imported).size() / 1048576.0;

    const qint64 sourceSize = writePlainText(source, 7);
    const double importMs = medianMs(kRounds, [&] {
        return runTool({ QStringLiteral("import"), QStringLiteral("--force"), source, imported }).ms;
    });
    const qint64 bookSize = QFileInfo(imported).size();
    const qint64 companionSize = QFileInfo(QString(imported).replace(".txt", ".tx2")).size();
    const double importFloor = medianMs(kRounds, [&] {
        return timeMs([&] {
            QFile file(source);
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(source));
            const QString decoded = QString::fromUtf8(file.readAll());
            QStringEncoder encoder("windows-1252");
            QByteArray encoded = encoder.encode(decoded);
            // The book holds a little more than the text: markers, contents.
            encoded.resize(bookSize, ' ');
            writeSynced(folder.filePath(QStringLiteral("floor.txt")), encoded);
            encoded.resize(companionSize, ' ');
            writeSynced(folder.filePath(QStringLiteral("floor.tx2")), encoded);
        });
    });
    printRow(QStringLiteral("import of a %1 MB plain text (vs read, convert, write both)")
                 .arg(double(sourceSize) / 1e6, 0, 'f', 1),
        importMs, importFloor, "ms", QStringLiteral("≤ 3×"));
    printRow(QStringLiteral("peak memory importing a 20 MB plain text (vs the book written)"),
        bigImport.peakMb, bigBookMb, "MB", QStringLiteral("< 3×"));
    return 0;
}
