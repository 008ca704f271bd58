// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// The window's design layout, read from the layout table, and the
// proportional placement computed from it. Pure geometry: no widgets here,
// so the arithmetic is tested on its own.

struct DesignItem
{
    QString name;
    QString parent;
    QRect rect; // relative to the parent's client area
    int pointSize = 0; // 0: no font to scale
    bool bold = false;
    QColor colour; // invalid: the system's
    int itemHeight = 0; // 0: not a list
};

struct Placement
{
    QString name;
    QRect rect;
    int pointSize = 0;
    int itemHeight = 0;
};

class DesignLayout
{
public:
    // Parses the tab-separated table (name, parent, left, top, width, height,
    // points, "bold" or "regular", colour as #rrggbb or "-", item height;
    // "#" starts a comment line). The first row is the
    // panel that holds the rest; every other row's parent comes before it.
    // Throws std::runtime_error naming the faulty line.
    static DesignLayout parse(const QString &table);

    // parse() of a file or Qt resource; throws std::runtime_error when it
    // cannot be read.
    static DesignLayout fromFile(const QString &path);

    const QList<DesignItem> &items() const { return m_items; }
    const DesignItem *find(const QString &name) const;

    // Where every control but the panel goes when the panel's client area
    // has the given size: each rectangle in proportion to its parent's new
    // client size, parents before children, each coordinate rounded to whole
    // pixels; fonts and item heights scaled as scaledPointSize() and
    // scaledItemHeight() say.
    QList<Placement> placementsFor(QSize panelSize) const;

private:
    QList<DesignItem> m_items;
};

// The design point size scaled by the smaller of the control's width and
// height ratios, cut to whole points, never below 1.
int scaledPointSize(int designPoints, QSize designSize, QSize newSize);

// The design item height scaled by the control's height ratio, rounded,
// never below 1.
int scaledItemHeight(int designHeight, QSize designSize, QSize newSize);

// The font every control is designed in, at the given size.
QFont designFont(int points, bool bold);
