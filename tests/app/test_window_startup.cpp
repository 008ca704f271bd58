// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it opens: its controls, their captions, the start state,
// the keyboard focus order, the exit button and the error box.

#include "book_list.h"
#include "chapter_field.h"
#include "contents_list.h"
#include "error_box.h"
#include "exercise_window.h"
#include "frasorio_config.h"
#include "font_size_spinner.h"
#include "image_button.h"
#include "resizer_panel.h"
#include "text_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// A label or button gives its text, and a group box gives its title. Any other control gives an
// empty string, so a caption test on it fails.
QString captionOf(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *box = qobject_cast<QGroupBox *>(control))
        return box->title();
    return {};
}

// Returns false when the window system never activates the window, and callers check that before
// sending keys or clicks.
bool showAndActivate(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

// Each test builds its own window, so no state carries from one test to the next.
class WindowStartupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowTitleAndState()
    {
        // The window is constructed but not shown, so the checks up to the maximized state hold
        // before any show.
        TForm1 window;
        QCOMPARE(window.objectName(), QStringLiteral("Form1"));
        QCOMPARE(kApplicationTitle, QStringLiteral("Frasorio 1.0"));
        // The title is kApplicationTitle, then three blanks, then the publisher string.
        QCOMPARE(window.windowTitle(), QStringLiteral("Frasorio 1.0   " FRASORIO_PUBLISHER_ADDRESS));
        // The maximized state is already set before the window is shown.
        QVERIFY(window.windowState() & Qt::WindowMaximized);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.isMaximized());
    }

    void controlsFoundByName_data()
    {
        QTest::addColumn<QString>("name");
        // These are the 20 controls the window must expose both as members and by object name.
        for (const char *name : { "Schermo", "GroupBox1", "Label1", "Label2", "Label3", "Label4", "Label5",
                 "GrandezzaCaratteri", "Grassetto", "Attivo", "Inattivo", "Capitoletti", "RzButton1", "Memo2",
                 "Italiano", "Memo3", "Capitoli", "CheckBox1", "RichEdit1", "CaricaSchemi" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void controlsFoundByName()
    {
        QFETCH(QString, name);
        TForm1 window;
        const QHash<QString, QWidget *> members {
            { QStringLiteral("Schermo"), window.Schermo },
            { QStringLiteral("GroupBox1"), window.GroupBox1 },
            { QStringLiteral("Label1"), window.Label1 },
            { QStringLiteral("Label2"), window.Label2 },
            { QStringLiteral("Label3"), window.Label3 },
            { QStringLiteral("Label4"), window.Label4 },
            { QStringLiteral("Label5"), window.Label5 },
            { QStringLiteral("GrandezzaCaratteri"), window.GrandezzaCaratteri },
            { QStringLiteral("Grassetto"), window.Grassetto },
            { QStringLiteral("Attivo"), window.Attivo },
            { QStringLiteral("Inattivo"), window.Inattivo },
            { QStringLiteral("Capitoletti"), window.Capitoletti },
            { QStringLiteral("RzButton1"), window.RzButton1 },
            { QStringLiteral("Memo2"), window.Memo2 },
            { QStringLiteral("Italiano"), window.Italiano },
            { QStringLiteral("Memo3"), window.Memo3 },
            { QStringLiteral("Capitoli"), window.Capitoli },
            { QStringLiteral("CheckBox1"), window.CheckBox1 },
            { QStringLiteral("RichEdit1"), window.RichEdit1 },
            { QStringLiteral("CaricaSchemi"), window.CaricaSchemi },
        };
        // The member pointer must exist, not be null.
        QVERIFY(members.value(name));
        // Exactly one child carries the name, so a lookup by name cannot find the wrong control.
        QCOMPARE(window.findChildren<QWidget *>(name).size(), qsizetype(1));
        // The one found by name must be the member itself.
        QCOMPARE(window.findChild<QWidget *>(name), members.value(name));
    }

    void captions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // The caption has one leading blank and two trailing ones, and it is compared exactly.
        QTest::newRow("GroupBox1") << QStringLiteral("GroupBox1") << QStringLiteral(" FRASORIO 1.0  ");
        QTest::newRow("Label1") << QStringLiteral("Label1") << QStringLiteral("TESTO CON PAROLE DISORDINATE");
        QTest::newRow("Label2") << QStringLiteral("Label2") << QStringLiteral("INTERPRETAZIONE");
        QTest::newRow("Label3") << QStringLiteral("Label3") << QStringLiteral("CONTROLLO");
        QTest::newRow("Label4") << QStringLiteral("Label4") << QStringLiteral("CAPITOLI");
        QTest::newRow("Label5") << QStringLiteral("Label5") << QStringLiteral("TESTI");
        QTest::newRow("RzButton1") << QStringLiteral("RzButton1") << QStringLiteral("ESCI");
        // The check box and Label2 share the same caption.
        QTest::newRow("CheckBox1") << QStringLiteral("CheckBox1") << QStringLiteral("INTERPRETAZIONE");
    }

    void captions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        TForm1 window;
        auto *control = window.findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(captionOf(control), caption);
    }

    void toolTips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::newRow("GrandezzaCaratteri")
            << QStringLiteral("GrandezzaCaratteri") << QStringLiteral("Grandezza dei caratteri");
        QTest::newRow("Grassetto") << QStringLiteral("Grassetto")
                                   << QStringLiteral("Inserisci il grassetto per i caratteri");
    }

    void toolTips()
    {
        QFETCH(QString, name);
        QFETCH(QString, tip);
        TForm1 window;
        auto *control = window.findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->toolTip(), tip);
    }

    void spinnerShowsPaneFontSize()
    {
        TForm1 window;
        // The spinner starts at 12, the same as the Italiano pane's point size.
        QCOMPARE(window.GrandezzaCaratteri->value(), 12);
        QCOMPARE(window.GrandezzaCaratteri->value(), window.Italiano->font().pointSize());
        // The spinner's range is 8 to 64, and Page Up/Down move it by 10.
        QCOMPARE(window.GrandezzaCaratteri->minimum(), 8);
        QCOMPARE(window.GrandezzaCaratteri->maximum(), 64);
        QCOMPARE(window.GrandezzaCaratteri->pageStep(), 10);
    }

    void boldButtonShowsBoldOff()
    {
        TForm1 window;
        // The bold button shows the Inattivo image and not the Attivo one, which is how bold-off
        // is shown.
        const QImage shown = window.Grassetto->glyph().toImage();
        // A non-null image is required, so two null images cannot pass the comparison as equal.
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, window.Inattivo->glyph().toImage());
        QVERIFY(shown != window.Attivo->glyph().toImage());
        // The images are stores for the bold button, never shown themselves.
        QVERIFY(window.Attivo->isHidden());
        QVERIFY(window.Inattivo->isHidden());
    }

    void chapterFieldAtStart()
    {
        TForm1 window;
        // The chapter field starts at "1", disabled, with a range of 1 to 100.
        QCOMPARE(window.Capitoletti->text(), QStringLiteral("1"));
        QVERIFY(!window.Capitoletti->isEnabled());
        QCOMPARE(window.Capitoletti->minimum(), 1);
        QCOMPARE(window.Capitoletti->maximum(), 100);
    }

    void emptyAtStart()
    {
        TForm1 window;
        // No book is selected and no path is chosen at start.
        QVERIFY(window.CaricaSchemi->selectedItems().isEmpty());
        QVERIFY(window.CaricaSchemi->selectedPath().isEmpty());
        for (TextPane *pane : { window.Memo2, window.Italiano, window.Memo3, window.RichEdit1 })
            QVERIFY2(pane->toPlainText().isEmpty(), qPrintable(pane->objectName()));
        // The contents list is empty, with no current entry (-1).
        QCOMPARE(window.Capitoli->count(), 0);
        QCOMPARE(window.Capitoli->currentIndex(), -1);
        QVERIFY(!window.CheckBox1->isChecked());
        // None of the three panes starts bold. RichEdit1 is not checked here.
        for (TextPane *pane : { window.Memo2, window.Italiano, window.Memo3 })
            QVERIFY2(!pane->font().bold(), qPrintable(pane->objectName()));
    }

    void startsWithoutErrors()
    {
        // Start-up and showing report nothing.
        QStringList reported;
        TForm1 window;
        // The reporter is installed before the window is shown, so anything reported while showing
        // lands in the list.
        window.setErrorReporter([&reported](const QString &message) { reported.append(message); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(reported, QStringList());
    }

    void tabOrder_data()
    {
        QTest::addColumn<bool>("chapterEnabled");
        QTest::addColumn<QStringList>("order");
        // This is the Tab order after the exit button. The chapter field comes first in it only
        // while it is enabled.
        const QStringList rest { QStringLiteral("CaricaSchemi"), QStringLiteral("Capitoli"),
            QStringLiteral("GrandezzaCaratteri"), QStringLiteral("Memo2"), QStringLiteral("Italiano"),
            QStringLiteral("Memo3"), QStringLiteral("RichEdit1"), QStringLiteral("CheckBox1"),
            QStringLiteral("RzButton1") };
        QTest::newRow("chapter field disabled") << false << rest;
        QTest::newRow("chapter field enabled")
            << true << QStringList { QStringLiteral("Capitoletti") } + rest;
    }

    void tabOrder()
    {
        QFETCH(bool, chapterEnabled);
        QFETCH(QStringList, order);
        TForm1 window;
        window.Capitoletti->setEnabled(chapterEnabled);
        QVERIFY(showAndActivate(window));
        // Focus starts on the exit button, the last control, so the first Tab wraps round to the
        // start of the order.
        window.RzButton1->setFocus();
        // Waits until the focus has actually arrived, since it can come later than setFocus
        // returns.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window.RzButton1));

        QStringList visited;
        for (qsizetype i = 0; i < order.size(); ++i) {
            // Tab goes to whichever control holds focus, as a key press would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            // A control may pass the focus to an inner part of its own.
            while (focus && !order.contains(focus->objectName()) && focus->parentWidget())
                focus = focus->parentWidget();
            visited.append(focus ? focus->objectName() : QStringLiteral("(none)"));
        }
        QCOMPARE(visited, order);
    }

    void backTabOrder()
    {
        TForm1 window;
        QVERIFY(showAndActivate(window));
        window.RzButton1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window.RzButton1));
        // Shift+Tab from the exit button visits the last two controls of the order in reverse: the
        // check box, then RichEdit1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window.CheckBox1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window.RichEdit1));
    }

    void exitButtonClickCloses()
    {
        TForm1 window;
        QVERIFY(showAndActivate(window));
        QTest::mouseClick(window.RzButton1, Qt::LeftButton);
        // A click on the exit button must leave the window hidden.
        QVERIFY(!window.isVisible());
    }

    void exitButtonKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // Keypad Enter arrives as Key_Enter with KeypadModifier, distinct from the main Return
        // key.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void exitButtonKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TForm1 window;
        QVERIFY(showAndActivate(window));
        window.RzButton1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window.RzButton1));

        // The key and modifiers are stored as ints in the rows and cast back here.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QVERIFY(!window.isVisible());
    }

    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letter") << QStringLiteral("File not found") << QStringLiteral("File not found.");
        QTest::newRow("not an integer") << QStringLiteral("'' is not a valid integer value")
                                        << QStringLiteral("'' is not a valid integer value.");
        QTest::newRow("out of memory") << QStringLiteral("Out of memory") << QStringLiteral("Out of memory.");
        QTest::newRow("digit") << QStringLiteral("line 12") << QStringLiteral("line 12.");
        QTest::newRow("slash") << QStringLiteral("C:/") << QStringLiteral("C:/.");
        QTest::newRow("accented letter") << QStringLiteral("città") << QStringLiteral("città.");
        // No full stop is added when the message already ends in a full stop, quote, bracket,
        // exclamation mark, comma or hyphen.
        QTest::newRow("full stop") << QStringLiteral("Done.") << QStringLiteral("Done.");
        QTest::newRow("quote") << QStringLiteral("bad value 'x'") << QStringLiteral("bad value 'x'");
        QTest::newRow("bracket") << QStringLiteral("(none)") << QStringLiteral("(none)");
        QTest::newRow("exclamation") << QStringLiteral("Stop!") << QStringLiteral("Stop!");
        QTest::newRow("comma") << QStringLiteral("a,") << QStringLiteral("a,");
        QTest::newRow("hyphen") << QStringLiteral("a-") << QStringLiteral("a-");
        // An empty message stays empty and gets no full stop.
        QTest::newRow("empty") << QString() << QString();
    }

    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(::errorBoxText(message), expected);
    }

    void errorBoxShowsTitleAndText()
    {
        QWidget parent;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // showErrorBox does not return until its box closes, so the box is read from a zero-delay
        // timer. The timer runs once the box's own event loop is turning, records the box and
        // closes it with Return.
        QTimer::singleShot(0, &parent, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // With no modal box present, nothing is recorded, and the comparisons below fail on
            // the empty title.
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        });

        showErrorBox(&parent, QStringLiteral("File not found"));

        // The box title is kApplicationTitle alone, without the publisher part of the window
        // title.
        QCOMPARE(title, QStringLiteral("Frasorio 1.0"));
        QCOMPARE(text, QStringLiteral("File not found."));
        QCOMPARE(icon, QMessageBox::Critical);
    }
};

QTEST_MAIN(WindowStartupTest)
#include "test_window_startup.moc"
