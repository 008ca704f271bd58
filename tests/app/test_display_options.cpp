// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_size_spinner.h"
#include "image_button.h"
#include "resizer_panel.h"
#include "window_fixture.h"

namespace {

// The three panes that font size and bold are applied to; RichEdit1 is left out on purpose, and
// each test checks it separately.
QList<TextPane *> textPanes(const TForm1 &window)
{
    return { window.Memo2, window.Memo3, window.Italiano };
}

// Compares decoded pixels, so glyphs held in separate pixmap objects still match when they look
// the same.
bool sameImage(const QPixmap &a, const QPixmap &b)
{
    return a.toImage() == b.toImage();
}

} // namespace

class DisplayOptionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fontSizeReachesTheThreeTextPanesOnly()
    {
        BookFolder folder;
        WindowUnderTest ui(folder.path());
        const int checkPaneSize = ui.window.RichEdit1->font().pointSize();
        ui.window.GrandezzaCaratteri->setFocus();

        // Six PageUp presses must land the spinner at exactly 64, so this also pins down its start
        // value and page step.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(ui.window.GrandezzaCaratteri, Qt::Key_PageUp);

        QCOMPARE(ui.window.GrandezzaCaratteri->value(), 64);
        for (TextPane *pane : textPanes(ui.window))
            QCOMPARE(pane->font().pointSize(), 64);
        // RichEdit1 keeps its starting size and its bold face, so the spinner must change only the
        // three panes.
        QCOMPARE(ui.window.RichEdit1->font().pointSize(), checkPaneSize);
        QVERIFY(ui.window.RichEdit1->font().bold());
    }

    void twoBoldClicksRestoreTheStartState()
    {
        BookFolder folder;
        WindowUnderTest ui(folder.path());
        const QString boldOffTip = QStringLiteral("Inserisci il grassetto per i caratteri");
        QCOMPARE(ui.window.Grassetto->toolTip(), boldOffTip);
        // At start the button is in its bold-off state: the off tooltip and the Inattivo glyph.
        QVERIFY(sameImage(ui.window.Grassetto->glyph(), ui.window.Inattivo->glyph()));

        QTest::mouseClick(ui.window.Grassetto, Qt::LeftButton);
        for (TextPane *pane : textPanes(ui.window))
            QVERIFY(pane->font().bold());
        QCOMPARE(ui.window.Grassetto->toolTip(), QStringLiteral("Togli il grassetto per i caratteri"));
        QVERIFY(sameImage(ui.window.Grassetto->glyph(), ui.window.Attivo->glyph()));

        QTest::mouseClick(ui.window.Grassetto, Qt::LeftButton);
        for (TextPane *pane : textPanes(ui.window))
            QVERIFY(!pane->font().bold());
        QCOMPARE(ui.window.Grassetto->toolTip(), boldOffTip);
        QVERIFY(sameImage(ui.window.Grassetto->glyph(), ui.window.Inattivo->glyph()));
        // Toggling bold twice never touches RichEdit1, which stays bold.
        QVERIFY(ui.window.RichEdit1->font().bold());
    }

    void typingGoesOnInTheTypingPaneAfterABoldClick()
    {
        BookFolder folder;
        WindowUnderTest ui(folder.path());
        // Focus starts in the book list, so any focus Memo3 has afterwards must come from the bold
        // click.
        ui.window.CaricaSchemi->setFocus();

        QTest::mouseClick(ui.window.Grassetto, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), ui.window.Memo3);
        // The keys go to whatever widget has focus, which shows they land in Memo3 and not on the
        // button.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("avanti"));

        QCOMPARE(ui.window.Memo3->toPlainText(), QStringLiteral("avanti"));
    }
};

QTEST_MAIN(DisplayOptionsTest)
#include "test_display_options.moc"
