// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <optional>
#include <utility>

class QWidget;

// Tells a screen reader the line check's result while the learner types.
// The check pane's description changes after every check, but screen
// readers speak a changed description (if at all) only for the control that
// has the focus, which while typing is the typing pane; and Qt's AT-SPI
// bridge of Qt 6.4 sends the object instead of the new text with the change,
// so that Orca speaks nothing. The announcer is a notification instead, a
// part of the typing pane for assistive technology only (nothing is drawn):
// it says "Righe corrette: C su N" and is shown again each time C or N
// differ from the last announced pair, which Orca speaks wherever the focus
// is. A key that leaves the result as it was says nothing.
class CheckAnnouncer : public QObject
{
    Q_OBJECT

public:
    explicit CheckAnnouncer(QWidget *typingPane);

    // C correct lines of the N listed.
    void announce(qsizetype correct, qsizetype listed);

    // The last announcement; empty before the first.
    QString message() const { return m_message; }
    QWidget *typingPane() const { return m_typingPane; }

private:
    QWidget *m_typingPane;
    QString m_message;
    std::optional<std::pair<qsizetype, qsizetype>> m_announced;
};
