#pragma once

#include <QObject>
#include <QFont>
#include <QStringList>

#include <vector>

class TextPane;

// Keeps a text pane's displayed lines between reads. An edit marks only the
// blocks it touched, and the next read lays out and reads those blocks
// again; a change of the pane's wrap width or font marks every block. lines()
// always equals the pane's displayedLines().
class DisplayedLinesCache : public QObject
{
public:
    explicit DisplayedLinesCache(const TextPane *pane, QObject *parent = nullptr);

    const QStringList &lines();

private:
    struct BlockLines
    {
        QStringList lines;
        bool valid = false;
    };

    void noteChange(int position, int added);
    void forgetAll();

    const TextPane *m_pane;
    std::vector<BlockLines> m_blocks;
    bool m_allStale = true;
    bool m_linesStale = true;
    qreal m_width = -1;
    QFont m_font;
    QStringList m_lines;
};
