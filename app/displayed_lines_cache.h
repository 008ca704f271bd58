// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QFont>
#include <QStringList>

#include <vector>

class TextPane;

// Keeps a text pane's displayed lines between reads, block by block. An edit
// marks the blocks it touched, and refresh() lays out and reads only those
// again; a change of the pane's wrap width or font marks every block. The
// line counts of the blocks sit in a Fenwick tree, so that finding the block
// of line i, or the first line of block b, takes logarithmic time and a re-wrap of
// one paragraph moves the lines after it without reading them again.
class DisplayedLinesCache : public QObject
{
public:
    // Lines [first, first + removed) of the last refresh were replaced by
    // lines [first, first + added); everything when `all` is set. The
    // counts include an empty last line after a final line break.
    struct Change
    {
        qsizetype first = 0;
        qsizetype removed = 0;
        qsizetype added = 0;
        qsizetype total = 0; // lines after the change
        bool all = false;

        bool any() const { return all || removed != 0 || added != 0; }
    };

    explicit DisplayedLinesCache(const TextPane *pane, QObject *parent = nullptr);

    // Brings the cache up to the pane and says which lines changed since the
    // last refresh.
    Change refresh();

    // As of the last refresh: the number of lines as TextPane::displayedLines
    // counts them, line i (the empty text past the last line), and all of
    // them, equal to TextPane::displayedLines().
    qsizetype count() const;
    QString line(qsizetype index) const;
    const QStringList &lines();

private:
    void noteChange(int position, int added);
    void forgetAll();
    void rebuildTree();
    void addToTree(std::size_t block, qsizetype lines);
    // Lines in the first `blocks` blocks.
    qsizetype linesBefore(std::size_t blocks) const;
    // The block holding line `index` (< m_total).
    std::size_t blockOfLine(qsizetype index) const;

    const TextPane *m_pane;
    std::vector<QStringList> m_blocks;
    std::vector<qsizetype> m_tree;
    qsizetype m_total = 0;
    // Blocks edited since the last refresh, numbered as they are now, and
    // the change in the number of blocks those edits made.
    int m_dirtyFirst = -1;
    int m_dirtyLast = -1;
    int m_blockDelta = 0;
    int m_knownBlocks = 0;
    bool m_allStale = true;
    qreal m_width = -1;
    QFont m_font;
    QStringList m_lines;
    bool m_linesStale = true;
};
