// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_pane.h"

#include "pane_layout.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

TextPane::TextPane(QWidget *parent)
    : QPlainTextEdit(parent)
{
    auto *doc = new QTextDocument(this);
    m_layout = new PaneLayout(doc, kLayOutAtOnce);
    doc->setDocumentLayout(m_layout);
    setDocument(doc);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    m_layout->setWrapWidth(viewport()->width());
}

QString TextPane::toHtml() const
{
    return document()->toHtml();
}

QStringList TextPane::displayedLines() const
{
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines.append(blockDisplayedLines(block));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList TextPane::blockDisplayedLines(const QTextBlock &block)
{
    // Asking for the block's extent makes the document lay it out now; long
    // documents are otherwise laid out only where they are shown.
    block.document()->documentLayout()->blockBoundingRect(block);
    const QString text = block.text();
    const QTextLayout *blockLayout = block.layout();
    const int lineCount = blockLayout ? blockLayout->lineCount() : 0;
    if (lineCount == 0)
        return { text };
    QStringList lines;
    lines.reserve(lineCount);
    for (int i = 0; i < lineCount; ++i) {
        const QTextLine line = blockLayout->lineAt(i);
        QString shown = text.mid(line.textStart(), line.textLength());
        shown.remove(QChar::LineSeparator);
        lines.append(shown);
    }
    return lines;
}

void TextPane::appendLines(const QStringList &lines)
{
    if (!lines.isEmpty())
        appendText(lines.join(QLatin1Char('\n')));
}

void TextPane::appendText(const QString &text)
{
    // Loaded text is not the learner's edit: nothing to undo, and no undo
    // records to build for thousands of lines.
    document()->setUndoRedoEnabled(false);
    if (document()->isEmpty()) {
        // Through the pane, not a cursor of the document's own: the caret
        // then stays at the start instead of following the text to its end.
        setPlainText(text);
    } else {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        cursor.insertBlock();
        cursor.insertText(text);
        cursor.endEditBlock();
    }
    document()->setUndoRedoEnabled(!isReadOnly());
}

void TextPane::setColouredLines(const QList<ColouredLine> &lines)
{
    QStringList texts;
    texts.reserve(lines.size());
    for (const ColouredLine &line : lines)
        texts.append(line.text);
    // The check pane is rebuilt on every key release: the text goes in in one
    // piece, then each run of lines of one colour is coloured in one step.
    document()->setUndoRedoEnabled(false);
    setPlainText(texts.join(QLatin1Char('\n')));
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    QTextBlock block = document()->begin();
    for (qsizetype first = 0; first < lines.size();) {
        qsizetype last = first;
        const QTextBlock runStart = block;
        while (last + 1 < lines.size() && lines[last + 1].colour == lines[first].colour) {
            ++last;
            block = block.next();
        }
        cursor.setPosition(runStart.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(lines[first].colour);
        // The blocks keep the colour too, so an empty line still has one.
        cursor.setBlockCharFormat(format);
        cursor.setCharFormat(format);
        block = block.next();
        first = last + 1;
    }
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(!isReadOnly());
}

void TextPane::showFirstLine()
{
    // Runs after every key release: a caret already at the start is left
    // alone, as moving it again costs a look-up of its place and a repaint.
    const QTextCursor caret = textCursor();
    if (caret.position() != 0 || caret.hasSelection())
        moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

qreal TextPane::wrapWidth() const
{
    return m_layout->wrapWidth();
}

void TextPane::resizeEvent(QResizeEvent *event)
{
    // Qt lays the document out again at the viewport's width, which drops
    // every block's layout when the width changed, and lays out some blocks
    // again at once to measure its scroll range: the width first.
    m_layout->setWrapWidth(viewport()->width());
    QPlainTextEdit::resizeEvent(event);
    m_layout->layOutShortDocument();
}

void TextPane::keyReleaseEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    // A held key repeats its press, not its release: one check per key.
    if (!event->isAutoRepeat())
        Q_EMIT keyReleased();
}
