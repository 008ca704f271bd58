#include "error_box.h"
#include "exercise_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The name, not the display name: Qt would add a display name to every
    // window caption.
    QApplication::setApplicationName(kApplicationTitle);
    TForm1 window;
    window.show();
    return application.exec();
}
