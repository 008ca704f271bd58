// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frasorio_config.h"

#include <QString>

class QWidget;

inline const QString kApplicationTitle = QStringLiteral(FRASORIO_TITLE);

// The error box's text: the message, with a full stop added when its last
// character sorts after ".".
QString errorBoxText(const QString &message);

// The application's error box: its title as caption, a stop icon, OK.
void showErrorBox(QWidget *parent, const QString &message);
