// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared set-up for the tests of single controls.

#include <QApplication>
#include <QWidget>
#include <QtTest>

// Shows the control's window and makes it the active one, as a user's
// click would; false when the window system does not activate it.
inline bool showAndActivate(QWidget *widget)
{
    widget->show();
    QApplication::setActiveWindow(widget->window());
    return QTest::qWaitForWindowActive(widget->window());
}
