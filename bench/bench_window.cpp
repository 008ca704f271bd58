// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise window, offscreen at its maximised size: chapter load, the
// first check of a chapter and the check after a one-character edit, each
// beside its floor, and a keystroke in the typing pane (typing half-way,
// at the end, at the start) beside the same keystroke in a bare
// QPlainTextEdit and a bare QTextEdit of the pane's size and font, for
// chapters of the sizes given (default 100 1000 10000), then the two big
// inputs: 63,000 ordinary lines and one line of words as long as the window
// takes (1 MB).
//
// Usage: bench_window [--big|--no-big] [lines...]

#include "bench_support.h"

#include "book_list.h"
#include "chapter_limit.h"
#include "chapter_field.h"
#include "contents_list.h"
#include "exercise_window.h"
#include "line_check.h"
#include "text_pane.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <cstring>
#include <functional>

using namespace bench;

namespace {

// A book whose chapters 3 and 4 hold the same generated lines, so that
// switching between them loads a whole chapter every time.
void writeBook(const QString &folder, const QByteArrayList &lines)
{
    QByteArray book
        = "Lungo\r\n4\r\n[1]\r\nLUNGO\r\n----------\r\n[2]\r\nPrimo (3)\r\nSecondo (4)\r\n----------\r\n";
    QByteArray companion = book;
    for (const char *marker : { "[3]\r\n", "[4]\r\n" }) {
        book += marker;
        companion += marker;
        for (const QByteArray &line : lines) {
            book += line + "\r\n";
            companion += scrambledLine(line) + "\r\n";
        }
        book += "----------\r\n";
        companion += "----------\r\n";
    }
    for (const auto &[name, bytes] : { std::pair { QStringLiteral("Lungo.txt"), book },
             std::pair { QStringLiteral("Lungo.tx2"), companion } }) {
        QFile file(folder + QDir::separator() + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the benchmark book");
    }
}

// Makes the pane lay out all its text now, as reading every line would; a
// pane lays out a text up to TextPane::kLayOutAtOnce characters by itself.
void layOut(TextPane *pane)
{
    if (pane->document()->characterCount() <= TextPane::kLayOutAtOnce)
        return;
    const QAbstractTextDocumentLayout *layout = pane->document()->documentLayout();
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next())
        layout->blockBoundingRect(block);
}

// A pane of the same size and font as the model, for the floors.
std::unique_ptr<TextPane> freshPaneLike(const TextPane *model)
{
    auto pane = std::make_unique<TextPane>(model->parentWidget());
    pane->setGeometry(model->geometry());
    pane->setFont(model->font());
    pane->lower();
    pane->show();
    return pane;
}

// A fresh pane like the model that already shows a chapter, as the
// window's panes do when the next one is loaded: putting a chapter in a
// pane frees the one it showed.
std::unique_ptr<TextPane> paneShowing(const TextPane *model, const QString &text)
{
    auto pane = freshPaneLike(model);
    pane->setPlainText(text);
    layOut(pane.get());
    return pane;
}

// Where the learner types in the keystroke rows.
enum class Typing
{
    HalfWay,
    AtTheEnd,
    AtTheStart
};

QString typingName(Typing where)
{
    switch (where) {
    case Typing::HalfWay:
        return QStringLiteral("typing half-way");
    case Typing::AtTheEnd:
        return QStringLiteral("typing at the end");
    case Typing::AtTheStart:
        return QStringLiteral("key at the start");
    }
    return {};
}

// The typed text for a keystroke row: half the chapter's lines, or all of
// them when typing at the end, the caret where the key goes.
template <class Editor> void prepareTyping(Editor *editor, const QStringList &reference, Typing where)
{
    const qsizetype typed = where == Typing::AtTheEnd ? reference.size() : reference.size() / 2;
    editor->setPlainText(reference.mid(0, typed).join(QLatin1Char('\n')));
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(where == Typing::AtTheStart ? QTextCursor::Start : QTextCursor::End);
    editor->setTextCursor(cursor);
    editor->setFocus();
}

// A key typed and removed again, in turn: each press and release timed with
// the work the event loop then has (the check, the repaint).
double typeKeys(QWidget *editor, int repeats)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const bool type = i % 2 == 0;
        const Qt::Key key = type ? Qt::Key_X : Qt::Key_Backspace;
        const QString text = type ? QStringLiteral("x") : QString();
        times.push_back(timeMs([&] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(editor, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(editor, &release);
            QApplication::processEvents();
        }));
    }
    return median(times);
}

// A bare editor of the typing pane's size and font, alone in a window of
// its own, set up as the typing pane is.
template <class Editor>
double bareKeystroke(const TextPane *model, const QStringList &reference, Typing where, int repeats)
{
    QWidget window;
    window.resize(model->size());
    Editor editor(&window);
    editor.setGeometry(QRect(QPoint(), model->size()));
    editor.setFont(model->font());
    editor.setLineWrapMode(Editor::WidgetWidth);
    editor.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    window.show();
    QApplication::processEvents();
    prepareTyping(&editor, reference, where);
    editor.document()->size();
    QApplication::processEvents();
    return typeKeys(&editor, repeats);
}

