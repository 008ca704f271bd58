// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_box.h"

#include <QMessageBox>

QString errorBoxText(const QString &message)
{
    // Compares UTF-16 code units: letters and digits sort after ".", so "Errore" gets a stop,
    // while "Fine." and "Errore!" are kept as they are, "!" sorting before ".".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, errorBoxText(message), QMessageBox::Ok, parent);
    // The object name lets the box be found with findChild.
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}
