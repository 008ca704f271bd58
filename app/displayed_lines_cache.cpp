#include "displayed_lines_cache.h"

#include "text_pane.h"

#include <QTextBlock>
#include <QTextDocument>

DisplayedLinesCache::DisplayedLinesCache(const TextPane *pane, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
{
    connect(pane->document(), &QTextDocument::contentsChange, this,
        [this](int position, int, int added) { noteChange(position, added); });
}

void DisplayedLinesCache::forgetAll()
{
    m_blocks.clear();
    m_allStale = true;
    m_linesStale = true;
}

void DisplayedLinesCache::noteChange(int position, int added)
{
    m_linesStale = true;
    if (m_allStale)
        return;
    const QTextDocument *doc = m_pane->document();
    const int blockCount = doc->blockCount();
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
    const int lastBefore = lastNow - (blockCount - static_cast<int>(m_blocks.size()));
    if (lastBefore < first - 1 || lastBefore >= static_cast<int>(m_blocks.size())) {
        forgetAll();
        return;
    }
    m_blocks.erase(m_blocks.begin() + first, m_blocks.begin() + lastBefore + 1);
    m_blocks.insert(m_blocks.begin() + first, static_cast<std::size_t>(lastNow - first + 1), BlockLines {});
}

const QStringList &DisplayedLinesCache::lines()
{
    const QTextDocument *doc = m_pane->document();
    if (doc->textWidth() != m_width || doc->defaultFont() != m_font) {
        m_width = doc->textWidth();
        m_font = doc->defaultFont();
        forgetAll();
    }
    if (!m_linesStale && static_cast<int>(m_blocks.size()) == doc->blockCount())
        return m_lines;
    if (m_allStale || static_cast<int>(m_blocks.size()) != doc->blockCount()) {
        m_blocks.assign(static_cast<std::size_t>(doc->blockCount()), BlockLines {});
        m_allStale = false;
    }
    qsizetype total = 0;
    QTextBlock block = doc->begin();
    for (BlockLines &cached : m_blocks) {
        if (!cached.valid) {
            cached.lines = TextPane::blockDisplayedLines(block);
            cached.valid = true;
        }
        total += cached.lines.size();
        block = block.next();
    }
    m_lines.clear();
    m_lines.reserve(total);
    for (const BlockLines &cached : m_blocks)
        m_lines.append(cached.lines);
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    m_linesStale = false;
    return m_lines;
}
