// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text_pane.h"

#include <QList>
#include <QObject>

// Brings the check pane to a list of coloured lines. It remembers what it
// wrote last and rewrites only the lines whose text or colour differ; when
// the number of lines changed, when most lines differ, or when anything else
// changed the pane (a handler clearing it), it rebuilds the pane in one
// piece. Either way the pane ends up as TextPane::setColouredLines leaves it.
class CheckPaneUpdater : public QObject
{
public:
    struct Recolouring
    {
        qsizetype line;
        QColor colour;
    };

    explicit CheckPaneUpdater(TextPane *pane, QObject *parent = nullptr);

    void update(const QList<TextPane::ColouredLine> &lines);

    // True while the pane shows what the last update or recolour wrote.
    bool inStep() const { return m_inStep; }

    // Gives lines of the pane, in ascending order, a new colour, their text
    // kept. Costs the number of lines given, whatever the pane's size: the
    // pane lays out again only the lines recoloured.
    // Only while inStep().
    void recolour(const QList<Recolouring> &changes);

private:
    void rebuild(const QList<TextPane::ColouredLine> &lines);
    void rewrite(const QList<TextPane::ColouredLine> &lines, qsizetype first, qsizetype last);

    TextPane *m_pane;
    QList<TextPane::ColouredLine> m_shown;
    bool m_inStep = false;
    bool m_writing = false;
};
