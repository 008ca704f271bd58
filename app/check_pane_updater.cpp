// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_pane_updater.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

bool sameLine(const TextPane::ColouredLine &a, const TextPane::ColouredLine &b)
{
    // Lines match only when both colour and text match, so a colour change alone counts as a
    // difference.
    return a.colour == b.colour && a.text == b.text;
}

// As in a full build: the run of blocks coloured in one step, the blocks'
// own format too, so that an empty line has the colour as well.
void colourBlocks(QTextCursor &cursor, const QTextBlock &first, const QTextBlock &last, const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    cursor.setPosition(first.position());
    // A block's length counts its separator, so the minus one ends the selection at the last
    // character of the last block, leaving the separator out.
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    // The block format carries the colour for an empty block, which has no characters to take it.
    cursor.setBlockCharFormat(format);
    cursor.setCharFormat(format);
}

} // namespace

CheckPaneUpdater::CheckPaneUpdater(TextPane *pane, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
{
    connect(pane->document(), &QTextDocument::contentsChanged, this, [this] {
        // A change not made by this updater means the pane no longer shows m_shown, so the next
        // update rebuilds it.
        if (!m_writing)
            m_inStep = false;
    });
}

void CheckPaneUpdater::update(const QList<TextPane::ColouredLine> &lines)
{
    // Each of these cases leaves line i unable to map to block i, so the pane is built again in
    // one piece.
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
    // Walks runs of neighbouring lines that differ; each run is rewritten in one call, and the
    // walk resumes just past it.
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
    // m_shown is replaced only after all runs, because rewrite compares the new texts with the
    // ones still held there.
    m_shown = lines;
}

void CheckPaneUpdater::rebuild(const QList<TextPane::ColouredLine> &lines)
{
    // m_writing is true only until this function returns, so the contentsChanged of this build
    // does not clear the m_inStep set below.
    const QScopedValueRollback writing(m_writing, true);
    m_pane->setColouredLines(lines);
    m_shown = lines;
    m_inStep = true;
}

void CheckPaneUpdater::rewrite(const QList<TextPane::ColouredLine> &lines, qsizetype first, qsizetype last)
{
    const QScopedValueRollback writing(m_writing, true);
    QTextDocument *doc = m_pane->document();
    // Undo is off so these edits do not enter the pane's undo stack; afterwards it is enabled
    // again only for an editable pane.
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    // One edit per run of lines, so that the pane lays out only that run.
    cursor.beginEditBlock();
    const int start = doc->findBlockByNumber(static_cast<int>(first)).position();
    const QTextBlock lastBlock = doc->findBlockByNumber(static_cast<int>(last));
    bool sameTexts = true;
    QStringList texts;
    for (qsizetype i = first; i <= last; ++i) {
        // When every text of the run is unchanged only the colours differ, and the text is left in
        // place.
        sameTexts = sameTexts && lines[i].text == m_shown[i].text;
        texts.append(lines[i].text);
    }
    if (!sameTexts) {
        cursor.setPosition(start);
        cursor.setPosition(lastBlock.position() + lastBlock.length() - 1, QTextCursor::KeepAnchor);
        // Joining with line breaks inserts as many blocks as the run replaces, so the block count
        // and the numbers of later blocks stay the same.
        cursor.insertText(texts.join(QLatin1Char('\n')));
    }
    // The first block is looked up again after the insertion, since the text there was replaced.
    QTextBlock block = doc->findBlockByNumber(static_cast<int>(first));
    for (qsizetype runStart = first; runStart <= last;) {
        qsizetype runEnd = runStart;
        const QTextBlock runFirst = block;
        while (runEnd < last && lines[runEnd + 1].colour == lines[runStart].colour) {
            ++runEnd;
            block = block.next();
        }
        colourBlocks(cursor, runFirst, block, lines[runStart].colour);
        block = block.next();
        runStart = runEnd + 1;
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(!m_pane->isReadOnly());
}

void CheckPaneUpdater::recolour(const QList<Recolouring> &changes)
{
    const QScopedValueRollback writing(m_writing, true);
    QTextDocument *doc = m_pane->document();
    QTextCursor cursor(doc);
    for (qsizetype first = 0; first < changes.size();) {
        const QColor &colour = changes[first].colour;
        qsizetype last = first;
        while (last + 1 < changes.size() && changes[last + 1].line == changes[last].line + 1
            && changes[last + 1].colour == colour)
            ++last;
        // Each run is its own edit, so the pane lays out only that run.
        cursor.beginEditBlock();
        colourBlocks(cursor, doc->findBlockByNumber(static_cast<int>(changes[first].line)),
            doc->findBlockByNumber(static_cast<int>(changes[last].line)), colour);
        cursor.endEditBlock();
        // Only the colour is noted in m_shown, the text being unchanged, so the next update
        // compares against what the pane shows.
        for (qsizetype i = first; i <= last; ++i)
            m_shown[changes[i].line].colour = colour;
        first = last + 1;
    }
}
