// Times the exercise window on a long chapter: loading the book, and the
// line check that runs on every key release in the typing pane.
//
// Usage: bench_line_check [lines] [repeats]
// Runs headless unless QT_QPA_PLATFORM says otherwise.

#include "book_list.h"
#include "chapter_field.h"
#include "exercise_window.h"
#include "text_pane.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Lines whose index is a multiple of 10 (0, 10, 20, ...) get the long tail.
QByteArray chapterLine(int i)
{
    // Every tenth line is a paragraph long enough to wrap in the pane.
    QByteArray line = "riga " + QByteArray::number(i) + " il vecchio libro parla di una citt\xe0 sul mare";
    if (i % 10 == 0)
        line += " e di una strada lunga che scende piano verso il porto dove le barche aspettano la sera";
    return line;
}

void writeBook(const QString &folder, int lines)
{
    // The header names 3 sections: [1] the title, [2] a contents list with the single entry "Unico
    // (3)", and [3], which opens the only chapter; the chapter's lines follow.
    QByteArray book = "Lungo\r\n3\r\n[1]\r\nLUNGO\r\n----------\r\n[2]\r\nUnico (3)\r\n----------\r\n[3]\r\n";
    // The companion shares the header and holds each chapter line with its words in reverse order.
    QByteArray companion = book;
    for (int i = 0; i < lines; ++i) {
        const QByteArray line = chapterLine(i);
        book += line + "\r\n";
        QByteArrayList words = line.split(' ');
        std::reverse(words.begin(), words.end());
        companion += words.join(' ') + "\r\n";
    }
    book += "----------\r\n";
    companion += "----------\r\n";
    // Writes Lungo.txt and Lungo.tx2 side by side. A short write counts as a failure and ends the
    // program.
    for (const auto &[name, bytes] : { std::pair { QStringLiteral("Lungo.txt"), book },
             std::pair { QStringLiteral("Lungo.tx2"), companion } }) {
        QFile file(folder + QDir::separator() + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the benchmark book");
    }
}

// Sorts a copy. For an even count it returns the upper middle value, for example index 10 of 20.
// main keeps repeats at least 1, so values is never empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // An explicit platform choice is kept; otherwise the window runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Values below 1 become 1, including unparsable text, which atoi turns into 0.
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 20;

    QTemporaryDir folder;
    writeBook(folder.path(), lines);
    TForm1 window;
    // Any error box ends the run, so a failed load cannot pass as a fast one.
    window.setErrorReporter([](const QString &message) { qFatal("error box: %s", qPrintable(message)); });
    window.CaricaSchemi->setDirectory(folder.path());
    window.show();
    // Lets the window finish showing before anything is timed.
    QApplication::processEvents();

    QElapsedTimer timer;
    // The book is selected before the timer starts, so loadMs covers only setting the chapter
    // field to section 3.
    window.CaricaSchemi->setCurrentRow(0);
    timer.start();
    window.Capitoletti->setText(QStringLiteral("3"));
    const double loadMs = timer.nsecsElapsed() / 1e6;

    // The learner has typed half the chapter.
    QStringList typed = window.Memo2->displayedLines().mid(0, window.Memo2->displayedLines().size() / 2);
    // The typing pane gets the first half of the reference pane's displayed lines (rounded down),
    // joined by newlines.
    window.Memo3->setPlainText(typed.join(QLatin1Char('\n')));

    std::vector<double> checks;
    for (int i = 0; i < repeats; ++i) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        timer.restart();
        // sendEvent delivers the release synchronously, so the elapsed time covers the whole
        // handler the typing pane runs.
        QApplication::sendEvent(window.Memo3, &release);
        checks.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Times one call of work with the shared timer and returns milliseconds.
    const auto timeMs = [&timer](auto work) {
        timer.restart();
        work();
        return timer.nsecsElapsed() / 1e6;
    };
    std::printf("parts: reading displayed lines %.2f ms (scrambled), %.2f ms (typed), %.2f ms (reference)\n",
        timeMs([&] { window.Italiano->displayedLines(); }), timeMs([&] { window.Memo3->displayedLines(); }),
        timeMs([&] { window.Memo2->displayedLines(); }));
    // The block count of RichEdit1's document is reported as the number of check lines.
    std::printf("chapter lines: %d (displayed: %lld scrambled, %lld check lines)\n", lines,
        static_cast<long long>(window.Italiano->displayedLines().size()),
        static_cast<long long>(window.RichEdit1->document()->blockCount()));
    std::printf("chapter load (both files): %.1f ms\n", loadMs);
    std::printf("line check per key release: median %.2f ms, best %.2f ms over %d runs\n", median(checks),
        *std::min_element(checks.begin(), checks.end()), repeats);
    return 0;
}
