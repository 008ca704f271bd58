// SPDX-License-Identifier: GPL-3.0-or-later
#include "displayed_lines_cache.h"

#include "text_pane.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

DisplayedLinesCache::DisplayedLinesCache(const TextPane *pane, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
{
    // The removed count is ignored: the change in the document's block count gives the shift of
    // the later blocks instead.
    connect(pane->document(), &QTextDocument::contentsChange, this,
        [this](int position, int, int added) { noteChange(position, added); });
}

void DisplayedLinesCache::forgetAll()
{
    // Everything is read again on the next refresh, so the dirty range and its block change are
    // dropped.
    m_allStale = true;
    m_dirtyFirst = m_dirtyLast = -1;
    m_blockDelta = 0;
}

void DisplayedLinesCache::noteChange(int position, int added)
{
    // While everything is stale, edits need not be followed.
    if (m_allStale)
        return;
    const QTextDocument *doc = m_pane->document();
    const int blockCount = doc->blockCount();
    // m_knownBlocks holds the count after the previous edit, so delta is this edit's change in
    // blocks.
    const int delta = blockCount - m_knownBlocks;
    m_knownBlocks = blockCount;
    // characterCount includes the final paragraph separator, so minus one is the last valid
    // position; both ends of the edit are clamped to it.
    const int last = doc->characterCount() - 1;
    const QTextBlock firstBlock = doc->findBlock(qBound(0, position, last));
    const QTextBlock lastBlock = doc->findBlock(qBound(0, position + added, last));
    if (!firstBlock.isValid() || !lastBlock.isValid()) {
        forgetAll();
        return;
    }
    // The blocks after the change are the same blocks as before, shifted by
    // the change in the block count.
    const int first = firstBlock.blockNumber();
    const int lastNow = lastBlock.blockNumber();
    // The edit's last block, numbered as before it: joining blocks 5 and 6 leaves lastNow 5 and
    // delta -1, so lastBefore is 6.
    const int lastBefore = lastNow - delta;
    // A range ending more than one block before it starts cannot come from one edit, so the pane
    // is read again in full.
    if (lastBefore < first - 1) {
        forgetAll();
        return;
    }
    if (m_dirtyFirst < 0) {
        m_dirtyFirst = first;
        m_dirtyLast = lastNow;
    } else {
        // The earlier edits' range, renumbered by this edit, joined to it.
        const int earlierLast = m_dirtyLast > lastBefore ? m_dirtyLast + delta
            : m_dirtyLast < first                        ? m_dirtyLast
                                                         : lastNow;
        m_dirtyFirst = std::min(m_dirtyFirst, first);
        m_dirtyLast = std::max(earlierLast, lastNow);
    }
    // The summed change lets refresh number m_dirtyLast as the blocks were at the last refresh.
    m_blockDelta += delta;
}

void DisplayedLinesCache::rebuildTree()
{
    const std::size_t size = m_blocks.size();
    // The Fenwick tree is 1-based: entry 0 is unused, and entry i covers blocks ending at block i
    // - 1.
    m_tree.assign(size + 1, 0);
    for (std::size_t i = 1; i <= size; ++i) {
        m_tree[i] += m_blocks[i - 1].size();
        // ~i + 1 is -i in two's complement, so i & -i is i's lowest set bit; each node passes its
        // sum up to that parent, building the tree in linear time. With 4 blocks, node 1 adds to
        // 2, and 2 and 3 add to 4.
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= size)
            m_tree[parent] += m_tree[i];
    }
}

void DisplayedLinesCache::addToTree(std::size_t block, qsizetype lines)
{
    // The climb by lowest set bit touches each node whose range holds the block, a logarithmic
    // number.
    for (std::size_t i = block + 1; i < m_tree.size(); i += i & (~i + 1))
        m_tree[i] += lines;
}

qsizetype DisplayedLinesCache::linesBefore(std::size_t blocks) const
{
    qsizetype sum = 0;
    // Stripping the lowest set bit each step sums disjoint ranges: 6 blocks take entry 6, blocks 5
    // to 6, and entry 4, blocks 1 to 4.
    for (std::size_t i = blocks; i > 0; i -= i & (~i + 1))
        sum += m_tree[i];
    return sum;
}

