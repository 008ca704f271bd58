// SPDX-License-Identifier: GPL-3.0-or-later
// The font size spinner driven by key, mouse and wheel events.

#include "font_size_spinner.h"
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

#include <stdexcept>

namespace {

// Builds a vertical wheel event at the widget's centre, with 120 angle units per notch and no
// pixel delta, and sends it straight to the widget. sendEvent is synchronous, so the spinner has
// handled the event before this returns.
void sendWheel(QWidget *widget, int angle, Qt::KeyboardModifiers modifiers)
{
    // The centre always lies inside the widget. For the 64 x 24 spinner used below it is (32, 12).
    const QPointF position(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(position, widget->mapToGlobal(position), QPoint(), QPoint(0, angle), Qt::NoButton,
        modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class FontSizeSpinnerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    // Keys are stored as int and cast back with Qt::Key(key) in the test. The rows require ±1 for
    // the arrow keys and ±10 for the page keys, clamped to 8..64. For example, 60 + 10 = 70 ends
    // at 64, and 12 − 10 = 2 ends at 8.
    void spinnerKeys_data()
    {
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

    // The start value is set before the spy exists, so only the change caused by the key is
    // counted.
    void spinnerKeys()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        FontSizeSpinner spinner;
        spinner.setValue(start);
        QVERIFY(showAndActivate(&spinner));
        // The spinner gets the focus so that it takes the key as a focused control would.
        spinner.setFocus();
        QSignalSpy changed(&spinner, &FontSizeSpinner::valueChanged);

        QTest::keyClick(&spinner, Qt::Key(key));

        QCOMPARE(spinner.value(), expected);
        // Rows that leave the value as it was, whether clamped or a plain letter, must emit
        // nothing. Every other row must emit exactly once.
        QCOMPARE(changed.count(), expected == start ? 0 : 1);
        // first().first() is the first argument of the first emission, which must be the new value
        // and not the old one.
        if (expected != start)
            QCOMPARE(changed.first().first().toInt(), expected);
    }

    void spinnerMouse_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<int>("expected");
        // The spinner is 64 x 24: minus on the left, plus on the right.
        QTest::newRow("minus at the left") << QPoint(6, 12) << 19;
        // The x values are near each end of the 64-pixel width. The middle point must change
        // nothing and emit nothing.
        QTest::newRow("plus at the right") << QPoint(58, 12) << 21;
        QTest::newRow("number in the middle") << QPoint(32, 12) << 20;
    }

    void spinnerMouse()
    {
        QFETCH(QPoint, position);
        QFETCH(int, expected);
        FontSizeSpinner spinner;
        spinner.setValue(20);
        // The fixed size makes the data positions land where the rows expect. At another size, x =
        // 58 might not fall on the plus part.
        spinner.resize(64, 24);
        QVERIFY(showAndActivate(&spinner));
        QSignalSpy changed(&spinner, &FontSizeSpinner::valueChanged);

        QTest::mouseClick(&spinner, Qt::LeftButton, Qt::NoModifier, position);

        QCOMPARE(spinner.value(), expected);
        QCOMPARE(changed.count(), expected == 20 ? 0 : 1);
    }

    // One notch of 120 moves the value by 1, and 240 in a single event moves it by 2. Ctrl makes
    // each notch a step of 10, so 20 becomes 30, and 60 is clamped to 64 rather than reaching 70.
    // Parts of a notch must add up across events.
    void spinnerWheel_data()
    {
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
        // The two events of 60 each add up to 120, which is one notch, so 20 becomes 21. A single
        // event of 60 alone leaves 20.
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

        // Every event goes to the same spinner, so any leftover part of a notch from one event can
        // count towards the next.
        for (int i = 0; i < events; ++i)
            sendWheel(&spinner, angle, Qt::KeyboardModifiers(modifiers));

        QCOMPARE(spinner.value(), expected);
        // Even rows with several events expect at most one emission, since they reach at most one
        // new value.
        QCOMPARE(changed.count(), expected == start ? 0 : 1);
    }

    // setValue is clamped: 100 gives 64 and 1 gives 8. Asking for the current value, or for 65
    // while already at 64, must emit nothing.
    void spinnerSetValue_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("inside") << 20 << 33 << 33;
        QTest::newRow("same value") << 20 << 20 << 20;
        QTest::newRow("above 64") << 20 << 100 << 64;
        QTest::newRow("below 8") << 20 << 1 << 8;
        QTest::newRow("above 64 at 64") << 64 << 65 << 64;
    }

    // The widget is never shown here, so the test requires setValue and its signal to work on a
    // hidden spinner.
    void spinnerSetValue()
    {
        QFETCH(int, start);
        QFETCH(int, value);
        QFETCH(int, expected);
        FontSizeSpinner spinner;
        spinner.setValue(start);
        QSignalSpy changed(&spinner, &FontSizeSpinner::valueChanged);

        spinner.setValue(value);

        QCOMPARE(spinner.value(), expected);
        QCOMPARE(changed.count(), expected == start ? 0 : 1);
    }

    // The range and the value must be reachable by name through the meta-object system.
    // setProperty returns true only when a property called "value" exists and the write is
    // accepted.
    void spinnerProperties()
    {
        FontSizeSpinner spinner;
        QCOMPARE(spinner.property("minimum").toInt(), 8);
        QCOMPARE(spinner.property("maximum").toInt(), 64);
        QVERIFY(spinner.setProperty("value", 17));
        QCOMPARE(spinner.property("value").toInt(), 17);
        QCOMPARE(spinner.value(), 17);
    }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(FontSizeSpinnerTest)
#include "test_font_size_spinner.moc"
