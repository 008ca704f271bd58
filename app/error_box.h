#pragma once

#include <QString>

class QWidget;

inline const QString kApplicationTitle = QStringLiteral("Frasorio 1.0");

// The error box's text: the message, with a full stop added when its last
// character sorts after ".".
QString errorBoxText(const QString &message);

// The application's error box: its title as caption, a stop icon, OK.
void showErrorBox(QWidget *parent, const QString &message);
