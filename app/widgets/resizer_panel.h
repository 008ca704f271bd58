#pragma once

#include "design_layout.h"

#include <QWidget>

// A panel that keeps the design proportions of everything inside it. Each
// time its size changes, every listed control, at every depth, takes its
// design rectangle scaled to its parent's new client size, and its design
// font size scaled to its own new size (the font style is left alone). The
// proportions come from the design layout only, so a font or size changed at
// run time gives way to the design value at the next size change.
class ResizerPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ResizerPanel(QWidget *parent = nullptr);

    // Takes the layout and the design size of its first row.
    void setDesignLayout(const DesignLayout &layout);
    const DesignLayout &designLayout() const { return m_design; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rearrange();

    DesignLayout m_design;
    bool m_rearranging = false;
};
