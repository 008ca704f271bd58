// SPDX-License-Identifier: GPL-3.0-or-later
// The chapter number field: what it accepts, its value, its steps.

#include "chapter_field.h"
#include "widget_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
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
#include <QtTest/qtestspontaneevent.h>

#include <stdexcept>

namespace {

// The centre of a spin box's up or down button, as the style draws it.
QPoint spinButtonCentre(QAbstractSpinBox *box, QStyle::SubControl button)
{
    // Builds the spin-box style option by hand, with both steps enabled so the style lays out both
    // buttons whatever the value; the point is in the box's own coordinates.
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
        | QStyle::SC_SpinBoxDown;
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box->style()->subControlRect(QStyle::CC_SpinBox, &option, button, box).center();
}

// One notch of the mouse wheel over the widget, delivered as the window
// system delivers it: to the control under the pointer, passed on to its
// parents while ignored, giving the focus to controls that take it so.
void turnWheelOver(QWidget *widget, int angle)
{
    // The child under the centre, usually the inner line edit, gets the event first; the box
    // itself is used when there is no child.
    QWidget *target = widget->childAt(widget->rect().center());
    if (!target)
        target = widget;
    const QPointF position = target->mapFrom(widget, QPointF(widget->rect().center()));
    QWheelEvent event(position, target->mapToGlobal(position), QPoint(), QPoint(0, angle), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marked as spontaneous, so the application handles it the way it handles a wheel event coming
    // from the window system.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(target, &event);
}

} // namespace

class ChapterFieldTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The chapter field takes the decimal separator of the locale.
        QLocale::setDefault(QLocale::c());
    }

    // Counts one textChanged for each accepted key and one rejection for each refused key: "1x2Y"
    // leaves "12", with two changes and two refusals, and "12\b" changes three times ("1", "12",
    // "1").
    void chapterTyping_data()
    {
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

        QTest::keyClicks(&field, typed);

        QCOMPARE(field.text(), expected);
        QCOMPARE(changed.count(), changes);
        QCOMPARE(refused.count(), refusals);
    }

    // A paste is accepted or refused as a whole: "4x2" leaves the field empty with a single
    // refusal, and an accepted paste emits a single change.
    void chapterPasteTakesTheTypingPath_data()
    {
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
        QApplication::clipboard()->setText(pasted);
        QSignalSpy changed(&field, &ChapterField::textChanged);
        // The line edit's refusal is what beeps.
        QSignalSpy refused(field.findChild<QLineEdit *>(), &QLineEdit::inputRejected);

        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);

        QCOMPARE(field.text(), expected);
        QCOMPARE(changed.count(), changes);
        QCOMPARE(refused.count(), refusals);
    }

    // Neither Return nor the loss of focus rewrites "007" as "7"; the three changes are the three
    // typed keys.
    void chapterTextSurvivesEnterAndFocusLoss()
    {
        QWidget form;
        auto *field = new ChapterField(&form);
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
        QCOMPARE(field->value(), 7);
        QCOMPARE(changed.count(), 3);
    }

    // 120 is one wheel notch; only a focused field steps from 3, and an unfocused one ignores the
    // wheel.
    void chapterWheelOnlyWithFocus_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("angle");
        QTest::addColumn<QString>("expected");
        QTest::newRow("focused, up") << true << 120 << QStringLiteral("4");
        QTest::newRow("focused, down") << true << -120 << QStringLiteral("2");
        QTest::newRow("unfocused, up") << false << 120 << QStringLiteral("3");
        QTest::newRow("unfocused, down") << false << -120 << QStringLiteral("3");
    }

    void chapterWheelOnlyWithFocus()
    {
        QFETCH(bool, focused);
        QFETCH(int, angle);
        QWidget form;
        auto *field = new ChapterField(&form);
        auto *other = new QLineEdit(&form);
        other->move(0, 40);
        field->setText(QStringLiteral("3"));
        QVERIFY(showAndActivate(&form));
        // The cast gives both branches of the conditional the same pointer type.
        QWidget *focus = focused ? static_cast<QWidget *>(field) : other;
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());
        QSignalSpy changed(field, &ChapterField::textChanged);

        turnWheelOver(field, angle);

        QTEST(field->text(), "expected");
        QCOMPARE(changed.count(), focused ? 1 : 0);
        // Passing over the field leaves the focus where the learner types.
        QVERIFY(focus->hasFocus());
    }

    // "-3" stays -3 under a minimum of 1, so the minimum is not a clamp: it only replaces text
    // that is not a whole number, such as "", "-", "+" or "1.5".
    void chapterValue_data()
    {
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
        // The "value" property reads the same number as value().
        QCOMPARE(field.property("value").toInt(), expected);
    }

    // textChanged fires only when the text differs, whether the field is enabled or not.
    void chapterSetText_data()
    {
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

    // The rows pin down the clamping: none when minimum equals maximum; otherwise the value is
    // lowered to the maximum and then raised to the minimum, so with minimum 1 and maximum -5 both
    // 1 and -7 end as "1".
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
        // Clamping 150 gives "100", the text already shown, so nothing is emitted.
        QTest::newRow("clamped to what is shown")
            << QStringLiteral("100") << 1 << 100 << true << 150 << QStringLiteral("100") << 0;
        QTest::newRow("disabled") << QStringLiteral("1") << 1 << 100 << false << 3 << QStringLiteral("3")
                                  << 1;
        QTest::newRow("minimum equals maximum: no clamp")
            << QStringLiteral("1") << 1 << 1 << true << 2 << QStringLiteral("2") << 1;
        QTest::newRow("minimum equals maximum: below")
            << QStringLiteral("1") << 1 << 1 << true << -4 << QStringLiteral("-4") << 1;
        QTest::newRow("maximum below minimum: above")
            << QStringLiteral("-5") << 1 << -5 << true << 1 << QStringLiteral("1") << 1;
        QTest::newRow("maximum below minimum: below")
            << QStringLiteral("1") << 1 << -5 << true << -7 << QStringLiteral("1") << 0;
        // Starting from "-", setting 1 changes the text to "1" and emits once.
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
        QSignalSpy changed(&field, &ChapterField::textChanged);

        field.setValue(value);

        QCOMPARE(field.text(), expected);
        QCOMPARE(changed.count(), changes);
    }

    // Lowering the maximum keeps the text and value 50 and emits nothing; only the next step
    // clamps.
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
        QTest::keyClick(&field, Qt::Key_Up);
        QCOMPARE(field.text(), QStringLiteral("10"));
        QCOMPARE(changed.count(), 1);
    }

    // Steps move by one between 1 and 100, the default bounds; from an empty text, Up goes from
    // the minimum 1 to 2.
    void chapterSteps_data()
    {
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
        // A fixed size gives the buttons a stable place for spinButtonCentre.
        field.resize(84, 32);
        field.setText(start);
        QVERIFY(showAndActivate(&field));
        field.setFocus();
        QSignalSpy changed(&field, &ChapterField::textChanged);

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
};

QTEST_MAIN(ChapterFieldTest)
#include "test_chapter_field.moc"
