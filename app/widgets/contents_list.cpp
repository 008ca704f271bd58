// SPDX-License-Identifier: GPL-3.0-or-later
#include "contents_list.h"

#include "fixed_height_delegate.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QSignalBlocker>

ContentsList::ContentsList(QWidget *parent)
    : QComboBox(parent)
    , m_delegate(new FixedHeightDelegate(this))
{
    setEditable(false);
    setItemDelegate(m_delegate);
    setMaxVisibleItems(12);
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT picked(); });
}

void ContentsList::setEntries(const QStringList &entries)
{
    clear();
    addEntries(entries);
}

void ContentsList::addEntries(const QStringList &entries)
{
    const QSignalBlocker blocker(this);
    addItems(entries);
    setCurrentIndex(-1);
}

int ContentsList::itemHeight() const
{
    return m_delegate->rowHeight();
}

void ContentsList::setItemHeight(int height)
{
    m_delegate->setRowHeight(height);
    view()->doItemsLayout();
}

void ContentsList::keyPressEvent(QKeyEvent *event)
{
    // Backspace on the closed list asks for the entry while none is chosen;
    // the handler then reports that there is no section number.
    if (event->key() == Qt::Key_Backspace && currentIndex() < 0) {
        event->accept();
        Q_EMIT picked();
        return;
    }
    QComboBox::keyPressEvent(event);
}
