// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the last section of a generated 100 MB book pair, timed as a child
// process beside grep -x finding the two markers, and the peak memory of
// that read beside the same read of a 1 MB pair.
//
// Usage: bench_book_pair            (prints the table rows)
//        bench_book_pair --load BOOK SECTION   (the child: reads the section
//        of the book and of its companion, prints its peak memory in KiB)

#include "bench_support.h"

#include "book_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace bench;

namespace {

int loadSection(const std::string &bookPath, int section)
{
    std::vector<std::string> lines;
    const book::LineSink keep = [&lines](const std::string &line) { lines.push_back(line); };
    for (const std::string &path : { bookPath, book::CompanionPath(bookPath) }) {
        book::LineReader reader(path);
        book::FindSectionMarker(reader, section);
        book::ReadSectionLines(reader, keep);
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return lines.empty() ? 1 : 0;
}

// A pair of about `megabytes` MB each, in sections of about 100 KB; returns
// the last section's number.
int writePair(const QString &basePath, int megabytes)
{
    const int sectionLines = 1700;
    const qint64 target = qint64(megabytes) * 1024 * 1024;
    QFile book(basePath + QStringLiteral(".txt"));
    QFile companion(basePath + QStringLiteral(".tx2"));
    if (!book.open(QIODevice::WriteOnly) || !companion.open(QIODevice::WriteOnly))
        qFatal("cannot write the benchmark pair");
    QByteArray bookSection;
    QByteArray companionSection;
    for (int i = 0; i < sectionLines; ++i) {
        bookSection += chapterLine(i) + "\r\n";
        companionSection += scrambledLine(chapterLine(i)) + "\r\n";
    }
    const int sections = int(std::max<qint64>(3, target / bookSection.size()));
    book.write("Grande\r\n" + QByteArray::number(sections) + "\r\n");
    companion.write("Grande\r\n" + QByteArray::number(sections) + "\r\n");
    for (int n = 1; n <= sections; ++n) {
        const QByteArray marker = "[" + QByteArray::number(n) + "]\r\n";
        book.write(marker + bookSection + "----------\r\n");
        companion.write(marker + companionSection + "----------\r\n");
    }
    return sections;
}

struct Run
{
    double ms;
    QByteArray output;
};

Run runChild(const QString &program, const QStringList &arguments)
{
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    if (!child.waitForFinished(-1))
        qFatal("%s did not run", qPrintable(program));
    return { timer.nsecsElapsed() / 1e6, child.readAllStandardOutput() };
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--load") == 0)
        return loadSection(argv[2], std::atoi(argv[3]));
    QCoreApplication application(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir folder;
    const QString big = folder.filePath(QStringLiteral("Grande"));
    const QString small = folder.filePath(QStringLiteral("Piccolo"));
    const int lastBig = writePair(big, 100);
    const int lastSmall = writePair(small, 1);
    const QString marker = QStringLiteral("[%1]").arg(lastBig);

    std::vector<double> reads, greps;
    long bigPeak = 0;
    for (int i = 0; i < 6; ++i) {
        const Run read = runChild(
            self, { QStringLiteral("--load"), big + QStringLiteral(".txt"), QString::number(lastBig) });
        bigPeak = read.output.trimmed().toLong();
        double grep = 0;
        for (const QString &suffix : { QStringLiteral(".txt"), QStringLiteral(".tx2") })
            grep += runChild(QStringLiteral("grep"),
                { QStringLiteral("-xF"), QStringLiteral("-m1"), marker + QLatin1Char('\r'), big + suffix })
                        .ms;
        // The first round only warms the page cache.
        if (i > 0) {
            reads.push_back(read.ms);
            greps.push_back(grep);
        }
    }
    const long smallPeak = runChild(
        self, { QStringLiteral("--load"), small + QStringLiteral(".txt"), QString::number(lastSmall) })
                               .output.trimmed()
                               .toLong();
    printRow(QStringLiteral("last section of a 100 MB pair (vs grep -x, 2 markers)"), median(reads),
        median(greps), "ms", QStringLiteral("≤ 0.5×"));
    printRow(QStringLiteral("peak memory of that read (vs the 1 MB pair's)"), bigPeak / 1024.0,
        smallPeak / 1024.0, "MB", QStringLiteral("≤ +10 MB"));
    return 0;
}