class WindowBench
{
public:
    WindowBench(const QByteArrayList &lines, int repeats)
        : m_repeats(repeats)
    {
        writeBook(m_folder.path(), lines);
        m_window.setErrorReporter(
            [](const QString &message) { qFatal("error box: %s", qPrintable(message)); });
        m_window.CaricaSchemi->setDirectory(m_folder.path());
        m_window.show();
        QApplication::processEvents();
        m_window.CaricaSchemi->setCurrentRow(0);
        QApplication::processEvents();
    }

    // Loads chapter 3 and 4 in turn; each load fills both text panes anew.
    double chapterLoad()
    {
        std::vector<double> times;
        for (int i = 0; i < m_repeats; ++i) {
            const QString chapter = m_window.Capitoletti->text() == QLatin1String("3") ? QStringLiteral("4")
                                                                                       : QStringLiteral("3");
            times.push_back(timeMs([&] {
                m_window.Capitoletti->setText(chapter);
                layOut(m_window.Memo2);
                layOut(m_window.Italiano);
            }));
            QApplication::processEvents();
        }
        return median(times);
    }

    // The other chapter until the window has painted it once: the panes are
    // laid out only as far as the paint needs.
    double chapterLoadToFirstPaint()
    {
        std::vector<double> times;
        for (int i = 0; i < m_repeats; ++i) {
            const QString chapter = m_window.Capitoletti->text() == QLatin1String("3") ? QStringLiteral("4")
                                                                                       : QStringLiteral("3");
            times.push_back(timeMs([&] {
                m_window.Capitoletti->setText(chapter);
                m_window.repaint();
            }));
            layOut(m_window.Memo2);
            layOut(m_window.Italiano);
            QApplication::processEvents();
        }
        return median(times);
    }

    // The same text into three panes that show it already, as the window's
    // show the other chapter, then the window painted once.
    double firstPaintFloor()
    {
        const QString reference = m_window.Memo2->toPlainText();
        const QString scrambled = m_window.Italiano->toPlainText();
        const QString contents
            = m_window.Capitoli->itemText(0) + QLatin1Char('\n') + m_window.Capitoli->itemText(1);
        std::vector<double> times;
        for (int i = 0; i < m_repeats; ++i) {
            auto first = paneShowing(m_window.Memo2, reference);
            auto second = paneShowing(m_window.Italiano, scrambled);
            auto third = paneShowing(m_window.Memo3, contents);
            first->raise();
            second->raise();
            third->raise();
            QApplication::processEvents();
            times.push_back(timeMs([&] {
                first->setPlainText(reference);
                second->setPlainText(scrambled);
                third->setPlainText(contents);
                m_window.repaint();
            }));
        }
        return median(times);
    }

    double chapterLoadFloor()
    {
        const QString reference = m_window.Memo2->toPlainText();
        const QString scrambled = m_window.Italiano->toPlainText();
        const QString contents
            = m_window.Capitoli->itemText(0) + QLatin1Char('\n') + m_window.Capitoli->itemText(1);
        std::vector<double> times;
        for (int i = 0; i < m_repeats; ++i) {
            auto first = paneShowing(m_window.Memo2, reference);
            auto second = paneShowing(m_window.Italiano, scrambled);
            auto third = paneShowing(m_window.Memo3, contents);
            times.push_back(timeMs([&] {
                first->setPlainText(reference);
                second->setPlainText(scrambled);
                third->setPlainText(contents);
                layOut(first.get());
                layOut(second.get());
                layOut(third.get());
            }));
        }
        return median(times);
    }

    // The learner has typed the first half of the chapter.
    void typeHalf()
    {
        const QStringList reference = m_window.Memo2->displayedLines();
        m_window.Memo3->setPlainText(reference.mid(0, reference.size() / 2).join(QLatin1Char('\n')));
        m_window.Memo3->setFocus();
    }

    double firstCheck()
    {
        std::vector<double> times;
        for (int i = 0; i < m_repeats; ++i) {
            m_window.RichEdit1->clear();
            times.push_back(timeMs([&] {
                release();
                layOut(m_window.RichEdit1);
            }));
            QApplication::processEvents();
        }
        return median(times);
    }

