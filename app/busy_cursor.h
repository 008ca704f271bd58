// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// Shows the busy cursor from show() until the guard goes out of scope, when
// the text about to be displayed is large enough that laying it out takes
// more than a moment.
class BusyCursor
{
public:
    BusyCursor() = default;
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // Characters from which a pane's text takes a noticeable time to show.
    static constexpr qsizetype kLargeText = 256 * 1024;

    void showFor(const QStringList &lines);
    void showFor(qsizetype characters);

private:
    bool m_shown = false;
};
