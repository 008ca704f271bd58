// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "design_layout.h"

#include <QList>
#include <QWidget>

// A panel that keeps the design proportions of everything inside it. Each
// time its size changes, every designed control, at every depth, takes its
// design rectangle scaled to its parent's new client size, and its design
// font size scaled to its own new size (the font style is left alone). The
// proportions come from the design layout only, so a font or size changed at
// run time gives way to the design value at the next size change.
class ResizerPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ResizerPanel(QWidget *parent = nullptr);

    // Takes the design and the controls it describes, the panel itself
    // included, each matched to its row by objectName once, here. Gives
    // every control its design font, bold and background colour, the panel
    // its design rectangle, and places the rest.
    // Throws std::runtime_error naming the first row without a control, the
    // first control without a row, a control whose parent is not the one in
    // its row, or a row with an item height for a control that is not a list.
    void setDesign(const DesignLayout &layout, const QList<QWidget *> &controls);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Designed
    {
        QWidget *widget;
        bool hasItemHeight; // the row sets the control's itemHeight property
    };

    void rearrange();

    DesignLayout m_design;
    QList<Designed> m_controls; // in the order of the layout's rows
    bool m_rearranging = false;
};
