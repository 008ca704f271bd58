// SPDX-License-Identifier: GPL-3.0-or-later
#include "covered_pane_accessibility.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

// The covered panes and what covers each.
QHash<const QObject *, QPointer<QWidget>> &covers()
{
    // A function-local static exists before the first factory call. Its values are QPointers,
    // which become null when a cover is destroyed, and isCovered then reports the pane as
    // uncovered.
    static QHash<const QObject *, QPointer<QWidget>> registered;
    return registered;
}

// Covered: a visible sibling drawn above the pane holds the pane's whole
// rectangle.
bool isCovered(const QWidget *pane, const QWidget *cover)
{
    // A destroyed or hidden cover, a pane without a parent or a cover with another parent all
    // count as not covering.
    if (!cover || !cover->isVisible() || cover->parent() != pane->parent() || !pane->parent())
        return false;
    const QObjectList &stacking = pane->parent()->children(); // bottom first
    // A sibling later in the children list is drawn above the pane; contains() asks for the pane's
    // whole rectangle, so a partial overlap does not cover.
    return stacking.indexOf(cover) > stacking.indexOf(pane) && cover->geometry().contains(pane->geometry());
}

// Qt's own interface for a text pane is not public, so the uncovered pane's
// text is given here, read-only: what a screen reader reads and where the
// caret and the selection are.
class CoveredPaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    CoveredPaneAccessible(QPlainTextEdit *pane, QWidget *cover)
        : QAccessibleWidget(pane, QAccessible::EditableText)
        , m_cover(cover)
    {
    }

    QAccessible::State state() const override
    {
        // Starts from Qt's state for the widget and adds what a text pane reports.
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.readOnly = pane()->isReadOnly();
        state.editable = !state.readOnly;
        // Both flags are set, so the pane reads as hidden whether a reader checks visibility or
        // being on screen.
        if (covered()) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // While covered no text interface is given, so the pane's text cannot be read; uncovered,
        // this object itself serves the text.
        if (type == QAccessible::TextInterface)
            return covered() ? nullptr : static_cast<QAccessibleTextInterface *>(this);
        // Every other interface comes from QAccessibleWidget.
        return QAccessibleWidget::interface_cast(type);
    }

    // The viewport and the scroll bars are the pane's parts, not controls.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(int startOffset, int endOffset) const override
    {
        // Characters from startOffset up to, not including, endOffset of the document's plain
        // text.
        return plainText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(plainText().size()); }
    // The caret is the pane's text cursor, whose positions index the same plain text that text()
    // reads.
    int cursorPosition() const override { return pane()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        // setPosition moves the anchor too, so placing the caret drops any selection.
        QTextCursor cursor = pane()->textCursor();
        cursor.setPosition(position);
        pane()->setTextCursor(cursor);
    }
    // A plain text edit holds one selection at most, so the count is 0 or 1.
    int selectionCount() const override { return pane()->textCursor().hasSelection() ? 1 : 0; }
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        const QTextCursor cursor = pane()->textCursor();
        // Any index but 0, or no selection, gives the empty range 0 to 0.
        const bool has = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = has ? cursor.selectionStart() : 0;
        *endOffset = has ? cursor.selectionEnd() : 0;
    }
    // The pane holds one selection, so adding one replaces it.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override
    {
        QTextCursor cursor = pane()->textCursor();
        cursor.clearSelection();
        pane()->setTextCursor(cursor);
    }
    void setSelection(int, int startOffset, int endOffset) override
    {
        QTextCursor cursor = pane()->textCursor();
        cursor.setPosition(startOffset);
        // The anchor goes to startOffset and the caret to endOffset, where it stays after the
        // selection.
        cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
        pane()->setTextCursor(cursor);
    }
    QRect characterRect(int offset) const override
    {
        QTextCursor cursor(pane()->document());
        // The offset is clamped to the document's range before the cursor is placed.
        cursor.setPosition(std::clamp(offset, 0, characterCount()));
        const QRect rect = pane()->cursorRect(cursor);
        // cursorRect is in viewport coordinates; its top left is mapped to the screen and its size
        // kept.
        return QRect(pane()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = pane()->viewport()->mapFromGlobal(point);
        // A point outside the visible viewport gives -1.
        return pane()->viewport()->rect().contains(local) ? pane()->cursorForPosition(local).position() : -1;
    }
    void scrollToSubstring(int startIndex, int) override
    {
        QTextCursor cursor(pane()->document());
        cursor.setPosition(std::clamp(startIndex, 0, characterCount()));
        pane()->setTextCursor(cursor);
        // Only the start is used: the caret moves there and the pane scrolls to show it, so the
        // learner's caret moves as well.
        pane()->ensureCursorVisible();
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    QPlainTextEdit *pane() const { return static_cast<QPlainTextEdit *>(widget()); }
    // Checked on each call, so the state follows the cover being shown, hidden or moved without
    // any event.
    bool covered() const { return isCovered(pane(), m_cover); }
    QString plainText() const { return pane()->document()->toPlainText(); }

    QPointer<QWidget> m_cover;
};

QAccessibleInterface *coveredPaneFactory(const QString &, QObject *object)
{
    // Only registered panes get this interface; for any other object the factory returns null and
    // Qt makes its own.
    const auto found = covers().constFind(object);
    if (found == covers().constEnd())
        return nullptr;
    // The cover may already be null if it was destroyed; isCovered then treats the pane as
    // uncovered.
    return new CoveredPaneAccessible(static_cast<QPlainTextEdit *>(object), found->data());
}

} // namespace

void hideFromAssistiveTechnologyWhileCovered(QPlainTextEdit *pane, QWidget *cover)
{
    // The static's initialiser runs once, so the factory is installed once however many panes are
    // registered.
    static const bool installed = [] {
        QAccessible::installFactory(coveredPaneFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Registering a pane again replaces its cover.
    covers().insert(pane, cover);
    // Making the pane may already have made Qt's own interface for it (its
    // caret moves when it gets its document), which Qt would keep: dropped,
    // so that the next query makes this one.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(pane);
    if (made && !dynamic_cast<CoveredPaneAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    // The entry goes with the pane, so a later object at the same address is not taken for it.
    QObject::connect(pane, &QObject::destroyed, pane, [pane] { covers().remove(pane); });
}
