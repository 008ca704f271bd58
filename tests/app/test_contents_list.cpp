// SPDX-License-Identifier: GPL-3.0-or-later
// The contents drop-down list: filling, keys and mouse picks.

#include "contents_list.h"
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

class ContentsListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    // Fills the list with addEntries twice and then with setEntries. The current index must stay
    // at -1 throughout and picked must never fire, so filling the list never counts as a choice.
    void contentsFillingPicksNothing()
    {
        ContentsList list;
        QSignalSpy picked(&list, &ContentsList::picked);
        list.addEntries({ QStringLiteral("one"), QStringLiteral("two") });
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.currentIndex(), -1);
        list.addEntries({ QStringLiteral("three") });
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.currentIndex(), -1);
        // setEntries replaces the entries rather than appending to them: the three entries become
        // one, "four".
        list.setEntries({ QStringLiteral("four") });
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.itemText(0), QStringLiteral("four"));
        QCOMPARE(list.currentIndex(), -1);
        QCOMPARE(picked.count(), 0);
    }

    // Each row gives the index before the key, the key, the index after it, and how many picked
    // signals the key must emit. Backspace with nothing chosen must emit picked once and leave the
    // index at -1. With row 1 chosen it must emit nothing and keep row 1.
    void contentsKeys_data()
    {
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
        // The starting index is set before the spy exists, so this setup choice is never counted
        // as a pick.
        list.setCurrentIndex(start);
        // The window must be shown and active before setFocus, so the key click reaches a focused
        // list.
        QVERIFY(showAndActivate(&list));
        list.setFocus();
        QSignalSpy picked(&list, &ContentsList::picked);

        QTest::keyClick(&list, Qt::Key(key));

        QCOMPARE(list.currentIndex(), expected);
        QCOMPARE(picked.count(), picks);
    }

    // Opens the popup and clicks its second row with the mouse. Exactly one pick must arrive and
    // leave the index at 1.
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
        // visualRect gives the row in the view's coordinates, so the click goes to
        // view->viewport() rather than to the list itself.
        const QRect row = view->visualRect(list.model()->index(1, 0));
        // The popup ignores a release that comes too soon after it opened.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());

        // QTRY_COMPARE keeps processing events until the count reaches 1 or its timeout runs out,
        // so the pick need not arrive within the click call.
        QTRY_COMPARE(picked.count(), 1);
        QCOMPARE(list.currentIndex(), 1);
    }
};

// QTEST_MAIN supplies main() and the QApplication that the widgets need.
QTEST_MAIN(ContentsListTest)
#include "test_contents_list.moc"
