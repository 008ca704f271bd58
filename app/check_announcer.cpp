// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_announcer.h"

#include <QWidget>

CheckAnnouncer::CheckAnnouncer(QWidget *typingPane)
    : QObject(typingPane)
    , m_typingPane(typingPane)
{
}

void CheckAnnouncer::announce(qsizetype correct, qsizetype listed)
{
    const std::pair result(correct, listed);
    if (m_announced == result)
        return;
    m_announced = result;
    m_typingPane->setAccessibleDescription(
        QStringLiteral("Righe corrette: %1 su %2").arg(correct).arg(listed));
}
