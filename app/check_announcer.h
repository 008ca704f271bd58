// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <optional>
#include <utility>

class QWidget;

// Tells a screen reader the line check's result while the learner types.
// Screen readers speak a changed description only for the control that has
// the focus, and while the learner types that is the typing pane, not the
// check pane; so "Righe corrette: C su N" becomes the typing pane's
// accessible description. It changes only when C or N differ from the last
// announced pair: a key that leaves the result as it was says nothing.
// Until the first announcement the typing pane keeps the description it
// had.
class CheckAnnouncer : public QObject
{
public:
    explicit CheckAnnouncer(QWidget *typingPane);

    // C correct lines of the N listed.
    void announce(qsizetype correct, qsizetype listed);

private:
    QWidget *m_typingPane;
    std::optional<std::pair<qsizetype, qsizetype>> m_announced;
};
