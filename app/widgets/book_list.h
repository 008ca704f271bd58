#pragma once

#include "item_height_control.h"

#include <QListWidget>

class FixedHeightDelegate;

// The list of books: the files of one folder whose names match "*.txt"
// without regard to case, folders and hidden files left out, each with the
// system's icon for it, sorted by name without regard to case. Filling
// selects nothing and fires nothing. chosen() fires whenever the user picks
// an entry: a left click (also on the entry already selected), the arrow,
// page, Home and End keys, or typing the first letters of a name. Other
// mouse buttons choose nothing.
class BookList : public QListWidget, public ItemHeightControl
{
    Q_OBJECT
    Q_PROPERTY(QString directory READ directory WRITE setDirectory)
    Q_PROPERTY(QString mask READ mask)
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit BookList(QWidget *parent = nullptr);

    QString directory() const { return m_directory; }
    // Lists the folder's books; a folder that does not exist lists nothing.
    void setDirectory(const QString &directory);
    QString mask() const { return QStringLiteral("*.txt"); }

    int itemHeight() const override;
    void setItemHeight(int height) override;

    // The folder, the separator and the selected name; empty with no selection.
    QString selectedPath() const;

Q_SIGNALS:
    void chosen();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event = nullptr) const override;
    void mousePressEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    FixedHeightDelegate *m_delegate;
    QString m_directory;
    bool m_filling = false;
};
