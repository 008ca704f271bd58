#include "exercise_window.h"
#include "font_size_spinner.h"
#include "text_pane.h"

#include <QtTest>

class WindowStartupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spinnerShowsPaneFontSize()
    {
        TForm1 window;
        QCOMPARE(window.GrandezzaCaratteri->value(), 12);
    }
};

QTEST_MAIN(WindowStartupTest)
#include "test_window_startup.moc"