    // One character typed at the end of the typed text, where the learner
    // goes on, then removed again: each key release is timed, the key press
    // (the edit) is not. The panes lay out the lines an edit touched within
    // the check; a long check pane is laid out further only where shown.
    double checkAfterEdit()
    {
        release();
        layOut(m_window.RichEdit1);
        QTextCursor cursor = m_window.Memo3->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_window.Memo3->setTextCursor(cursor);
        std::vector<double> times;
        for (int i = 0; i < m_repeats; ++i) {
            const bool type = i % 2 == 0;
            QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_X : Qt::Key_Backspace, Qt::NoModifier,
                type ? QStringLiteral("x") : QString());
            QApplication::sendEvent(m_window.Memo3, &press);
            times.push_back(timeMs([&] { release(type ? Qt::Key_X : Qt::Key_Backspace); }));
            QApplication::processEvents();
        }
        return median(times);
    }

    // Building the check pane's present lines into a fresh pane in one pass.
    double checkFloor()
    {
        QList<TextPane::ColouredLine> lines;
        for (QTextBlock block = m_window.RichEdit1->document()->begin(); block.isValid();
             block = block.next())
            lines.append({ block.text(), block.charFormat().foreground().color() });
        std::vector<double> times;
        for (int i = 0; i < m_repeats; ++i) {
            auto pane = freshPaneLike(m_window.RichEdit1);
            times.push_back(timeMs([&] {
                pane->setColouredLines(lines);
                layOut(pane.get());
            }));
        }
        return median(times);
    }

    struct Keystroke
    {
        double window;
        double plainTextEdit;
        double textEdit;
    };

    Keystroke keystroke(Typing where, int repeats)
    {
        const QStringList reference = m_window.Memo2->displayedLines();
        prepareTyping(m_window.Memo3, reference, where);
        // The first check after the typed text was set checks every line.
        release();
        QApplication::processEvents();
        Keystroke result {};
        result.window = typeKeys(m_window.Memo3, repeats);
        result.plainTextEdit = bareKeystroke<QPlainTextEdit>(m_window.Memo3, reference, where, repeats);
        result.textEdit = bareKeystroke<QTextEdit>(m_window.Memo3, reference, where, repeats);
        return result;
    }

    qsizetype checkLines() const { return m_window.RichEdit1->document()->blockCount(); }

private:
    void release(Qt::Key key = Qt::Key_Right)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(m_window.Memo3, &event);
    }

    int m_repeats;
    QTemporaryDir m_folder;
    TForm1 m_window;
};

void benchChapter(const QString &name, const QByteArrayList &lines, int repeats, bool firstCheckRow)
{
    WindowBench bench(lines, repeats);
    const double load = bench.chapterLoad();
    printRow(QStringLiteral("chapter load, %1").arg(name), load, bench.chapterLoadFloor(), "ms",
        QStringLiteral("≤ 1×"));
    if (lines.size() >= 10000) {
        const double shown = bench.chapterLoadToFirstPaint();
        printRow(QStringLiteral("chapter load to first paint, %1").arg(name), shown, bench.firstPaintFloor(),
            "ms", QStringLiteral("≤ 1×"));
    }
    bench.typeHalf();
    const double firstCheck = bench.firstCheck();
    const double edit = bench.checkAfterEdit();
    const double floor = bench.checkFloor();
    const QString displayed = QStringLiteral(" (%1 check lines)").arg(bench.checkLines());
    if (firstCheckRow)
        printRow(QStringLiteral("first check, %1").arg(name) + displayed, firstCheck, floor, "ms",
            QStringLiteral("≤ 1.2×"));
    const QString target = lines.size() >= 10000 ? QStringLiteral("≤ 0.1×")
        : lines.size() >= 1000                   ? QStringLiteral("≤ 0.2×")
                                                 : QStringLiteral("-");
    printRow(QStringLiteral("check after a 1-character edit, %1").arg(name) + displayed, edit, floor, "ms",
        target);
    if (lines.size() < 100)
        return;
    for (const Typing where : { Typing::HalfWay, Typing::AtTheEnd, Typing::AtTheStart }) {
        const WindowBench::Keystroke key = bench.keystroke(where, repeats < 7 ? 7 : 2 * repeats + 1);
        const QString row = QStringLiteral("keystroke, %1, %2").arg(typingName(where), name);
        printRow(row + QStringLiteral(", vs bare QPlainTextEdit"), key.window, key.plainTextEdit, "ms",
            QStringLiteral("≤ 2×"));
        printRow(row + QStringLiteral(", vs bare QTextEdit"), key.window, key.textEdit, "ms",
            QStringLiteral("≤ 2×"));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bool big = true;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-big") == 0)
            big = false;
        else if (std::strcmp(argv[i], "--big") == 0)
            big = true;
        else
            sizes.push_back(std::max(1, atoi(argv[i])));
    }
    if (sizes.empty())
        sizes = { 100, 1000, 10000 };

    for (const int size : sizes) {
        QByteArrayList lines;
        for (int i = 0; i < size; ++i)
            lines.append(chapterLine(i));
        benchChapter(QStringLiteral("%L1 lines").arg(size), lines, size >= 10000 ? 7 : 15, true);
    }
    if (big) {
        QByteArrayList lines;
        for (int i = 0; i < 63000; ++i)
            lines.append(chapterLine(i, 1));
        benchChapter(QStringLiteral("63,000 lines"), lines, 3, false);
        // As long as the window takes a line.
        QByteArray oneLine;
        for (int i = 0;; ++i) {
            const QByteArray word = chapterLine(i) + ' ';
            if (std::size_t(oneLine.size() + word.size()) > book::kMaxChapterLineBytes)
                break;
            oneLine += word;
        }
        benchChapter(QStringLiteral("one 1 MB line"), { oneLine }, 3, false);
    }
    return 0;
}