std::size_t DisplayedLinesCache::blockOfLine(qsizetype index) const
{
    // A binary descent from the largest power of two below the tree's size: position grows while
    // the lines skipped stay at most index. It ends at the number of blocks wholly before the
    // line, the 0-based number of the block holding it. With blocks of 2 and 3 lines, index 2:
    // entry 2 holds 5, too many; entry 1 holds 2, taken, so the answer is block 1.
    std::size_t position = 0;
    std::size_t step = 1;
    while (step * 2 < m_tree.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        if (position + step < m_tree.size() && m_tree[position + step] <= index) {
            position += step;
            index -= m_tree[position];
        }
    }
    return position;
}

DisplayedLinesCache::Change DisplayedLinesCache::refresh()
{
    const QTextDocument *doc = m_pane->document();
    // A new wrap width or font re-wraps every block, so every count is read again.
    if (m_pane->wrapWidth() != m_width || doc->defaultFont() != m_font) {
        m_width = m_pane->wrapWidth();
        m_font = doc->defaultFont();
        forgetAll();
    }
    if (m_allStale) {
        const qsizetype before = m_total;
        m_blocks.clear();
        m_blocks.reserve(static_cast<std::size_t>(doc->blockCount()));
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            m_blocks.push_back(TextPane::blockDisplayedLines(block));
        rebuildTree();
        m_total = linesBefore(m_blocks.size());
        m_knownBlocks = doc->blockCount();
        m_allStale = false;
        m_linesStale = true;
        // A full read: all of the old lines are replaced by all of the new, before being the old
        // total.
        return { 0, before, m_total, m_total, true };
    }
    if (m_dirtyFirst < 0)
        return { 0, 0, 0, m_total, false };
    const auto first = static_cast<std::size_t>(m_dirtyFirst);
    // Subtracting the summed change numbers the last dirty block as m_blocks still has it.
    const auto lastBefore = static_cast<std::size_t>(m_dirtyLast - m_blockDelta);
    Change change;
    change.first = linesBefore(first);
    // The old lines of the dirty blocks, from the prefix sums before the tree is touched.
    change.removed = linesBefore(lastBefore + 1) - change.first;
    std::vector<QStringList> fresh;
    QTextBlock block = doc->findBlockByNumber(m_dirtyFirst);
    // isValid stops the loop if the dirty range runs past the document's end.
    for (int i = m_dirtyFirst; i <= m_dirtyLast && block.isValid(); ++i, block = block.next()) {
        fresh.push_back(TextPane::blockDisplayedLines(block));
        change.added += fresh.back().size();
    }
    // With an unchanged block count the blocks line up one to one, so each block's difference is
    // added to the tree in logarithmic time.
    if (m_blockDelta == 0) {
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            addToTree(first + i, fresh[i].size() - m_blocks[first + i].size());
            m_blocks[first + i] = std::move(fresh[i]);
        }
    } else {
        // A changed number of blocks renumbers the tree: rebuilt from the
        // kept counts, without reading any other block again.
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(first),
            m_blocks.begin() + static_cast<std::ptrdiff_t>(lastBefore + 1));
        m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(first),
            std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        rebuildTree();
    }
    m_dirtyFirst = m_dirtyLast = -1;
    m_blockDelta = 0;
    // If the blocks kept do not match the document's count, the edits were not followed; the
    // recursive call then takes the full-read path and reports all.
    if (m_blocks.size() != static_cast<std::size_t>(doc->blockCount())) {
        // Edits this cache could not follow: read the pane again.
        forgetAll();
        return refresh();
    }
    m_total += change.added - change.removed;
    change.total = m_total;
    m_linesStale = true;
    return change;
}

qsizetype DisplayedLinesCache::count() const
{
    // An empty last line after a final line break is not counted.
    if (m_total > 0 && m_blocks.back().last().isEmpty())
        return m_total - 1;
    return m_total;
}

QString DisplayedLinesCache::line(qsizetype index) const
{
    if (index < 0 || index >= m_total)
        return {};
    const std::size_t block = blockOfLine(index);
    // The line within the block is the index less the lines of all earlier blocks.
    return m_blocks[block][index - linesBefore(block)];
}

const QStringList &DisplayedLinesCache::lines()
{
    // The flat list is built again at most once after each refresh that changed something.
    if (!m_linesStale)
        return m_lines;
    m_lines.clear();
    m_lines.reserve(m_total);
    for (const QStringList &block : m_blocks)
        m_lines.append(block);
    // Drops the empty line after a final line break, as count() does.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    m_linesStale = false;
    return m_lines;
}
