// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

class FixedHeightDelegate;

// The contents drop-down list, not editable. Filling and clearing fire
// nothing and leave no entry selected. picked() fires when the user chooses
// an entry with the mouse or the keyboard, and on Backspace while no entry
// is selected.
class ContentsList : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit ContentsList(QWidget *parent = nullptr);

    void setEntries(const QStringList &entries);
    void addEntries(const QStringList &entries);

    int itemHeight() const;
    void setItemHeight(int height);

Q_SIGNALS:
    void picked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FixedHeightDelegate *m_delegate;
};
