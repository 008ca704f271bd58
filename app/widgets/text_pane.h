// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QTextEdit>

class QTextBlock;

// A text pane that wraps at its width, never scrolls sideways and always
// shows its vertical scroll bar, so that the wrap width does not change with
// the amount of text. Its lines are its lines as displayed: a paragraph
// wider than the pane counts as several lines.
class TextPane : public QTextEdit
{
    Q_OBJECT

public:
    struct ColouredLine
    {
        QString text;
        QColor colour;
    };

    explicit TextPane(QWidget *parent = nullptr);

    // The displayed lines, without line-break characters; an empty last line
    // after a final line break is not counted, so an empty pane has none.
    QStringList displayedLines() const;

    // One block's displayed lines, the block laid out first if it was not.
    static QStringList blockDisplayedLines(const QTextBlock &block);

    // Characters of loaded text laid out at once; longer text is laid out
    // as far as it is shown, the rest in idle time or when it is read.
    static constexpr qsizetype kLayOutAtOnce = 256 * 1024;

    // Adds the lines after the current text, each as its own line.
    void appendLines(const QStringList &lines);
    // The same for lines already joined with line breaks (at least one
    // line, which may be empty).
    void appendText(const QString &lines);

    // Replaces the content with the lines, each in its colour, in one edit.
    void setColouredLines(const QList<ColouredLine> &lines);

    // Scrolls back to the first line, the caret at the start.
    void showFirstLine();

Q_SIGNALS:
    void keyReleased();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};
