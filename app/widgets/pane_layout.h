// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextDocumentLayout>

// The layout of a text pane's document: Qt's plain-text layout, which lays
// out a block only when it is shown or read and so keeps an edit early in a
// long text as cheap as one at its end, with two additions.
// - A line that cannot fit the width (a tab stop past the edge, a glyph wider
//   than the pane) is broken as Qt's rich-text layout breaks it: once
//   anywhere, the block's later lines at word boundaries only. The panes'
//   displayed lines then stay what they were when the panes were rich-text
//   panes.
// - The blocks an edit touched are laid out again at once, and all blocks
//   are while the document holds at most layOutAtOnce characters, so that a
//   reader of block.layout() finds every line without showing the pane.
class PaneLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    PaneLayout(QTextDocument *document, qsizetype layOutAtOnce);

    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // The width the view gave Qt's layout, which keeps it to itself: the
    // view's viewport width, told again after each change of it.
    void setWrapWidth(qreal width) { m_width = width; }
    qreal wrapWidth() const { return m_width; }

    // Lays out every block that has no lines, if the document is short
    // enough to be laid out at once.
    void layOutShortDocument();

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // True when the block is laid out as this layout would lay it out.
    bool isLaidOut(const QTextBlock &block) const;
    void layOut(const QTextBlock &block) const;
    // Lays out the blocks from first to last (to the end if last is not
    // valid) that need it; tells the views when the line count changed.
    void layOutRange(QTextBlock first, const QTextBlock &last);
    qreal lineWidth() const;

    qsizetype m_layOutAtOnce;
    qreal m_width = 0;
    int m_blockCount = 1; // as Qt's layout last counted the blocks
};
