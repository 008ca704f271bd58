// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first paint, offscreen: the exercise window with the sample
// books and with 1,000 books in its folder, beside a bare QApplication with
// one empty QWidget. Each is a child process, timed from its start to its
// exit right after the first paint.
//
// Usage: bench_startup                  (prints the table rows)
//        bench_startup --child window|bare

#include "bench_support.h"

#include "error_box.h"
#include "exercise_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

using namespace bench;

namespace {

// Ends the program once anything has been painted.
class QuitOnFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

int runChild(int argc, char *argv[], bool window)
{
    QApplication application(argc, argv);
    QuitOnFirstPaint quitter;
    application.installEventFilter(&quitter);
    std::unique_ptr<QWidget> shown;
    if (window) {
        QApplication::setApplicationName(kApplicationTitle);
        shown = std::make_unique<TForm1>();
    } else {
        shown = std::make_unique<QWidget>();
    }
    shown->show();
    return application.exec();
}

double timeChild(const QString &program, const QString &mode)
{
    std::vector<double> times;
    for (int i = 0; i < 8; ++i) {
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(program, { QStringLiteral("--child"), mode });
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            qFatal("the start-up child failed");
        if (i > 0)
            times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// A copy of this program in a folder of its own, with "libri" beside it.
QString programWithBooks(const QTemporaryDir &folder, const std::function<void(const QDir &)> &fill)
{
    const QString program = folder.filePath(QStringLiteral("bench_startup"));
    if (!QFile::copy(QCoreApplication::applicationFilePath(), program))
        qFatal("cannot copy the start-up benchmark");
    QDir(folder.path()).mkdir(QStringLiteral("libri"));
    fill(QDir(folder.filePath(QStringLiteral("libri"))));
    return program;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, std::strcmp(argv[2], "window") == 0);
    QCoreApplication application(argc, argv);
    const QDir samples(QStringLiteral(FRASORIO_SAMPLE_BOOKS));
    const QStringList sampleFiles = samples.entryList(QDir::Files);

    QTemporaryDir withSamples;
    const QString sampleProgram = programWithBooks(withSamples, [&](const QDir &libri) {
        for (const QString &name : sampleFiles)
            QFile::copy(samples.filePath(name), libri.filePath(name));
    });
    QTemporaryDir withThousand;
    const QString thousandProgram = programWithBooks(withThousand, [&](const QDir &libri) {
        for (int i = 0; i < 1000; ++i) {
            for (const QString &name : sampleFiles) {
                if (name.startsWith(QLatin1String("Il_faro")))
                    QFile::copy(samples.filePath(name),
                        libri.filePath(QStringLiteral("Libro_%1.%2")
                                           .arg(i, 4, 10, QLatin1Char('0'))
                                           .arg(name.right(3))));
            }
        }
    });

    const double bare = timeChild(QCoreApplication::applicationFilePath(), QStringLiteral("bare"));
    printRow(QStringLiteral("start-up to first paint, sample books (vs bare)"),
        timeChild(sampleProgram, QStringLiteral("window")), bare, "ms", QStringLiteral("≤ 1.3×"));
    printRow(QStringLiteral("start-up to first paint, 1,000 books (vs bare)"),
        timeChild(thousandProgram, QStringLiteral("window")), bare, "ms", QStringLiteral("≤ 1.3×"));
    return 0;
}
