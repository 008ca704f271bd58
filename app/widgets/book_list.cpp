// SPDX-License-Identifier: GPL-3.0-or-later
#include "book_list.h"

#include "book_error.h"
#include "book_folder.h"
#include "fixed_height_delegate.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kPathRole = Qt::UserRole;

// A folder that does not exist or cannot be read has no books.
std::vector<book::BookEntry> booksOf(const QByteArray &folder)
{
    // Most users have no book folder of their own: a look costs less than
    // the error thrown for it.
    if (!QFileInfo(QFile::decodeName(folder)).isDir())
        return {};
    try {
        return book::listBookFolder(folder.toStdString());
    } catch (const book::BookError &) {
        return {};
    }
}

} // namespace

BookList::BookList(QWidget *parent)
    : QListWidget(parent)
    , m_delegate(new FixedHeightDelegate(this))
{
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling && !selectedItems().isEmpty())
            Q_EMIT chosen();
    });
}

void BookList::setDirectory(const QString &directory)
{
    m_directory = directory;
    fill();
}

void BookList::setUserDirectory(const QByteArray &directory)
{
    m_userDirectory = directory;
    fill();
}

void BookList::setDirectories(const QString &directory, const QByteArray &userDirectory)
{
    m_directory = directory;
    m_userDirectory = userDirectory;
    fill();
}

void BookList::fill()
{
    m_filling = true;
    clear();
    std::vector<book::BookEntry> books
        = m_directory.isEmpty() ? std::vector<book::BookEntry>() : booksOf(QFile::encodeName(m_directory));
    if (!m_userDirectory.isEmpty()) {
        if (std::vector<book::BookEntry> userBooks = booksOf(m_userDirectory); !userBooks.empty())
            books = book::mergeBookFolders(books, userBooks);
    }
    const QFileIconProvider icons;
    // The icon follows the file's type and kind, which its suffix, whether
    // it is a link and whether it leads to a file decide; a look-up per book
    // costs more than the rest of the list's fill.
    QHash<QString, QIcon> iconOfKind;
    for (const book::BookEntry &book : books) {
        const QByteArray path = QByteArray::fromStdString(book.path);
        const QFileInfo file(QFile::decodeName(path));
        const QString kind = file.suffix().toLower() + QLatin1Char(file.isSymLink() ? '@' : '-')
            + QLatin1Char(file.isFile() ? 'f' : '-');
        auto icon = iconOfKind.find(kind);
        if (icon == iconOfKind.end())
            icon = iconOfKind.insert(kind, icons.icon(file));
        auto *item = new QListWidgetItem(*icon, QString::fromStdString(book.shownName));
        item->setData(kPathRole, path);
        addItem(item);
    }
    setCurrentItem(nullptr);
    m_filling = false;
}

int BookList::itemHeight() const
{
    return m_delegate->rowHeight();
}

void BookList::setItemHeight(int height)
{
    m_delegate->setRowHeight(height);
    // The file icon keeps the list's usual size while the row has room for
    // it and a pixel above and below; a shorter row gets a smaller icon
    // rather than icons drawn over each other.
    const int usual = style()->pixelMetric(QStyle::PM_ListViewIconSize, nullptr, this);
    const int room = std::max(height - 2, 1);
    setIconSize(room < usual ? QSize(room, room) : QSize());
    // Laid out when next painted or asked where an entry lies, once for
    // every change made before then.
    scheduleDelayedItemsLayout();
}

QByteArray BookList::selectedPath() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    if (selected.isEmpty())
        return {};
    return selected.first()->data(kPathRole).toByteArray();
}

QItemSelectionModel::SelectionFlags BookList::selectionCommand(
    const QModelIndex &index, const QEvent *event) const
{
    // A click never takes the selection away (Ctrl-click on the selected
    // entry, or a click on the empty area below the entries).
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const auto command = QListWidget::selectionCommand(index, event);
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect;
    return command;
}

void BookList::mousePressEvent(QMouseEvent *event)
{
    // Only the left button chooses; the others leave the selection and the
    // current entry as they are.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex pressed = indexAt(event->position().toPoint());
    const bool wasSelected = pressed.isValid() && selectionModel()->isSelected(pressed);
    QListWidget::mousePressEvent(event);
    // Choosing the selected book again reloads it; the selection itself
    // does not change, so the selection signal stays silent.
    if (wasSelected)
        Q_EMIT chosen();
}

void BookList::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    // Qt makes the first entry current on focus; with no book chosen the
    // first key must choose from the top, so nothing is current yet.
    if (selectedItems().isEmpty())
        selectionModel()->clearCurrentIndex();
}

void BookList::keyPressEvent(QKeyEvent *event)
{
    QListWidget::keyPressEvent(event);
    tellWhereTheFocusIs();
}

void BookList::tellWhereTheFocusIs()
{
    // Choosing a book with a key moves the focus on (to the typing pane),
    // but Qt tells assistive technology about the list's new current entry
    // after that, as if the list still had the focus: a screen reader would
    // go on taking the list for the focused control. (A click does not.)
    QWidget *focus = QApplication::focusWidget();
    if (QAccessible::isActive() && focus && focus != this) {
        QAccessibleEvent focusEvent(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&focusEvent);
    }
}

QModelIndex BookList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // With nothing current Qt starts every move at the first entry; End
    // must still reach the last one.
    if (!currentIndex().isValid() && count() > 0 && action == MoveEnd)
        return model()->index(count() - 1, 0);
    return QListWidget::moveCursor(action, modifiers);
}
