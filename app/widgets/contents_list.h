#pragma once

#include "item_height_control.h"

#include <QComboBox>

class FixedHeightDelegate;

// The contents drop-down list, not editable. Filling and clearing fire
// nothing and leave no entry selected. picked() fires when the user chooses
// an entry with the mouse or the keyboard, and on Backspace while no entry
// is selected.
class ContentsList : public QComboBox, public ItemHeightControl
{
    Q_OBJECT
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit ContentsList(QWidget *parent = nullptr);

    void setEntries(const QStringList &entries);
    void addEntries(const QStringList &entries);

    int itemHeight() const override;
    void setItemHeight(int height) override;

Q_SIGNALS:
    void picked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FixedHeightDelegate *m_delegate;
};
