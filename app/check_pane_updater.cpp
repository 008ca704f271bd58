#include "check_pane_updater.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

bool sameLine(const TextPane::ColouredLine &a, const TextPane::ColouredLine &b)
{
    return a.colour == b.colour && a.text == b.text;
}

} // namespace

CheckPaneUpdater::CheckPaneUpdater(TextPane *pane, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
{
    connect(pane->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_writing)
            m_inStep = false;
    });
}

void CheckPaneUpdater::update(const QList<TextPane::ColouredLine> &lines)
{
    if (!m_inStep || lines.size() != m_shown.size() || lines.isEmpty()
        || m_pane->document()->blockCount() != lines.size()) {
        rebuild(lines);
        return;
    }
    qsizetype changed = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        changed += sameLine(lines[i], m_shown[i]) ? 0 : 1;
    // Past this share one build of the whole pane costs less than the edits.
    if (changed * 4 > lines.size()) {
        rebuild(lines);
        return;
    }
    for (qsizetype first = 0; first < lines.size();) {
        if (sameLine(lines[first], m_shown[first])) {
            ++first;
            continue;
        }
        qsizetype last = first;
        while (last + 1 < lines.size() && !sameLine(lines[last + 1], m_shown[last + 1]))
            ++last;
        rewrite(lines, first, last);
        first = last + 1;
    }
    m_shown = lines;
}

void CheckPaneUpdater::rebuild(const QList<TextPane::ColouredLine> &lines)
{
    const QScopedValueRollback writing(m_writing, true);
    m_pane->setColouredLines(lines);
    m_shown = lines;
    m_inStep = true;
}

void CheckPaneUpdater::rewrite(const QList<TextPane::ColouredLine> &lines, qsizetype first, qsizetype last)
{
    const QScopedValueRollback writing(m_writing, true);
    QTextDocument *doc = m_pane->document();
    // An edit while the pane is still being laid out in idle time would
    // leave its height, and so its scroll range, short: finish that first.
    doc->size();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    // One edit per run of lines, so that the pane lays out only that run.
    cursor.beginEditBlock();
    const int start = doc->findBlockByNumber(static_cast<int>(first)).position();
    const QTextBlock lastBlock = doc->findBlockByNumber(static_cast<int>(last));
    bool sameTexts = true;
    QStringList texts;
    for (qsizetype i = first; i <= last; ++i) {
        sameTexts = sameTexts && lines[i].text == m_shown[i].text;
        texts.append(lines[i].text);
    }
    if (!sameTexts) {
        cursor.setPosition(start);
        cursor.setPosition(lastBlock.position() + lastBlock.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(texts.join(QLatin1Char('\n')));
    }
    // As in a full build: each run of one colour coloured in one step, the
    // blocks too, so that an empty line has the colour as well.
    QTextBlock block = doc->findBlockByNumber(static_cast<int>(first));
    for (qsizetype runStart = first; runStart <= last;) {
        qsizetype runEnd = runStart;
        const QTextBlock runFirst = block;
        while (runEnd < last && lines[runEnd + 1].colour == lines[runStart].colour) {
            ++runEnd;
            block = block.next();
        }
        QTextCharFormat format;
        format.setForeground(lines[runStart].colour);
        cursor.setPosition(runFirst.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.setBlockCharFormat(format);
        cursor.setCharFormat(format);
        block = block.next();
        runStart = runEnd + 1;
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(!m_pane->isReadOnly());
}
