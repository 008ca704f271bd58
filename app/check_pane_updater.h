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
    explicit CheckPaneUpdater(TextPane *pane, QObject *parent = nullptr);

    void update(const QList<TextPane::ColouredLine> &lines);

private:
    void rebuild(const QList<TextPane::ColouredLine> &lines);
    void rewrite(const QList<TextPane::ColouredLine> &lines, qsizetype first, qsizetype last);

    TextPane *m_pane;
    QList<TextPane::ColouredLine> m_shown;
    bool m_inStep = false;
    bool m_writing = false;
};
