// SPDX-License-Identifier: GPL-3.0-or-later
// The check after each key release rewrites only what changed; after every
// step of a random editing session the check pane must equal a check built
// from scratch. A failing run prints its seed; FRASORIO_CHECK_SEED replays it.

#include "font_size_spinner.h"
#include "image_button.h"
#include "incremental_line_check.h"
#include "line_check.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QRandomGenerator>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>

namespace {

// Two snapshots are equal only when text, colours, scroll position and caret all agree.
struct PaneState
{
    QStringList lines;
    QList<QList<QColor>> colours; // the block's colour, then each fragment's
    int scrollValue = 0;
    int scrollMaximum = 0;
    int caret = 0;
};

// Walks every block in order; each entry's first colour is the block's own character format, so an
// empty line with no fragments still records a colour.
PaneState stateOf(const TextPane *pane)
{
    PaneState state;
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
        state.lines.append(block.text());
        QList<QColor> colours { block.charFormat().foreground().color() };
        for (auto it = block.begin(); !it.atEnd(); ++it)
            colours.append(it.fragment().charFormat().foreground().color());
        state.colours.append(colours);
    }
    state.scrollValue = pane->verticalScrollBar()->value();
    state.scrollMaximum = pane->verticalScrollBar()->maximum();
    state.caret = pane->textCursor().position();
    return state;
}

// Every seventh line, from i = 0, gets a long tail so that it wraps; lines with i % 11 == 5, such
// as 5, 16 and 27, are empty, and emptiness wins where both hold, as for 49.
QByteArray chapterLine(int i)
{
    QByteArray line = "riga " + QByteArray::number(i) + " la barca torna al porto";
    if (i % 7 == 0)
        line += " mentre il sole scende dietro le colline e le case del paese si accendono una a una";
    return i % 11 == 5 ? QByteArray() : line;
}

// Reverses the word order, so the companion line holds the same words in another order: "a b c"
// becomes "c b a".
QByteArray scrambled(const QByteArray &line)
{
    QByteArrayList words = line.split(' ');
    std::reverse(words.begin(), words.end());
    return words.join(' ');
}

// A pair whose chapter 3 holds lineCount lines, some long, some empty.
QPair<QByteArray, QByteArray> longChapterPair(int lineCount)
{
    // Book and companion share these header rows and the closing rule; only the chapter lines
    // differ, the companion's being scrambled.
    QByteArrayList book { "Lungo", "3", "[1]", "LUNGO", "----------", "[2]", "Unico (3)", "----------",
        "[3]" };
    QByteArrayList companion = book;
    for (int i = 0; i < lineCount; ++i) {
        book.append(chapterLine(i));
        companion.append(scrambled(chapterLine(i)));
    }
    book.append("----------");
    companion.append("----------");
    return { crlfLines(book), crlfLines(companion) };
}

class Session
{
public:
    Session(WindowUnderTest &ui, quint32 seed)
        : m_ui(ui)
        , m_window(ui.window)
        , m_random(seed)
        , m_fullRebuild(m_window.GroupBox1)
    {
        m_fullRebuild.setReadOnly(true);
        // lower() puts the pane beneath its siblings in the group box so that it covers nothing,
        // while show() gives it a real viewport and scroll bar to compare.
        m_fullRebuild.lower();
        m_fullRebuild.show();
    }

