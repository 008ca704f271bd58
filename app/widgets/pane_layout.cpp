// SPDX-License-Identifier: GPL-3.0-or-later
#include "pane_layout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <climits>

namespace {

constexpr int kBlocksRepaintedOneByOne = 16;

// Widths compared as Qt's rich-text layout compares them, in 1/64 pixel.
bool exceeds(qreal natural, qreal width)
{
    return qRound(natural * 64) > qRound(width * 64);
}

} // namespace

PaneLayout::PaneLayout(QTextDocument *document, qsizetype layOutAtOnce)
    : QPlainTextDocumentLayout(document)
    , m_layOutAtOnce(layOutAtOnce)
{
}

qreal PaneLayout::lineWidth() const
{
    const qreal width = m_width > 0 ? m_width : qreal(INT_MAX);
    return width - 2 * document()->documentMargin();
}

bool PaneLayout::isLaidOut(const QTextBlock &block) const
{
    const QTextLayout *layout = block.layout();
    if (layout->lineCount() == 0)
        return false;
    // Qt's own pass leaves a line too wide for the width at that width;
    // this layout widens it.
    const qreal width = lineWidth();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (line.width() == width && exceeds(line.naturalTextWidth(), width))
            return false;
    }
    return true;
}

void PaneLayout::layOut(const QTextBlock &block) const
{
    const QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    const qreal width = lineWidth();
    QTextLayout *layout = block.layout();
    QTextOption option = doc->defaultTextOption();
    layout->setTextOption(option);
    const bool wordOrAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
    qreal height = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        if (exceeds(line.naturalTextWidth(), width)) {
            // As the rich-text layout does it: this line broken anywhere at
            // its own width, the rest of the block at word boundaries only.
            const qreal natural = line.naturalTextWidth();
            if (wordOrAnywhere) {
                option.setWrapMode(QTextOption::WrapAnywhere);
                layout->setTextOption(option);
            }
            line.setLineWidth(qMax(natural, width));
            if (wordOrAnywhere) {
                option.setWrapMode(QTextOption::WordWrap);
                layout->setTextOption(option);
            }
        }
        // Placed as Qt's plain-text layout places its lines, which it paints.
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0)
            height += qCeil(line.leading());
    }
    layout->endLayout();
    QTextBlock(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
}

QRectF PaneLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (block.isValid() && !isLaidOut(block)) {
        const int lines = document()->lineCount();
        layOut(block);
        if (document()->lineCount() != lines)
            Q_EMIT const_cast<PaneLayout *>(this)->documentSizeChanged(documentSize());
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void PaneLayout::layOutRange(QTextBlock first, const QTextBlock &last)
{
    const int lines = document()->lineCount();
    bool changed = false;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (!isLaidOut(block)) {
            layOut(block);
            changed = true;
        }
        if (block == last)
            break;
    }
    if (!changed)
        return;
    if (document()->lineCount() != lines)
        Q_EMIT documentSizeChanged(documentSize());
    Q_EMIT update();
}

void PaneLayout::layOutShortDocument()
{
    if (document()->characterCount() <= m_layOutAtOnce)
        layOutRange(document()->firstBlock(), {});
}

void PaneLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    const QTextDocument *doc = document();
    if (charsRemoved == charsAdded && doc->blockCount() == m_blockCount && charsAdded <= m_layOutAtOnce) {
        // A change of colour, or text replaced by as much text in the same
        // blocks: Qt would count the change twice, drop the layouts of the
        // blocks after it and repaint the whole pane. Only the blocks it
        // touched are laid out again and repainted.
        const QTextBlock first = doc->findBlock(from);
        const QTextBlock last = doc->findBlock(from + qMax(0, charsAdded - 1));
        const int lines = doc->lineCount();
        int blocks = 0;
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            layOut(block);
            ++blocks;
            if (block == last)
                break;
        }
        if (doc->lineCount() != lines)
            Q_EMIT documentSizeChanged(documentSize());
        // Each block's repaint finds the block's place on the screen anew.
        if (doc->lineCount() != lines || blocks > kBlocksRepaintedOneByOne) {
            Q_EMIT update();
            return;
        }
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            Q_EMIT updateBlock(block);
            if (block == last)
                break;
        }
        return;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    m_blockCount = doc->blockCount();
    const qsizetype changed = qsizetype(charsRemoved) + charsAdded;
    if (changed > m_layOutAtOnce && doc->characterCount() > m_layOutAtOnce)
        return;
    // The blocks Qt has just cleared: those the change spans, counted in
    // the document as it is now.
    layOutRange(doc->findBlock(from), doc->findBlock(qMax(0, from + charsRemoved + charsAdded - 1)));
}
