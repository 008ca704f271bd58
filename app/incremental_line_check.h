// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check_pane_updater.h"
#include "displayed_lines_cache.h"

#include <QObject>

#include <vector>

class TextPane;

// The four panes the line check reads and writes.
struct LineCheckPanes
{
    TextPane *reference; // Memo2
    TextPane *scrambled; // Italiano
    TextPane *typed; // Memo3
    TextPane *check; // RichEdit1
};

// The line check run after every key release, at the cost of the edit:
// each pane's displayed lines are kept between checks and re-read only
// where its text, width or font changed. After an edit of the typed text
// alone, only the check lines at the typed lines that changed (or moved) are
// compared again, and only those whose colour changed are recoloured; any
// other change (the scrambled or reference text, the check box, a handler
// clearing the check pane) checks every line. The check pane ends exactly as
// runFullLineCheck leaves it, scrolled to its first line, with the
// checkSummary as its accessible description, so that a screen reader can
// tell how the learner is doing without the colours; each check sends a
// description-changed event. When anything else empties the check pane (a
// handler clearing it), the description goes back to "Righe corrette: 0 su 0".
class IncrementalLineCheck : public QObject
{
public:
    IncrementalLineCheck(const LineCheckPanes &panes, QObject *parent = nullptr);

    struct Counts
    {
        qsizetype correct; // green lines
        qsizetype listed;
    };
    Counts run(bool showReference);

private:
    void checkAll(bool showReference);
    void checkTyped(const DisplayedLinesCache::Change &typed);

    TextPane *m_check;
    bool m_checking = false;
    DisplayedLinesCache m_reference;
    DisplayedLinesCache m_scrambled;
    DisplayedLinesCache m_typed;
    CheckPaneUpdater m_checkPane;
    // What the check pane shows: one entry per check line, true for green.
    std::vector<bool> m_matches;
    qsizetype m_matchCount = 0;
    bool m_showReference = false;
};

// "Righe corrette: C su N": C green lines of the N listed.
QString checkSummary(const QList<TextPane::ColouredLine> &lines);
QString checkSummary(qsizetype matching, qsizetype listed);

// The same check from scratch: every pane read again, the check pane built
// in one piece, then scrolled to its first line.
void runFullLineCheck(const LineCheckPanes &panes, bool showReference);
