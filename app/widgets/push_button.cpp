/*
 * Return or Enter, with no modifier but the keypad one and not auto-repeated, clicks the button;
 * other keys go to QPushButton.
 */
#include "push_button.h"

#include <QKeyEvent>

void PushButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
