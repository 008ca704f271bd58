// SPDX-License-Identifier: GPL-3.0-or-later
#include "busy_cursor.h"

#include <QApplication>

// Only a guard that set the override cursor restores it, so a guard whose text stayed small leaves
// Qt's cursor stack as it was.
BusyCursor::~BusyCursor()
{
    if (m_shown)
        QApplication::restoreOverrideCursor();
}

void BusyCursor::showFor(const QStringList &lines)
{
    // Each line counts one more for its line break, so two lines of 3 characters count as 8.
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 1;
    showFor(size);
}

void BusyCursor::showFor(qsizetype characters)
{
    // A second call on the same guard sets nothing more, so the destructor's one restore matches
    // the one set.
    if (m_shown || characters < kLargeText)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_shown = true;
}