    // Picks one of thirteen equally likely cases: typing takes three of them, pasting two, every
    // other action one; what names the chosen action for the failure message.
    void step(QString &what)
    {
        TextPane *memo3 = m_window.Memo3;
        switch (m_random.bounded(13)) {
        case 0:
        case 1:
        case 2:
            what = QStringLiteral("typing");
            placeCaret(memo3);
            // bounded(8) gives 0 to 7, so one to eight leading characters of the eight-character
            // phrase are typed.
            QTest::keyClicks(memo3, QStringLiteral("la barca").left(1 + m_random.bounded(8)));
            break;
        case 3:
            what = QStringLiteral("deleting");
            placeCaret(memo3);
            // One to five keys, since the upper bound is exclusive, each a Backspace or a Delete
            // at random.
            for (int i = m_random.bounded(1, 6); i > 0; --i)
                QTest::keyClick(memo3, m_random.bounded(2) ? Qt::Key_Backspace : Qt::Key_Delete);
            break;
        case 4:
            what = QStringLiteral("line break");
            placeCaret(memo3);
            QTest::keyClick(memo3, Qt::Key_Return);
            break;
        case 5:
        case 6: {
            what = QStringLiteral("pasting reference lines");
            const QStringList reference = m_window.Memo2->displayedLines();
            // Two to five lines from a random start; near the end of the list mid returns fewer.
            const int first = m_random.bounded(int(reference.size()));
            QApplication::clipboard()->setText(
                reference.mid(first, m_random.bounded(2, 6)).join(QLatin1Char('\n')));
            placeCaret(memo3);
            QTest::keyClick(memo3, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case 7:
            what = QStringLiteral("undo");
            QTest::keyClick(memo3, Qt::Key_Z, Qt::ControlModifier);
            break;
        case 8:
            what = QStringLiteral("font size");
            m_window.GrandezzaCaratteri->setValue(m_random.bounded(8, 20));
            // A Shift click changes no text, but its key release runs the check, so the new font
            // size reaches the check pane.
            QTest::keyClick(memo3, Qt::Key_Shift);
            break;
        case 9:
            what = QStringLiteral("bold");
            QTest::mouseClick(m_window.Grassetto, Qt::LeftButton);
            QTest::keyClick(memo3, Qt::Key_Shift);
            break;
        case 10:
            what = QStringLiteral("resize");
            // showNormal leaves a maximised state so that the random size takes effect.
            m_window.showNormal();
            m_window.resize(m_random.bounded(600, 1400), m_random.bounded(450, 1000));
            QTest::keyClick(memo3, Qt::Key_Shift);
            break;
        case 11:
            what = QStringLiteral("editing the scrambled text");
            placeCaret(m_window.Italiano);
            QTest::keyClick(m_window.Italiano, m_random.bounded(2) ? Qt::Key_Return : Qt::Key_Backspace);
            // The key release on Memo3 runs the check against the changed scrambled text.
            QTest::keyClick(memo3, Qt::Key_Shift);
            break;
        default:
            what = QStringLiteral("solution box");
            QTest::mouseClick(m_window.CheckBox1, Qt::LeftButton);
            break;
        }
    }

    // The check pane beside the same check built from scratch in a pane of
    // the same size and font.
    QPair<PaneState, PaneState> compare()
    {
        // The rebuilt pane takes the check pane's geometry and font, so that lines wrap at the
        // same width and the scroll ranges can agree.
        m_fullRebuild.setGeometry(m_window.RichEdit1->geometry());
        m_fullRebuild.setFont(m_window.RichEdit1->font());
        runFullLineCheck({ m_window.Memo2, m_window.Italiano, m_window.Memo3, &m_fullRebuild },
            m_window.CheckBox1->isChecked());
        // Pending size notices settle the scroll ranges of both panes.
        m_window.RichEdit1->document()->size();
        m_fullRebuild.document()->size();
        // Delivers the posted events so that both scroll bars hold their new ranges before they
        // are read.
        QCoreApplication::processEvents();
        return { stateOf(m_window.RichEdit1), stateOf(&m_fullRebuild) };
    }

private:
    // Focus first, so that the key clicks that follow reach this pane; the position runs from 0 to
    // characterCount() - 1, which covers every caret place including the end.
    void placeCaret(TextPane *pane)
    {
        pane->setFocus();
        QTextCursor cursor = pane->textCursor();
        cursor.setPosition(m_random.bounded(pane->document()->characterCount()));
        pane->setTextCursor(cursor);
    }

    WindowUnderTest &m_ui;
    TForm1 &m_window;
    QRandomGenerator m_random;
    // Declared after m_window, so that reference is already bound when the constructor parents
    // this pane to GroupBox1.
    TextPane m_fullRebuild;
};

// Which of the two check colours the pixels of the pane's first line show.
QColor drawnColourOfFirstLine(TextPane *pane)
{
    // Lets pending paints happen before the viewport is grabbed.
    QCoreApplication::processEvents();
    const QImage image = pane->viewport()->grab().toImage();
    const QRectF line = pane->document()->documentLayout()->blockBoundingRect(pane->document()->begin());
    int green = 0;
    int red = 0;
    // Scans every pixel of the rows covered by the first block's bounding rect, clipped to the
    // image height.
    for (int y = int(line.top()); y < int(line.bottom()) && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Counts only clearly green and clearly red pixels; pixels of other colours, such as a
            // light background, fall in neither count.
            green += pixel.green() > 80 && pixel.red() < 60 && pixel.blue() < 60 ? 1 : 0;
            red += pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100 ? 1 : 0;
        }
    }
    // An invalid colour, returned when both colours or neither show, equals neither expected
    // colour and so fails the comparison.
    return green > 0 && red == 0 ? kMatchColour : red > 0 && green == 0 ? kMismatchColour : QColor();
}

} // namespace

class IncrementalCheckTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void everyStepEqualsAFullRebuild()
    {
        const auto [book, companion] = longChapterPair(400);
        const QByteArray fixed = qgetenv("FRASORIO_CHECK_SEED");
        // Three sessions with fresh seeds, or one when a seed is fixed; a fixed value that is not
        // a number gives toUInt's 0.
        const int sessions = fixed.isEmpty() ? 3 : 1;
        for (int s = 0; s < sessions; ++s) {
            const quint32 seed = fixed.isEmpty() ? QRandomGenerator::global()->generate() : fixed.toUInt();
            WindowOverBook ui(QStringLiteral("3"), QStringLiteral("Lungo"), book, companion);
            QVERIFY(ui.isOpen());
            // Half the chapter already typed, so that lines of both colours move.
            const QStringList reference = ui.window.Memo2->displayedLines();
            ui.window.Memo3->setPlainText(reference.mid(0, reference.size() / 2).join(QLatin1Char('\n')));
            Session session(ui, seed);
            // Every step is compared at once, so a failure names the first step at which the check
            // pane and the rebuild part ways.
            for (int i = 0; i < 60; ++i) {
                QString what;
                session.step(what);
                const auto [shown, rebuilt] = session.compare();
                const QByteArray where = "seed " + QByteArray::number(seed) + ", step "
                    + QByteArray::number(i) + " (" + what.toUtf8()
                    + "); replay with FRASORIO_CHECK_SEED=" + QByteArray::number(seed);
                QVERIFY2(shown.lines == rebuilt.lines, where.constData());
                QVERIFY2(shown.colours == rebuilt.colours, where.constData());
                QVERIFY2(shown.scrollValue == rebuilt.scrollValue, where.constData());
                QVERIFY2(shown.scrollMaximum == rebuilt.scrollMaximum, where.constData());
                QVERIFY2(shown.caret == rebuilt.caret, where.constData());
            }
            // Errors the window reported during the session must be none at the end.
            QVERIFY(ui.errors.isEmpty());
        }
    }

    // A line whose colour alone changes keeps its layout: it must still be
    // drawn in the new colour.
    void recolouredLineIsDrawnInItsNewColour()
    {
        // Each key here changes only whether the first line matches: it matches as typed, the
        // Backspace makes it a mismatch and the typed e restores the match; the colour is read
        // from drawn pixels, not from the formats.
        WindowOverBook ui(QStringLiteral("3"));
        QVERIFY(ui.isOpen());
        TextPane *check = ui.window.RichEdit1;
        ui.window.Memo3->setFocus();

        QTest::keyClicks(ui.window.Memo3, QStringLiteral("uno due tre"));
        QCOMPARE(drawnColourOfFirstLine(check), kMatchColour);
        QTest::keyClick(ui.window.Memo3, Qt::Key_Backspace);
        QCOMPARE(drawnColourOfFirstLine(check), kMismatchColour);
        QTest::keyClicks(ui.window.Memo3, QStringLiteral("e"));
        QCOMPARE(drawnColourOfFirstLine(check), kMatchColour);
        QVERIFY(ui.errors.isEmpty());
    }
};

// QTEST_MAIN supplies main; the moc include that follows is needed because the Q_OBJECT class is
// defined in this file.
QTEST_MAIN(IncrementalCheckTest)
#include "test_incremental_check.moc"
