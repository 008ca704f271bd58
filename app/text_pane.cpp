#include "text_pane.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

TextPane::TextPane(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

QStringList TextPane::displayedLines() const
{
    QStringList lines;
    const QTextDocument *doc = document();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // Asking for the block's extent makes the document lay it out now;
        // long documents are otherwise laid out bit by bit in idle time.
        layout->blockBoundingRect(block);
        const QString text = block.text();
        const QTextLayout *blockLayout = block.layout();
        const int lineCount = blockLayout ? blockLayout->lineCount() : 0;
        if (lineCount == 0) {
            lines.append(text);
            continue;
        }
        for (int i = 0; i < lineCount; ++i) {
            const QTextLine line = blockLayout->lineAt(i);
            QString shown = text.mid(line.textStart(), line.textLength());
            shown.remove(QChar::LineSeparator);
            lines.append(shown);
        }
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TextPane::appendLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (!document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(lines.join(QLatin1Char('\n')));
    cursor.endEditBlock();
    // Loaded text is not the learner's edit: nothing to undo.
    document()->clearUndoRedoStacks();
}

void TextPane::setColouredLines(const QList<ColouredLine> &lines)
{
    clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QTextCharFormat format;
        format.setForeground(lines[i].colour);
        // The block keeps the colour too, so an empty line still has one.
        if (i == 0)
            cursor.setBlockCharFormat(format);
        else
            cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertText(lines[i].text, format);
    }
    cursor.endEditBlock();
    document()->clearUndoRedoStacks();
}

void TextPane::showFirstLine()
{
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void TextPane::keyReleaseEvent(QKeyEvent *event)
{
    QTextEdit::keyReleaseEvent(event);
    // A held key repeats its press, not its release: one check per key.
    if (!event->isAutoRepeat())
        Q_EMIT keyReleased();
}
