// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

class FixedHeightDelegate;

// The list of books: the files of the book folder whose names match "*.txt"
// without regard to case (regular files only, hidden files left out), and
// those of the user's book folder when there is one, in one list sorted by
// name without regard to case; a name found in both folders is listed once,
// with the user's file. Each entry shows its name (Windows-1252 when the
// name's bytes are not UTF-8) with the system's icon for a file, and keeps
// the path with the name's own bytes. Filling selects nothing and fires
// nothing. chosen() fires whenever the user picks
// an entry: a left click (also on the entry already selected), the arrow,
// page, Home and End keys, or typing the first letters of a name. Other
// mouse buttons choose nothing.
class BookList : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(QString directory READ directory WRITE setDirectory)
    Q_PROPERTY(QString mask READ mask)
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit BookList(QWidget *parent = nullptr);

    QString directory() const { return m_directory; }
    // Lists the folder's books, and the user's; a folder that does not
    // exist lists nothing.
    void setDirectory(const QString &directory);
    QByteArray userDirectory() const { return m_userDirectory; }
    // The user's own book folder, listed with the book folder; empty for none.
    void setUserDirectory(const QByteArray &directory);
    // Both folders at once, listed with one fill.
    void setDirectories(const QString &directory, const QByteArray &userDirectory);
    QString mask() const { return QStringLiteral("*.txt"); }

    int itemHeight() const;
    // Also fits the icons into rows of that height.
    void setItemHeight(int height);

    // The selected entry's folder, the separator and its name, in the bytes
    // that open it; empty with no selection.
    QByteArray selectedPath() const;

Q_SIGNALS:
    void chosen();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event = nullptr) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void fill();
    // After a key that chose a book: a focus event for the control that
    // has the focus now, when that is not the list.
    void tellWhereTheFocusIs();

    FixedHeightDelegate *m_delegate;
    QString m_directory;
    QByteArray m_userDirectory;
    bool m_filling = false;
};
