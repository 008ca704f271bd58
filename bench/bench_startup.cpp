// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first paint, offscreen: the exercise window with the sample
// books and with 1,000 books in its folder, beside a bare QApplication with
// one empty QWidget, and beside a bare window that shows a label in each
// control's design font at its design place (what any window showing the
// design's text pays for its fonts). Each is a child process, timed from
// its start to its exit right after the first paint.
//
// Usage: bench_startup                  (prints the table rows)
//        bench_startup --child window|bare|fonts

#include "bench_support.h"

#include "design_layout.h"
#include "error_box.h"
#include "exercise_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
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

// A plain window of the design size with a label for each control that
// shows text, in its design font and rectangle.
std::unique_ptr<QWidget> labelsInDesignFonts()
{
    auto window = std::make_unique<QWidget>();
    const DesignLayout design = DesignLayout::fromFile(QStringLiteral(":/layout.tsv"));
    window->resize(design.items().first().rect.size());
    for (const DesignItem &item : design.items()) {
        if (item.pointSize == 0)
            continue;
        auto *label = new QLabel(item.name, window.get());
        label->setFont(designFont(item.pointSize, item.bold));
        label->setGeometry(item.rect);
    }
    return window;
}

int runChild(int argc, char *argv[], const char *mode)
{
    QApplication application(argc, argv);
    QuitOnFirstPaint quitter;
    application.installEventFilter(&quitter);
    std::unique_ptr<QWidget> shown;
    if (std::strcmp(mode, "window") == 0) {
        QApplication::setApplicationName(kApplicationTitle);
        shown = std::make_unique<TForm1>();
    } else if (std::strcmp(mode, "fonts") == 0) {
        shown = labelsInDesignFonts();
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
        return runChild(argc, argv, argv[2]);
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
    const double fonts = timeChild(QCoreApplication::applicationFilePath(), QStringLiteral("fonts"));
    printRow(QStringLiteral("start-up, sample books (vs labels in the design fonts)"),
        timeChild(sampleProgram, QStringLiteral("window")), fonts, "ms", QStringLiteral("-"));
    printRow(QStringLiteral("bare window with labels in the design fonts (vs bare)"), fonts, bare, "ms",
        QStringLiteral("-"));
    return 0;
}
