// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPlainTextEdit>

class PaneLayout;
class QTextBlock;

// A text pane that wraps at its width, never scrolls sideways and always
// shows its vertical scroll bar, so that the wrap width does not change with
// the amount of text. Its lines are its lines as displayed: a paragraph
// wider than the pane counts as several lines. A plain-text editor, so that
// a keystroke costs the same early and late in a long text; it wraps as a
// rich-text pane of the same width and font would (see PaneLayout).
class TextPane : public QPlainTextEdit
{
    Q_OBJECT
    // What a rich-text pane offers as properties, for readers that find a
    // pane by name and read it through its properties.
    Q_PROPERTY(QTextDocument *document READ document DESIGNABLE false)
    Q_PROPERTY(QString html READ toHtml DESIGNABLE false)

public:
    struct ColouredLine
    {
        QString text;
        QColor colour;
    };

    explicit TextPane(QWidget *parent = nullptr);

    // The text with its colours, as a rich-text pane gives it.
    QString toHtml() const;

    // The displayed lines, without line-break characters; an empty last line
    // after a final line break is not counted, so an empty pane has none.
    QStringList displayedLines() const;

    // One block's displayed lines, the block laid out first if it was not.
    static QStringList blockDisplayedLines(const QTextBlock &block);

    // A pane holding at most this many characters has every block laid out
    // after each change of text, width or font; a longer text is laid out as
    // far as it is shown or read, and where it is edited.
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

    // The width the text wraps at, the document's margins included.
    qreal wrapWidth() const;

Q_SIGNALS:
    void keyReleased();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PaneLayout *m_layout;
};
