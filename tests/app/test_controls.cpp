// The window's own controls, each on its own, driven by key, mouse and
// wheel events as a user drives them.

#include "book_list.h"
#include "chapter_field.h"
#include "contents_list.h"
#include "font_size_spinner.h"
#include "image_button.h"
#include "text_pane.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <stdexcept>

namespace {

// Sends one wheel event to the widget's centre with angle on the vertical axis, in eighths of a
// degree, so 120 is one standard notch. The pixel delta is empty and no mouse button is held.
// sendEvent delivers it at once, so the widget has reacted by the time this returns.
void sendWheel(QWidget *widget, int angle, Qt::KeyboardModifiers modifiers)
{
    // The position is local to the widget; mapToGlobal gives the matching screen position that the
    // event also carries.
    const QPointF position(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(position, widget->mapToGlobal(position), QPoint(), QPoint(0, angle), Qt::NoButton,
        modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// The centre of a spin box's up or down button, as the style draws it.
QPoint spinButtonCentre(QAbstractSpinBox *box, QStyle::SubControl button)
{
    // The option is filled as a spin box fills it for painting, so subControlRect yields the
    // rectangle the style draws. Both steps are marked enabled, as for a value strictly inside the
    // bounds.
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
        | QStyle::SC_SpinBoxDown;
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    // The rectangle is in the box's own coordinates, ready to pass to QTest::mouseClick on the
    // box.
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, button, box).center();
}

// Shows the widget, activates its top-level window and waits until the window system reports it
// active. It returns false if that does not happen within QTest's default timeout. Callers wrap it
// in QVERIFY so that key events have an active window to go to.
bool showAndActivate(QWidget *widget)
{
    widget->show();
    QApplication::setActiveWindow(widget->window());
    return QTest::qWaitForWindowActive(widget->window());
}

void createFile(const QString &path)
{
    QFile file(path);
    // Opening with WriteOnly creates an empty file; QVERIFY2 prints the path if that fails. In a
    // void helper, a failed check returns from this helper only.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// a.txt, B.txt and c.TXT are books; the rest are not.
void fillBookFolder(const QTemporaryDir &folder)
{
    // The names are listed out of order and mix case, so the expected result a.txt, B.txt, c.TXT
    // shows that the list sorts without regard to case. They also include a leading dot, another
    // extension, and .txt followed by a further extension.
    for (const char *name : { "c.TXT", "notes.doc", "B.txt", ".h.txt", "a.txt", "a.txt.bak" })
        createFile(folder.filePath(QLatin1String(name)));
    // A folder named x.txt checks that directories are left out even when the name ends in .txt.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("x.txt")));
}

// Collects the entry texts from top to bottom, the order the user sees them in.
QStringList entriesOf(const BookList &list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names.append(list.item(i)->text());
    return names;
}

// The rectangle is in viewport coordinates, so callers click on list.viewport(), not on the list
// itself.
QPoint entryCentre(const BookList &list, int row)
{
    return list.visualItemRect(list.item(row)).center();
}

} // namespace

// Tests each control alone. QTest runs every private slot in turn, and runs a slot with a matching
// _data slot once for each row.
class ControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. The C locale fixes '.' as the decimal separator for the
    // ChapterField rows, so "1.5" is accepted and "," is refused.
    void initTestCase()
    {
        // The chapter field takes the decimal separator of the locale.
        QLocale::setDefault(QLocale::c());
    }

    // ---- FontSizeSpinner ----

    void spinnerKeys_data()
    {
        // Each row gives the value before the key, the key, and the value after it. Arrows step by
        // 1 and page keys by 10, clamped to 8..64. For example, PageUp from 60 would give 70,
        // which shows as 64, and PageDown from 12 would give 2, which shows as 8.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");

        QTest::newRow("Up adds 1") << 20 << int(Qt::Key_Up) << 21;
        QTest::newRow("Right adds 1") << 20 << int(Qt::Key_Right) << 21;
        QTest::newRow("Down takes 1") << 20 << int(Qt::Key_Down) << 19;
        QTest::newRow("Left takes 1") << 20 << int(Qt::Key_Left) << 19;
        QTest::newRow("PageUp adds 10") << 20 << int(Qt::Key_PageUp) << 30;
        QTest::newRow("PageDown takes 10") << 20 << int(Qt::Key_PageDown) << 10;
        QTest::newRow("PageUp stops at 64") << 60 << int(Qt::Key_PageUp) << 64;
        QTest::newRow("PageDown stops at 8") << 12 << int(Qt::Key_PageDown) << 8;
        QTest::newRow("Up at 64 stays") << 64 << int(Qt::Key_Up) << 64;
        QTest::newRow("Down at 8 stays") << 8 << int(Qt::Key_Down) << 8;
        QTest::newRow("letter does nothing") << 20 << int(Qt::Key_A) << 20;
    }

    void spinnerKeys()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        FontSizeSpinner spinner;
        spinner.setValue(start);
        QVERIFY(showAndActivate(&spinner));
        spinner.setFocus();
        // The spy starts after setValue(start), so only the key's change is counted. When the
        // value stays put, as with Up at 64, no signal may fire at all.
        QSignalSpy changed(&spinner, &FontSizeSpinner::valueChanged);

        QTest::keyClick(&spinner, Qt::Key(key));

        QCOMPARE(spinner.value(), expected);
        QCOMPARE(changed.count(), expected == start ? 0 : 1);
        if (expected != start)
            QCOMPARE(changed.first().first().toInt(), expected);
    }

    void spinnerMouse_data()
    {
        // Each row gives a click position and the expected value from a start of 20. All clicks
        // are at half height, 12; x 6 is the minus side, 58 the plus side and 32 the number.
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<int>("expected");
        // The spinner is 64 x 24: minus on the left, plus on the right.
        QTest::newRow("minus at the left") << QPoint(6, 12) << 19;
        QTest::newRow("plus at the right") << QPoint(58, 12) << 21;
        QTest::newRow("number in the middle") << QPoint(32, 12) << 20;
    }

    void spinnerMouse()
    {
        QFETCH(QPoint, position);
        QFETCH(int, expected);
        FontSizeSpinner spinner;
        spinner.setValue(20);
        // The fixed 64 x 24 size is what makes the positions in the data rows land on minus, plus
        // and the number.
        spinner.resize(64, 24);
        QVERIFY(showAndActivate(&spinner));
        QSignalSpy changed(&spinner, &FontSizeSpinner::valueChanged);

        QTest::mouseClick(&spinner, Qt::LeftButton, Qt::NoModifier, position);

        QCOMPARE(spinner.value(), expected);
        // A click on the number must change nothing and emit nothing.
        QCOMPARE(changed.count(), expected == 20 ? 0 : 1);
    }

    void spinnerWheel_data()
    {
        // Each row gives the start, the angle per event, the modifiers, the number of events and
        // the expected value. One notch of 120 steps by 1, and Ctrl makes it 10. 240 in a single
        // event gives two steps, 20 to 22. Parts of a notch must add up: 60 alone does nothing,
        // two events of 60 give one step, and four events of -30 give one step down.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("expected");
        QTest::newRow("notch up") << 20 << 120 << int(Qt::NoModifier) << 1 << 21;
        QTest::newRow("notch down") << 20 << -120 << int(Qt::NoModifier) << 1 << 19;
        QTest::newRow("two notches in one event") << 20 << 240 << int(Qt::NoModifier) << 1 << 22;
        QTest::newRow("Ctrl notch up") << 20 << 120 << int(Qt::ControlModifier) << 1 << 30;
        QTest::newRow("Ctrl notch down") << 20 << -120 << int(Qt::ControlModifier) << 1 << 10;
        QTest::newRow("Ctrl notch up near 64") << 60 << 120 << int(Qt::ControlModifier) << 1 << 64;
        QTest::newRow("notch down at 8") << 8 << -120 << int(Qt::NoModifier) << 1 << 8;
        // A fine-grained wheel or a touchpad sends parts of a notch.
        QTest::newRow("half a notch") << 20 << 60 << int(Qt::NoModifier) << 1 << 20;
        QTest::newRow("two half notches") << 20 << 60 << int(Qt::NoModifier) << 2 << 21;
        QTest::newRow("four quarter notches down") << 20 << -30 << int(Qt::NoModifier) << 4 << 19;
    }

    void spinnerWheel()
    {
        QFETCH(int, start);
        QFETCH(int, angle);
        QFETCH(int, modifiers);
        QFETCH(int, events);
        QFETCH(int, expected);
        FontSizeSpinner spinner;
        spinner.setValue(start);
        spinner.resize(64, 24);
        QVERIFY(showAndActivate(&spinner));
        QSignalSpy changed(&spinner, &FontSizeSpinner::valueChanged);

        // All events go to the same spinner one after another, so partial angles can add up across
        // events.
        for (int i = 0; i < events; ++i)
            sendWheel(&spinner, angle, Qt::KeyboardModifiers(modifiers));

        QCOMPARE(spinner.value(), expected);
        // At most one change is expected even for several events, because the partial rows
        // complete only a single step.
        QCOMPARE(changed.count(), expected == start ? 0 : 1);
    }

    void spinnerSetValue_data()
    {
        // Each row gives the start, the value passed to setValue and the result. Out-of-range
        // values clamp to 8..64, and the signal fires only on an actual change. For example, 100
        // gives 64 with one signal, but 65 while already at 64 gives 64 and no signal.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("inside") << 20 << 33 << 33;
        QTest::newRow("same value") << 20 << 20 << 20;
        QTest::newRow("above 64") << 20 << 100 << 64;
        QTest::newRow("below 8") << 20 << 1 << 8;
        QTest::newRow("above 64 at 64") << 64 << 65 << 64;
    }

    void spinnerSetValue()
    {
        QFETCH(int, start);
        QFETCH(int, value);
        QFETCH(int, expected);
        // No show is needed: setValue and its signal work on a hidden widget.
        FontSizeSpinner spinner;
        spinner.setValue(start);
        QSignalSpy changed(&spinner, &FontSizeSpinner::valueChanged);

        spinner.setValue(value);

        QCOMPARE(spinner.value(), expected);
        QCOMPARE(changed.count(), expected == start ? 0 : 1);
    }

    // minimum, maximum and value must be readable Qt properties, and value must be writable.
    // setProperty returns true only when a declared property accepted the write.
    void spinnerProperties()
    {
        FontSizeSpinner spinner;
        QCOMPARE(spinner.property("minimum").toInt(), 8);
        QCOMPARE(spinner.property("maximum").toInt(), 64);
        QVERIFY(spinner.setProperty("value", 17));
        QCOMPARE(spinner.property("value").toInt(), 17);
        QCOMPARE(spinner.value(), 17);
    }

    // ---- ChapterField ----

    void chapterTyping_data()
    {
        // Each row gives the text typed key by key, the resulting text, the textChanged count and
        // the inputRejected count. Each accepted character adds one change; each refused character
        // adds one rejection and no change. For example, "1x2Y" leaves "12" with 2 changes and 2
        // rejections. The backspace row types "12" and then deletes, which makes 3 changes.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("refusals");
        QTest::newRow("digits") << QStringLiteral("123") << QStringLiteral("123") << 3 << 0;
        QTest::newRow("plus") << QStringLiteral("+5") << QStringLiteral("+5") << 2 << 0;
        QTest::newRow("minus") << QStringLiteral("-5") << QStringLiteral("-5") << 2 << 0;
        QTest::newRow("decimal point") << QStringLiteral("1.5") << QStringLiteral("1.5") << 3 << 0;
        QTest::newRow("letter") << QStringLiteral("a") << QString() << 0 << 1;
        QTest::newRow("letters among digits") << QStringLiteral("1x2Y") << QStringLiteral("12") << 2 << 2;
        QTest::newRow("dollar") << QStringLiteral("$") << QString() << 0 << 1;
        QTest::newRow("space") << QStringLiteral(" ") << QString() << 0 << 1;
        QTest::newRow("comma") << QStringLiteral(",") << QString() << 0 << 1;
        QTest::newRow("backspace") << QStringLiteral("12\b") << QStringLiteral("1") << 3 << 0;
    }

    void chapterTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(int, changes);
        QFETCH(int, refusals);
        ChapterField field;
        QVERIFY(showAndActivate(&field));
        field.setFocus();
        QSignalSpy changed(&field, &ChapterField::textChanged);
        // The line edit's refusal is what beeps.
        QSignalSpy refused(field.findChild<QLineEdit *>(), &QLineEdit::inputRejected);

        // keyClicks sends each character as its own press and release, which is why the counts are
        // per character.
        QTest::keyClicks(&field, typed);

        QCOMPARE(field.text(), expected);
        QCOMPARE(changed.count(), changes);
        QCOMPARE(refused.count(), refusals);
    }

