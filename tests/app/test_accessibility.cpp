// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets from the window, and the exercise done with the
// keyboard alone, read back through the accessibility interfaces.

#include "check_announcer.h"
#include "font_size_spinner.h"
#include "image_button.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// Every event that reaches the installed update handler, as object and type, in arrival order.
// init empties it before each test function, and some tests empty it again after setup, so the
// counts cover only the step under test.
QList<std::pair<QObject *, QAccessible::Event>> g_events;
QStringList g_announced; // the announcements, as they were shown

// The update handler that stays installed for the whole run. resultAnnouncedWhenItChanges swaps it
// out for a while and puts it back before its checks.
void recordEvent(QAccessibleEvent *event)
{
    g_events.append({ event->object(), event->type() });
}

// Counts the recorded DescriptionChanged events of one object. Pairs compare by pointer and by
// type, so other objects' events, and other events of this object, never count.
qsizetype descriptionChanges(QObject *object)
{
    return std::count(g_events.begin(), g_events.end(), std::pair(object, QAccessible::DescriptionChanged));
}

// Callers dereference the result without a check, so each widget passed must have an interface.
// controlsNamedAndDescribed is the one place that verifies it first.
QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// Reads the whole text, from 0 up to characterCount. A widget without a text interface gives a
// marker instead of an empty string, so a failure shows that the interface is missing, and
// coveredReferencePaneIsHidden compares against that marker exactly.
QString accessibleText(QWidget *widget)
{
    QAccessibleTextInterface *text = accessible(widget)->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("(no text interface)");
}

QString description(QWidget *widget)
{
    return accessible(widget)->text(QAccessible::Description);
}

// Current, minimum and maximum, in that order, as in { 3, 1, 4 }. The list is empty when there is
// no value interface, so value(0) on it gives an invalid QVariant and the comparison fails.
QVariantList values(QWidget *widget)
{
    QAccessibleValueInterface *value = accessible(widget)->valueInterface();
    if (!value)
        return {};
    return { value->currentValue(), value->minimumValue(), value->maximumValue() };
}

// Return goes between lines but not after the last. { "a", "b" } is therefore three keys, as many
// as "a\nb" has characters, which is the count checkPaneSaysHowManyLinesAreRight relies on.
void typeLines(QWidget *widget, const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(widget, Qt::Key_Return);
        typeText(widget, lines[i]);
    }
}

// The widget that has the focus, or the control whose inner part has it.
QWidget *focusedControl(const TForm1 &window)
{
    // Climbs to the ancestor whose parent is GroupBox1, so an inner line edit of a spin box counts
    // as the spin box. The result is null when nothing has the focus or the focus lies outside
    // GroupBox1.
    QWidget *focus = QApplication::focusWidget();
    while (focus && focus->parentWidget() != window.GroupBox1)
        focus = focus->parentWidget();
    return focus;
}

// The summary the check pane gives when there is nothing to check: before a book is loaded, and
// right after a chapter change.
const QString kNoneRight = QStringLiteral("Righe corrette: 0 su 0");

} // namespace

// Each test builds its own window. All of them share g_events through the handler installed once
// in initTestCase.
class AccessibilityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The C locale keeps number text such as spin box values the same whatever the machine's
    // locale is.
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        // As a screen reader would: Qt sends accessibility events only
        // while accessibility is switched on.
        QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        // Installed after activation and kept for all later test functions; only
        // resultAnnouncedWhenItChanges replaces it for a time.
        QAccessible::installUpdateHandler(recordEvent);
        QVERIFY(QAccessible::isActive());
    }

    void init() { g_events.clear(); }

    // Each row gives the objectName to find, the expected role as an int (so it fits a data
    // column), and the exact accessible name.
    void controlsNamedAndDescribed_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("RzButton1") << "RzButton1" << int(QAccessible::Button) << "ESCI";
        QTest::newRow("Capitoletti") << "Capitoletti" << int(QAccessible::SpinBox) << "NUMERO DEL CAPITOLO";
        QTest::newRow("CaricaSchemi") << "CaricaSchemi" << int(QAccessible::List) << "TESTI";
        QTest::newRow("Capitoli") << "Capitoli" << int(QAccessible::ComboBox) << "CAPITOLI";
        QTest::newRow("GrandezzaCaratteri")
            << "GrandezzaCaratteri" << int(QAccessible::SpinBox) << "Grandezza dei caratteri";
        QTest::newRow("Grassetto") << "Grassetto" << int(QAccessible::Button)
                                   << "Inserisci il grassetto per i caratteri";
        QTest::newRow("Memo2") << "Memo2" << int(QAccessible::EditableText) << "TESTO ORIGINALE";
        QTest::newRow("Italiano") << "Italiano" << int(QAccessible::EditableText)
                                  << "TESTO CON PAROLE DISORDINATE";
        QTest::newRow("Memo3") << "Memo3" << int(QAccessible::EditableText) << "INTERPRETAZIONE";
        QTest::newRow("RichEdit1") << "RichEdit1" << int(QAccessible::EditableText) << "CONTROLLO";
        QTest::newRow("CheckBox1") << "CheckBox1" << int(QAccessible::CheckBox) << "INTERPRETAZIONE";
    }

    // The description must exist and must differ from the name, so a screen reader gets more than
    // the name said twice.
    void controlsNamedAndDescribed()
    {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        TForm1 window;
        QWidget *widget = window.findChild<QWidget *>(control);
        QVERIFY(widget);

        QAccessibleInterface *face = accessible(widget);

        QVERIFY(face);
        QCOMPARE(int(face->role()), role);
        QCOMPARE(face->text(QAccessible::Name), name);
        QVERIFY(!face->text(QAccessible::Description).isEmpty());
        QVERIFY(face->text(QAccessible::Description) != name);
    }

    // After one click toggles Grassetto, its accessible name still matches its tooltip, so the
    // name must follow the tip as the tip changes.
    void boldSwitchNameFollowsItsTip()
    {
        WindowUnderTest ui(QString {});
        QTest::mouseClick(ui.window.Grassetto, Qt::LeftButton);
        QCOMPARE(accessible(ui.window.Grassetto)->text(QAccessible::Name), ui.window.Grassetto->toolTip());
    }

    // Before any book, the chapter spin box reports 1 in 1..100 and the font spinner reports its
    // own value in 8..64. After loading Prova and typing chapter 3, the maximum narrows to 4, so
    // the range must follow the loaded book.
    void numberControlsGiveTheirValues()
    {
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), kBook, kCompanion));
        WindowUnderTest ui(folder.path());
        QCOMPARE(values(ui.window.GrandezzaCaratteri),
            (QVariantList { ui.window.GrandezzaCaratteri->value(), 8, 64 }));
        QCOMPARE(values(ui.window.Capitoletti), (QVariantList { 1, 1, 100 }));

        QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));
        ui.typeChapter(QStringLiteral("3"));

        QCOMPARE(values(ui.window.Capitoletti), (QVariantList { 3, 1, 4 }));
    }

    // The typed pane gives back what was typed, and the scrambled and check panes give chapter 4's
    // text. Accented characters show that non-ASCII text reaches the text interface intact.
    void panesGiveTheirText()
    {
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), kBook, kCompanion));
        WindowUnderTest ui(folder.path());
        QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));
        ui.typeChapter(QStringLiteral("4"));
        typeText(ui.window.Memo3, QString::fromUtf8("così è"));

        QCOMPARE(accessibleText(ui.window.Italiano), QString::fromUtf8("così è perché"));
        QCOMPARE(accessibleText(ui.window.Memo3), QString::fromUtf8("così è"));
        QCOMPARE(accessibleText(ui.window.RichEdit1), QString::fromUtf8("così è perché"));
    }

    // Rows give whether Prova.txt is loaded, the lines typed into Memo3, and the check pane's
    // description. An empty first line with a right second line scores 1 su 2, so lines are
    // matched by position. A third typed line leaves the total at 2.
    void checkPaneSaysHowManyLinesAreRight_data()
    {
        QTest::addColumn<bool>("loadBook");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("summary");
        QTest::newRow("no book: empty pane") << false << QStringList { "x" } << kNoneRight;
        QTest::newRow("nothing right") << true << QStringList { "x" } << "Righe corrette: 0 su 2";
        QTest::newRow("first line right") << true << QStringList { "Un titolo" } << "Righe corrette: 1 su 2";
        QTest::newRow("both lines right")
            << true << QStringList { "Un titolo", "IL LIBRO DI PROVA" } << "Righe corrette: 2 su 2";
        QTest::newRow("second line right only")
            << true << QStringList { "", "IL LIBRO DI PROVA" } << "Righe corrette: 1 su 2";
        QTest::newRow("lines beyond the listed ones")
            << true << QStringList { "Un titolo", "IL LIBRO DI PROVA", "in pi\u00f9" }
            << "Righe corrette: 2 su 2";
    }

    // The check pane says kNoneRight before anything is loaded. The log is emptied after loading,
    // so the load's own events are not counted.
    void checkPaneSaysHowManyLinesAreRight()
    {
        QFETCH(bool, loadBook);
        QFETCH(QStringList, typed);
        QFETCH(QString, summary);
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), kBook, kCompanion));
        WindowUnderTest ui(folder.path());
        QCOMPARE(description(ui.window.RichEdit1), kNoneRight);
        if (loadBook)
            QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));
        g_events.clear();

        typeLines(ui.window.Memo3, typed);

        QCOMPARE(description(ui.window.RichEdit1), summary);
        // One announcement per check, that is per key released.
        const qsizetype keys = typed.join(QLatin1Char('\n')).size();
        // One DescriptionChanged per key, even when the summary text stays the same. For { "Un
        // titolo", "IL LIBRO DI PROVA" } that is 9 + 1 + 17 = 27, with Return counted as the "\n"
        // of the join.
        QCOMPARE(descriptionChanges(ui.window.RichEdit1), keys);

        // Showing the solution checks again.
        QTest::mouseClick(ui.window.CheckBox1, Qt::LeftButton);
        // The click gives exactly one more change, with the summary unchanged.
        QCOMPARE(description(ui.window.RichEdit1), summary);
        QCOMPARE(descriptionChanges(ui.window.RichEdit1), keys + 1);
    }

    // While the learner types, the result is announced as a notification
    // in the typing pane, only when it changes; the check pane keeps saying
    // it after every check.
    void resultAnnouncedWhenItChanges_data()
    {
        // "right, then wrong again" passes through a right line at the ninth key and leaves it at
        // the tenth, so there are three announcements. In "no book", two keys give kNoneRight only
        // once, because a repeated result is not announced again. A first result is announced even
        // with nothing before it.
        QTest::addColumn<bool>("loadBook");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("announced");
        QTest::newRow("no book") << false << QStringList { "xy" } << QStringList { kNoneRight };
        QTest::newRow("a line typed right")
            << true << QStringList { "Un titolo" }
            << QStringList { "Righe corrette: 0 su 2", "Righe corrette: 1 su 2" };
        QTest::newRow("right, then wrong again")
            << true << QStringList { "Un titolox" }
            << QStringList { "Righe corrette: 0 su 2", "Righe corrette: 1 su 2", "Righe corrette: 0 su 2" };
        QTest::newRow("both lines, the line break changing nothing")
            << true << QStringList { "Un titolo", "IL LIBRO DI PROVA" }
            << QStringList { "Righe corrette: 0 su 2", "Righe corrette: 1 su 2", "Righe corrette: 2 su 2" };
    }

    // The announcer is a CheckAnnouncer under Memo3 with the Notification role. It reports itself
    // invisible until it first announces.
    void resultAnnouncedWhenItChanges()
    {
        QFETCH(bool, loadBook);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, announced);
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), kBook, kCompanion));
        WindowUnderTest ui(folder.path());
        auto *announcer = ui.window.Memo3->findChild<CheckAnnouncer *>();
        QVERIFY(announcer);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(announcer);
        QCOMPARE(int(face->role()), int(QAccessible::Notification));
        QCOMPARE(face->parent()->object(), static_cast<QObject *>(ui.window.Memo3));
        QVERIFY(face->state().invisible);
        const QString typingPaneDescription = description(ui.window.Memo3);
        if (loadBook)
            QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));
        // A capture-less lambda is needed, because the handler is a plain function pointer. It
        // reads the Name at each ObjectShow from a CheckAnnouncer, so each announcement is taken
        // as it is shown and not only as it ends up.
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            recordEvent(event);
            if (event->type() == QAccessible::ObjectShow && qobject_cast<CheckAnnouncer *>(event->object()))
                g_announced.append(event->accessibleInterface()->text(QAccessible::Name));
        });
        g_announced.clear();

        typeLines(ui.window.Memo3, typed);
        // Showing the solution lists other lines with the same result.
        QTest::mouseClick(ui.window.CheckBox1, Qt::LeftButton);

        // Restored before the comparisons, so a failing comparison does not leave this handler
        // adding to g_announced in later tests.
        QAccessible::installUpdateHandler(recordEvent);
        QCOMPARE(g_announced, announced);
        // After the last announcement the announcer keeps it as its name and stays visible.
        QCOMPARE(face->text(QAccessible::Name), announced.last());
        QVERIFY(!face->state().invisible);
        // Announcements never go through Memo3's description, which stays as it was before the
        // book was loaded.
        QCOMPARE(description(ui.window.Memo3), typingPaneDescription);
    }

    // Choosing a book moves the focus to the typing pane; the last focus
    // event a screen reader gets must say so, not name the list's new
    // current entry.
    void focusEventFollowsTheFocusWhenABookIsChosen_data()
    {
        QTest::addColumn<bool>("withKey");
        QTest::newRow("Down key") << true;
        QTest::newRow("click") << false;
    }

    // Both ways of choosing the first book must end with Memo3 focused and with Memo3 as the
    // object of the last Focus event recorded.
    void focusEventFollowsTheFocusWhenABookIsChosen()
    {
        QFETCH(bool, withKey);
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), kBook, kCompanion));
        WindowUnderTest ui(folder.path());
        ui.window.CaricaSchemi->setFocus();
        // QTRY_COMPARE waits, because the focus can arrive through the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui.window.CaricaSchemi));
        g_events.clear();

        if (withKey)
            QTest::keyClick(ui.window.CaricaSchemi, Qt::Key_Down);
        else
            QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));

        QCOMPARE(ui.errors, QStringList());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui.window.Memo3));
        // Searches from the end, since earlier Focus events, such as the list's own, are allowed.
        const auto lastFocus = std::find_if(g_events.rbegin(), g_events.rend(),
            [](const auto &event) { return event.second == QAccessible::Focus; });
        QVERIFY(lastFocus != g_events.rend());
        QCOMPARE(lastFocus->first, static_cast<QObject *>(ui.window.Memo3));
    }

    // The reference pane lies under the scrambled pane: while covered it is
    // neither visible nor showing and gives no text, though it keeps its
    // place in the focus order; uncovered it is a read-only text again.
    void coveredReferencePaneIsHidden()
    {
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), kBook, kCompanion));
        WindowUnderTest ui(folder.path());
        QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));
        QAccessibleInterface *face = accessible(ui.window.Memo2);

        QVERIFY(face->state().invisible);
        QVERIFY(face->state().offscreen);
        QVERIFY(face->state().focusable);
        QCOMPARE(int(face->role()), int(QAccessible::EditableText));
        QCOMPARE(accessibleText(ui.window.Memo2), QStringLiteral("(no text interface)"));
        QCOMPARE(face->text(QAccessible::Value), QString());
        QCOMPARE(face->childCount(), 0);
        QVERIFY(!accessible(ui.window.Italiano)->state().invisible);

        // Hiding the scrambled pane uncovers Memo2.
        ui.window.Italiano->hide();

        QVERIFY(!face->state().invisible);
        QVERIFY(!face->state().offscreen);
        QVERIFY(face->state().readOnly);
        QCOMPARE(accessibleText(ui.window.Memo2), QStringLiteral("Un titolo\nIL LIBRO DI PROVA"));
        QAccessibleTextInterface *text = face->textInterface();
        // In "Un titolo\nIL LIBRO DI PROVA", offsets 3 to 9 cover "titolo". Reading it back from
        // the real text cursor shows that the selection reaches the widget and not just the
        // interface.
        text->setSelection(0, 3, 9);
        int start = 0;
        int end = 0;
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(3, 9));
        QCOMPARE(ui.window.Memo2->textCursor().selectedText(), QStringLiteral("titolo"));
    }

    // A chapter change resets the check pane to kNoneRight with exactly one DescriptionChanged
    // event.
    void checkPaneEmptiedByAChapterChange()
    {
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), kBook, kCompanion));
        WindowUnderTest ui(folder.path());
        QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));
        typeText(ui.window.Memo3, QStringLiteral("Un titolo"));
        QCOMPARE(description(ui.window.RichEdit1), QStringLiteral("Righe corrette: 1 su 2"));
        g_events.clear();

        ui.typeChapter(QStringLiteral("3"));

        QCOMPARE(description(ui.window.RichEdit1), kNoneRight);
        QCOMPARE(descriptionChanges(ui.window.RichEdit1), 1);
    }

    // Tab from the exit button round the whole chain: each control in the
    // given order, focused, named, with its role and, for the two number
    // controls, its value.
    void focusChainReadsAsTheTree()
    {
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), kBook, kCompanion));
        WindowUnderTest ui(folder.path());
        QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));
        TForm1 &w = ui.window;
        // RzButton1 is both first and last, so the loop also checks that the chain wraps round.
        const QList<QWidget *> order { w.RzButton1, w.Capitoletti, w.CaricaSchemi, w.Capitoli,
            w.GrandezzaCaratteri, w.Memo2, w.Italiano, w.Memo3, w.RichEdit1, w.CheckBox1, w.RzButton1 };
        w.RzButton1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.RzButton1));

        for (qsizetype i = 1; i < order.size(); ++i) {
            // Tab goes to whatever widget holds the focus, which may be an inner part, so
            // focusedControl maps it back to the control.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *expected = order[i];
            QCOMPARE(focusedControl(w), expected);
            QAccessibleInterface *face = accessible(expected);
            QVERIFY2(face->state().focusable, qPrintable(expected->objectName()));
            QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(expected->objectName()));
            QVERIFY2(!face->text(QAccessible::Description).isEmpty(), qPrintable(expected->objectName()));
            // Every control in the chain must report GroupBox1 as its accessible parent.
            QCOMPARE(face->parent()->object(), static_cast<QObject *>(w.GroupBox1));
            const bool isNumber = expected == w.Capitoletti || expected == w.GrandezzaCaratteri;
            // Only the two spin boxes have a value interface.
            QCOMPARE(face->valueInterface() != nullptr, isNumber);
        }
        // Tabbing round the chain leaves the chapter at 1 of 4.
        QCOMPARE(values(w.Capitoletti), (QVariantList { 1, 1, 4 }));
    }

    // Choose a book, a chapter, type, read the result, show the solution,
    // change the font: keys only, read back as a screen reader would.
    void wholeExerciseWithTheKeyboard()
    {
        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), kBook, kCompanion));
        WindowUnderTest ui(folder.path());
        TForm1 &w = ui.window;
        // Presses Tab the given number of times from the current focus, then returns the focused
        // control.
        auto tab = [&w](int times) {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return focusedControl(w);
        };
        w.RzButton1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.RzButton1));

        // The chapter field is still disabled: the book list comes next.
        QCOMPARE(tab(1), static_cast<QWidget *>(w.CaricaSchemi));
        // Down on the book list opens the first book and moves the focus to Memo3. GroupBox1's
        // name then becomes the title with a space on each side.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(ui.errors, QStringList());
        QCOMPARE(focusedControl(w), static_cast<QWidget *>(w.Memo3));
        QCOMPARE(accessible(w.GroupBox1)->text(QAccessible::Name), QStringLiteral(" IL LIBRO DI PROVA "));

        // Memo3, RichEdit1, CheckBox1, RzButton1, Capitoletti.
        QCOMPARE(tab(4), static_cast<QWidget *>(w.Capitoletti));
        // Ctrl+A selects the field's text, so "3" replaces it instead of being appended. The
        // chapter change then moves the focus to Memo3.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
        QCOMPARE(values(w.Capitoletti).value(0), QVariant(3));
        QCOMPARE(accessibleText(w.Italiano), QStringLiteral("tre due uno\n\nsei cinque quattro"));
        QCOMPARE(focusedControl(w), static_cast<QWidget *>(w.Memo3));

        // Two of the three lines are right: "uno due tre" and the empty line match, while "sei"
        // does not match "quattro cinque sei".
        typeLines(QApplication::focusWidget(), { "uno due tre", "", "sei" });
        QCOMPARE(description(w.RichEdit1), QStringLiteral("Righe corrette: 2 su 3"));
        QCOMPARE(tab(1), static_cast<QWidget *>(w.RichEdit1));
        QCOMPARE(accessibleText(w.RichEdit1), QStringLiteral("tre due uno\n\nsei cinque quattro"));

        QCOMPARE(tab(1), static_cast<QWidget *>(w.CheckBox1));
        // Space checks the box. The check pane then shows the solution, and the summary stays at 2
        // su 3.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(accessible(w.CheckBox1)->state().checked);
        QCOMPARE(accessibleText(w.RichEdit1), QStringLiteral("uno due tre\n\nquattro cinque sei"));
        QCOMPARE(description(w.RichEdit1), QStringLiteral("Righe corrette: 2 su 3"));

        // RzButton1, Capitoletti, CaricaSchemi, Capitoli, GrandezzaCaratteri.
        QCOMPARE(tab(5), static_cast<QWidget *>(w.GrandezzaCaratteri));
        const int size = w.GrandezzaCaratteri->value();
        // One Up step raises both the spinner's value and Memo3's point size by one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(values(w.GrandezzaCaratteri).value(0), QVariant(size + 1));
        QCOMPARE(w.Memo3->font().pointSize(), size + 1);

        // Back to the contents list: the next entry opens its chapter.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedControl(w), static_cast<QWidget *>(w.Capitoli));
        // Down in Capitoli opens the next contents entry, which sets the chapter back to 1, shows
        // that entry's scramble and focuses Memo3.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(ui.errors, QStringList());
        QCOMPARE(values(w.Capitoletti).value(0), QVariant(1));
        QCOMPARE(accessibleText(w.Italiano), QStringLiteral("titolo Un\nPROVA DI LIBRO IL"));
        QCOMPARE(focusedControl(w), static_cast<QWidget *>(w.Memo3));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