    void chapterPasteTakesTheTypingPath_data()
    {
        // A paste is judged as a whole. Accepted text gives one change. A single refused character
        // refuses all of it, with no change and one rejection, so "4x2" and " 7" both leave the
        // field empty.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("refusals");
        QTest::newRow("digits") << QStringLiteral("42") << QStringLiteral("42") << 1 << 0;
        QTest::newRow("signed decimal") << QStringLiteral("-1.5") << QStringLiteral("-1.5") << 1 << 0;
        QTest::newRow("letter among digits") << QStringLiteral("4x2") << QString() << 0 << 1;
        QTest::newRow("space") << QStringLiteral(" 7") << QString() << 0 << 1;
    }

    void chapterPasteTakesTheTypingPath()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QFETCH(int, changes);
        QFETCH(int, refusals);
        ChapterField field;
        QVERIFY(showAndActivate(&field));
        field.setFocus();
        // The clipboard is filled before the spy starts; Ctrl+V is then sent to the field as a
        // user would press it.
        QApplication::clipboard()->setText(pasted);
        QSignalSpy changed(&field, &ChapterField::textChanged);
        // The line edit's refusal is what beeps.
        QSignalSpy refused(field.findChild<QLineEdit *>(), &QLineEdit::inputRejected);

        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);

        QCOMPARE(field.text(), expected);
        QCOMPARE(changed.count(), changes);
        QCOMPARE(refused.count(), refusals);
    }

    // Types "007", presses Return, then moves focus to another widget. The leading zeros must
    // survive both Return and the loss of focus, and the only changes counted must be the three
    // typed keys.
    void chapterTextSurvivesEnterAndFocusLoss()
    {
        QWidget form;
        auto *field = new ChapterField(&form);
        // The second line edit, placed below the field, gives focus somewhere to go.
        auto *other = new QLineEdit(&form);
        other->move(0, 40);
        QVERIFY(showAndActivate(&form));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QSignalSpy changed(field, &ChapterField::textChanged);

        QTest::keyClicks(field, QStringLiteral("007"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), QStringLiteral("007"));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());

        QCOMPARE(field->text(), QStringLiteral("007"));
        // The text keeps its zeros while value() still reads it as the number 7.
        QCOMPARE(field->value(), 7);
        QCOMPARE(changed.count(), 3);
    }

    void chapterValue_data()
    {
        // Each row gives the text, the minimum and the expected value() result. "$1F" is read as
        // hex, giving 31. Text with no number in it, such as empty text or a lone sign, yields the
        // minimum. "-3" with minimum 1 gives -3, so value() does not clamp. "1.5" with minimum 5
        // gives 5, so a decimal text counts as no number.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("expected");
        QTest::newRow("7") << QStringLiteral("7") << 1 << 7;
        QTest::newRow("-3") << QStringLiteral("-3") << 1 << -3;
        QTest::newRow("+4") << QStringLiteral("+4") << 1 << 4;
        QTest::newRow("hex $1F") << QStringLiteral("$1F") << 1 << 31;
        QTest::newRow("empty") << QString() << 1 << 1;
        QTest::newRow("minus only") << QStringLiteral("-") << 1 << 1;
        QTest::newRow("plus only") << QStringLiteral("+") << 1 << 1;
        QTest::newRow("1.5 with minimum 5") << QStringLiteral("1.5") << 5 << 5;
        QTest::newRow("empty with minimum 5") << QString() << 5 << 5;
    }

    void chapterValue()
    {
        QFETCH(QString, text);
        QFETCH(int, minimum);
        QFETCH(int, expected);
        ChapterField field;
        field.setMinimum(minimum);
        field.setText(text);
        QCOMPARE(field.value(), expected);
        // Reading through the Qt property system must give the same result as value().
        QCOMPARE(field.property("value").toInt(), expected);
    }

    void chapterSetText_data()
    {
        // setText must emit textChanged only when the text differs, whether the field is enabled
        // or disabled; emptying the text counts as a change.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("changes");
        QTest::newRow("new text") << QStringLiteral("1") << QStringLiteral("2") << true << 1;
        QTest::newRow("same text") << QStringLiteral("1") << QStringLiteral("1") << true << 0;
        QTest::newRow("emptied") << QStringLiteral("1") << QString() << true << 1;
        QTest::newRow("new text while disabled") << QStringLiteral("1") << QStringLiteral("2") << false << 1;
        QTest::newRow("same text while disabled") << QStringLiteral("1") << QStringLiteral("1") << false << 0;
    }

    void chapterSetText()
    {
        QFETCH(QString, start);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(int, changes);
        ChapterField field;
        field.setText(start);
        field.setEnabled(enabled);
        QSignalSpy changed(&field, &ChapterField::textChanged);

        field.setText(text);

        QCOMPARE(field.text(), text);
        QCOMPARE(changed.count(), changes);
    }

    // Each row gives the start text, the minimum, the maximum, the enabled state, the value set,
    // the expected text and the change count. setValue clamps to the bounds, writes the number as
    // text and emits only if the text changes. For example, 150 with maximum 100 over a shown
    // "100" emits nothing. When minimum equals maximum there is no clamp, so 2 and -4 are written
    // as given. A start of "-" still takes "1" with one change.
    void chapterSetValue_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("changes");
        QTest::newRow("inside") << QStringLiteral("1") << 1 << 100 << true << 42 << QStringLiteral("42") << 1;
        QTest::newRow("below minimum")
            << QStringLiteral("5") << 1 << 100 << true << 0 << QStringLiteral("1") << 1;
        QTest::newRow("above maximum")
            << QStringLiteral("5") << 1 << 100 << true << 250 << QStringLiteral("100") << 1;
        QTest::newRow("same as shown")
            << QStringLiteral("7") << 1 << 100 << true << 7 << QStringLiteral("7") << 0;
        QTest::newRow("clamped to what is shown")
            << QStringLiteral("100") << 1 << 100 << true << 150 << QStringLiteral("100") << 0;
        QTest::newRow("disabled") << QStringLiteral("1") << 1 << 100 << false << 3 << QStringLiteral("3")
                                  << 1;
        QTest::newRow("minimum equals maximum: no clamp")
            << QStringLiteral("1") << 1 << 1 << true << 2 << QStringLiteral("2") << 1;
        QTest::newRow("minimum equals maximum: below")
            << QStringLiteral("1") << 1 << 1 << true << -4 << QStringLiteral("-4") << 1;
        QTest::newRow("not a number before")
            << QStringLiteral("-") << 1 << 100 << true << 1 << QStringLiteral("1") << 1;
    }

    void chapterSetValue()
    {
        QFETCH(QString, start);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(bool, enabled);
        QFETCH(int, value);
        QFETCH(QString, expected);
        QFETCH(int, changes);
        ChapterField field;
        field.setText(start);
        field.setMinimum(minimum);
        field.setMaximum(maximum);
        field.setEnabled(enabled);
        // The spy starts after the setup, so only the change made by setValue is counted.
        QSignalSpy changed(&field, &ChapterField::textChanged);

        field.setValue(value);

        QCOMPARE(field.text(), expected);
        QCOMPARE(changed.count(), changes);
    }

    // Lowering the maximum below the shown 50 leaves the text, the value and the signal count
    // untouched, while maximum() still reports 10.
    void chapterMaximumKeepsText()
    {
        ChapterField field;
        field.setText(QStringLiteral("50"));
        QSignalSpy changed(&field, &ChapterField::textChanged);

        field.setMaximum(10);

        QCOMPARE(field.text(), QStringLiteral("50"));
        QCOMPARE(field.value(), 50);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(field.maximum(), 10);

        // The next step does clamp.
        QVERIFY(showAndActivate(&field));
        // Up from a value above the maximum lands on the maximum, 10, rather than on 51.
        QTest::keyClick(&field, Qt::Key_Up);
        QCOMPARE(field.text(), QStringLiteral("10"));
        QCOMPARE(changed.count(), 1);
    }

    void chapterSteps_data()
    {
        // Each row gives the start text, how to step, the expected text and the change count. With
        // the default bounds a step stops at 100 and at 1 without a signal. Up on empty text gives
        // 2, because empty text counts as the minimum 1, as chapterValue shows, and then steps
        // once.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("changes");
        QTest::newRow("Up key") << QStringLiteral("5") << QStringLiteral("Up key") << QStringLiteral("6")
                                << 1;
        QTest::newRow("Down key") << QStringLiteral("5") << QStringLiteral("Down key") << QStringLiteral("4")
                                  << 1;
        QTest::newRow("Up key at 100")
            << QStringLiteral("100") << QStringLiteral("Up key") << QStringLiteral("100") << 0;
        QTest::newRow("Down key at 1")
            << QStringLiteral("1") << QStringLiteral("Down key") << QStringLiteral("1") << 0;
        QTest::newRow("Up key on empty text")
            << QString() << QStringLiteral("Up key") << QStringLiteral("2") << 1;
        QTest::newRow("up button") << QStringLiteral("5") << QStringLiteral("up button")
                                   << QStringLiteral("6") << 1;
        QTest::newRow("down button") << QStringLiteral("5") << QStringLiteral("down button")
                                     << QStringLiteral("4") << 1;
        QTest::newRow("up button at 100")
            << QStringLiteral("100") << QStringLiteral("up button") << QStringLiteral("100") << 0;
    }

    void chapterSteps()
    {
        QFETCH(QString, start);
        QFETCH(QString, how);
        QFETCH(QString, expected);
        QFETCH(int, changes);
        ChapterField field;
        // The fixed 84 x 32 size gives the style room to lay out both buttons where
        // spinButtonCentre computes them.
        field.resize(84, 32);
        field.setText(start);
        QVERIFY(showAndActivate(&field));
        field.setFocus();
        QSignalSpy changed(&field, &ChapterField::textChanged);

        // The how column picks an arrow key or a click on the centre of the matching spin button.
        if (how == QLatin1String("Up key"))
            QTest::keyClick(&field, Qt::Key_Up);
        else if (how == QLatin1String("Down key"))
            QTest::keyClick(&field, Qt::Key_Down);
        else if (how == QLatin1String("up button"))
            QTest::mouseClick(
                &field, Qt::LeftButton, Qt::NoModifier, spinButtonCentre(&field, QStyle::SC_SpinBoxUp));
        else
            QTest::mouseClick(
                &field, Qt::LeftButton, Qt::NoModifier, spinButtonCentre(&field, QStyle::SC_SpinBoxDown));

        QCOMPARE(field.text(), expected);
        QCOMPARE(changed.count(), changes);
    }

    // ---- ImageButton ----

    void imageButtonClicks()
    {
        // Only the left button counts: after a right-button click the count must still be 1.
        ImageButton button;
        button.resize(25, 24);
        QVERIFY(showAndActivate(&button));
        QSignalSpy clicked(&button, &ImageButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QTest::mouseClick(&button, Qt::RightButton);
        QCOMPARE(clicked.count(), 1);
    }

    // The same image is saved as PNG, BMP and XPM, to check that loadGlyph treats each format
    // alike.
    void glyphMakesBottomLeftColourTransparent_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << QByteArray("PNG");
        QTest::newRow("bmp") << QByteArray("BMP");
        QTest::newRow("xpm") << QByteArray("XPM");
    }

    void glyphMakesBottomLeftColourTransparent()
    {
        QFETCH(QByteArray, format);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // 4 x 3: red at the bottom left and once more at the top right,
        // green at the top left, blue elsewhere.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // With a height of 3 and y growing downward, (0, 2) is the bottom-left pixel.
        image.setPixelColor(0, 2, Qt::red);
        image.setPixelColor(3, 0, Qt::red);
        image.setPixelColor(0, 0, Qt::green);
        const QString path
            = folder.filePath(QStringLiteral("glyph.") + QString::fromLatin1(format).toLower());
        QVERIFY(image.save(path, format.constData()));

        // Every pixel matching the bottom-left colour must turn transparent, not only that one
        // pixel: (3, 0) is also red and must have alpha 0. Green and blue pixels must keep their
        // exact colours.
        const QImage glyph = loadGlyph(path).toImage();

        QCOMPARE(glyph.size(), QSize(4, 3));
        QCOMPARE(glyph.pixelColor(0, 2).alpha(), 0);
        QCOMPARE(glyph.pixelColor(3, 0).alpha(), 0);
        QCOMPARE(glyph.pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(glyph.pixelColor(1, 1), QColor(Qt::blue));
        QCOMPARE(glyph.pixelColor(3, 2), QColor(Qt::blue));
    }

    // Both a file that does not exist and a file holding bytes that are not an image must make
    // loadGlyph throw std::runtime_error.
    void glyphOfMissingImageThrows()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, loadGlyph(folder.filePath(QStringLiteral("none.xpm"))));
        const QString notAnImage = folder.filePath(QStringLiteral("text.png"));
        {
            QFile file(notAnImage);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not an image");
        }
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, loadGlyph(notAnImage));
    }

    // ---- ContentsList ----

    void contentsFillingPicksNothing()
    {
        // Both addEntries and setEntries leave no entry current and emit no picked signal, so
        // filling never counts as the user's choice.
        ContentsList list;
        QSignalSpy picked(&list, &ContentsList::picked);
        list.addEntries({ QStringLiteral("one"), QStringLiteral("two") });
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.currentIndex(), -1);
        list.addEntries({ QStringLiteral("three") });
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.currentIndex(), -1);
        list.setEntries({ QStringLiteral("four") });
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.itemText(0), QStringLiteral("four"));
        QCOMPARE(list.currentIndex(), -1);
        QCOMPARE(picked.count(), 0);
    }

    void contentsKeys_data()
    {
        // Each row gives the index before the key, the key, the index after it, and the number of
        // picks. With row 1 chosen, Backspace emits nothing. With none chosen, it emits one pick
        // and stays at -1.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("picks");
        QTest::newRow("Down with none chosen") << -1 << int(Qt::Key_Down) << 0 << 1;
        QTest::newRow("Down") << 0 << int(Qt::Key_Down) << 1 << 1;
        QTest::newRow("Up") << 2 << int(Qt::Key_Up) << 1 << 1;
        QTest::newRow("End") << 0 << int(Qt::Key_End) << 2 << 1;
        QTest::newRow("Home") << 2 << int(Qt::Key_Home) << 0 << 1;
        QTest::newRow("Backspace with none chosen") << -1 << int(Qt::Key_Backspace) << -1 << 1;
        QTest::newRow("Backspace with one chosen") << 1 << int(Qt::Key_Backspace) << 1 << 0;
    }

    void contentsKeys()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        QFETCH(int, picks);
        ContentsList list;
        list.setEntries({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") });
        list.setCurrentIndex(start);
        QVERIFY(showAndActivate(&list));
        list.setFocus();
        // The spy starts after setCurrentIndex(start), so the starting index is not counted as a
        // pick.
        QSignalSpy picked(&list, &ContentsList::picked);

        QTest::keyClick(&list, Qt::Key(key));

        QCOMPARE(list.currentIndex(), expected);
        QCOMPARE(picked.count(), picks);
    }

    void contentsMousePick()
    {
        ContentsList list;
        list.setEntries({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") });
        list.resize(200, 25);
        QVERIFY(showAndActivate(&list));
        QSignalSpy picked(&list, &ContentsList::picked);

        list.showPopup();
        QAbstractItemView *view = list.view();
        QTRY_VERIFY(view->isVisible());
        // The row rectangle is in the popup view's coordinates, so the click goes to
        // view->viewport().
        const QRect row = view->visualRect(list.model()->index(1, 0));
        // The popup ignores a release that comes too soon after it opened.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());

        // QTRY_COMPARE processes events until the pick arrives or its timeout runs out.
        QTRY_COMPARE(picked.count(), 1);
        QCOMPARE(list.currentIndex(), 1);
    }

    // ---- TextPane ----

    void displayedLines_data()
    {
        // Each row gives the pane text and one string per line shown. Empty text shows no lines,
        // and a single final newline adds no line. "a\n\n" shows an empty last line, and "\n"
        // alone shows one empty line.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("one line") << QStringLiteral("a") << QStringList { QStringLiteral("a") };
        QTest::newRow("two lines") << QStringLiteral("a\nb")
                                   << QStringList { QStringLiteral("a"), QStringLiteral("b") };
        QTest::newRow("final break") << QStringLiteral("a\n") << QStringList { QStringLiteral("a") };
        QTest::newRow("final empty line")
            << QStringLiteral("a\n\n") << QStringList { QStringLiteral("a"), QString() };
        QTest::newRow("empty line between") << QStringLiteral(
            "a\n\nb") << QStringList { QStringLiteral("a"), QString(), QStringLiteral("b") };
        QTest::newRow("break only") << QStringLiteral("\n") << QStringList { QString() };
    }

    void displayedLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TextPane pane;
        pane.setPlainText(text);
        QCOMPARE(pane.displayedLines(), expected);
    }

    // The pane is shown at 120 pixels wide so that the long paragraph is laid out and wraps.
    // Wrapping must produce more than three lines, and joining them with no separator must give
    // back the exact paragraph, so the spaces at each break stay inside the pieces. No horizontal
    // scroll bar may appear.
    void longParagraphWrapsIntoLines()
    {
        TextPane pane;
        pane.resize(120, 200);
        QVERIFY(showAndActivate(&pane));
        const QString paragraph
            = QStringLiteral("the quick brown fox jumps over the lazy dog and runs far away "
                             "into the green hills beyond the river");
        pane.setPlainText(paragraph + QStringLiteral("\nshort"));

        const QStringList lines = pane.displayedLines();

        // If the check fails, the message shows the lines joined by '|'.
        QVERIFY2(lines.size() > 3, qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(lines.last(), QStringLiteral("short"));
        QCOMPARE(lines.mid(0, lines.size() - 1).join(QString()), paragraph);
        QCOMPARE(pane.horizontalScrollBar()->isVisible(), false);
    }

    void appendLines_data()
    {
        // Each string added becomes its own line after any existing text. An empty list changes
        // nothing, and an empty first string on an empty pane is kept as an empty line.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("to an empty pane")
            << QString() << QStringList { QStringLiteral("a"), QStringLiteral("b") }
            << QStringList { QStringLiteral("a"), QStringLiteral("b") };
        QTest::newRow("after text") << QStringLiteral("x")
                                    << QStringList { QStringLiteral("a"), QStringLiteral("b") }
                                    << QStringList { QStringLiteral("x"), QStringLiteral("a"),
                                           QStringLiteral("b") };
        QTest::newRow("empty first line") << QString() << QStringList { QString(), QStringLiteral("b") }
                                          << QStringList { QString(), QStringLiteral("b") };
        QTest::newRow("nothing") << QStringLiteral("x") << QStringList()
                                 << QStringList { QStringLiteral("x") };
    }

    void appendLines()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        TextPane pane;
        pane.setPlainText(start);
        pane.appendLines(added);
        QCOMPARE(pane.displayedLines(), expected);
        // Appending must leave no undo step behind, so the user cannot undo the appended lines.
        QVERIFY(!pane.document()->isUndoAvailable());
    }

    // ---- BookList ----

    void bookListShowsBooksOnly()
    {
        // Only the three .txt files, in any case, are listed, sorted without regard to case.
        // Nothing is selected, chosen never fires, and directory() returns the path as it was
        // given.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        fillBookFolder(folder);
        BookList list;
        QSignalSpy chosen(&list, &BookList::chosen);

        list.setDirectory(folder.path());

        QCOMPARE(entriesOf(list),
            (QStringList { QStringLiteral("a.txt"), QStringLiteral("B.txt"), QStringLiteral("c.TXT") }));
        QVERIFY(list.selectedItems().isEmpty());
        QVERIFY(list.selectedPath().isEmpty());
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(list.directory(), folder.path());
    }

    void bookListRefillFiresNothing()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        fillBookFolder(folder);
        BookList list;
        list.setDirectory(folder.path());
        // Row 1 is B.txt; selecting it makes selectedPath non-empty before the refill.
        list.setCurrentRow(1);
        QVERIFY(!list.selectedPath().isEmpty());
        QSignalSpy chosen(&list, &BookList::chosen);

        // Setting the same folder again refills the list: the selection is cleared, the three
        // entries return, and chosen does not fire.
        list.setDirectory(folder.path());

        QCOMPARE(list.count(), 3);
        QVERIFY(list.selectedItems().isEmpty());
        QCOMPARE(chosen.count(), 0);
    }

    void bookListMissingFolderListsNothing()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        fillBookFolder(folder);
        BookList list;
        list.setDirectory(folder.path());
        QSignalSpy chosen(&list, &BookList::chosen);

        // A path that does not exist empties the list and clears selectedPath without a chosen
        // signal.
        list.setDirectory(folder.filePath(QStringLiteral("missing")));

        QCOMPARE(list.count(), 0);
        QVERIFY(list.selectedPath().isEmpty());
        QCOMPARE(chosen.count(), 0);
    }

    // Each left click on an entry emits chosen, including a click on the entry already selected.
    // selectedPath joins the folder and the entry's text with '/'.
    void bookListClicks()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        fillBookFolder(folder);
        BookList list;
        list.resize(200, 150);
        list.setDirectory(folder.path());
        QVERIFY(showAndActivate(&list));
        QSignalSpy chosen(&list, &BookList::chosen);

        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entryCentre(list, 1));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(list.selectedPath(), folder.path() + QStringLiteral("/B.txt"));

        // The same entry again: chosen once more.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entryCentre(list, 1));
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(list.selectedPath(), folder.path() + QStringLiteral("/B.txt"));

        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entryCentre(list, 2));
        QCOMPARE(chosen.count(), 3);
        QCOMPARE(list.selectedPath(), folder.path() + QStringLiteral("/c.TXT"));
    }

    // Each row gives a click that must keep the single selection on a.txt: a Ctrl-click on the
    // selected entry, or a click below the entries with or without Ctrl.
    void bookListKeepsSelection_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("belowEntries");
        QTest::newRow("Ctrl-click on the selected entry") << int(Qt::ControlModifier) << false;
        QTest::newRow("click below the entries") << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl-click below the entries") << int(Qt::ControlModifier) << true;
    }

    void bookListKeepsSelection()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, belowEntries);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        fillBookFolder(folder);
        BookList list;
        list.resize(200, 150);
        list.setDirectory(folder.path());
        QVERIFY(showAndActivate(&list));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, entryCentre(list, 0));
        QCOMPARE(list.selectedPath(), folder.path() + QStringLiteral("/a.txt"));

        // x 20 and 5 pixels above the bottom of the 150-pixel-tall list lie below the three
        // entries; the next line confirms that no item is under that point.
        const QPoint where = belowEntries ? QPoint(20, list.viewport()->height() - 5) : entryCentre(list, 0);
        QVERIFY(!belowEntries || !list.indexAt(where).isValid());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), where);

        QCOMPARE(list.selectedItems().size(), 1);
        QCOMPARE(list.selectedPath(), folder.path() + QStringLiteral("/a.txt"));
    }

    void bookListKeys_data()
    {
        // Each row gives the row current before the key, the key, and the row selected after it.
        // With nothing current, Down, Up and Home all go to row 0 and End goes to row 2. A letter
        // jumps to an entry starting with it, whatever its case: 'b' selects B.txt at row 1 and
        // 'c' selects c.TXT at row 2.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("Down with none chosen") << -1 << int(Qt::Key_Down) << 0;
        QTest::newRow("Down") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("Up") << 2 << int(Qt::Key_Up) << 1;
        QTest::newRow("Home") << 2 << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << 0 << int(Qt::Key_End) << 2;
        QTest::newRow("Up with none chosen") << -1 << int(Qt::Key_Up) << 0;
        QTest::newRow("Home with none chosen") << -1 << int(Qt::Key_Home) << 0;
        QTest::newRow("End with none chosen") << -1 << int(Qt::Key_End) << 2;
        QTest::newRow("type-ahead c") << -1 << int(Qt::Key_C) << 2;
        QTest::newRow("type-ahead b") << 0 << int(Qt::Key_B) << 1;
    }

    void bookListKeys()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        fillBookFolder(folder);
        BookList list;
        list.resize(200, 150);
        list.setDirectory(folder.path());
        // A start of -1 skips setCurrentRow, so the list begins with no current row.
        if (start >= 0)
            list.setCurrentRow(start);
        QVERIFY(showAndActivate(&list));
        list.setFocus();
        QTRY_VERIFY(list.hasFocus());
        QSignalSpy chosen(&list, &BookList::chosen);

        // Letter keys are sent as lower-case characters so that the event carries typed text. For
        // example, Key_C plus the offset gives 'c'.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            QTest::keyClick(&list, char('a' + (key - Qt::Key_A)));
        else
            QTest::keyClick(&list, Qt::Key(key));

        // Every key in the table must leave exactly one row selected and emit chosen once.
        QCOMPARE(list.selectedItems().size(), 1);
        QCOMPARE(list.row(list.selectedItems().first()), expected);
        QCOMPARE(chosen.count(), 1);
        // The expected path is the folder, then '/', then the text of the expected row.
        QCOMPARE(list.selectedPath(), folder.path() + QLatin1Char('/') + list.item(expected)->text());
    }
};

// QTEST_MAIN supplies main() and the QApplication that the widgets need.
QTEST_MAIN(ControlsTest)
#include "test_controls.moc"
