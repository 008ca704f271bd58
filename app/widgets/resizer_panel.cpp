#include "resizer_panel.h"

#include <QApplication>
#include <QResizeEvent>

ResizerPanel::ResizerPanel(QWidget *parent)
    : QWidget(parent)
{
}

void ResizerPanel::setDesignLayout(const DesignLayout &layout)
{
    m_design = layout;
    // The panel starts at its design size, so the controls start at theirs.
    if (!m_design.items().isEmpty())
        setGeometry(m_design.items().first().rect);
    rearrange();
}

void ResizerPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rearrange();
}

void ResizerPanel::rearrange()
{
    // Showing the panel again delivers its pending resize event once more.
    if (m_design.items().isEmpty() || m_rearranging)
        return;
    m_rearranging = true;
    // Hidden while the controls move, so that no half-placed state is
    // painted; the control that had the keyboard focus loses it, and no
    // control has it until the learner clicks one or a handler sets it.
    const bool wasShown = !isHidden();
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    hide();
    for (const Placement &placement : m_design.placementsFor(size())) {
        auto *control = findChild<QWidget *>(placement.name);
        if (!control)
            continue;
        control->setGeometry(placement.rect);
        if (placement.pointSize > 0) {
            QFont font = control->font();
            font.setPointSize(placement.pointSize);
            control->setFont(font);
        }
        if (placement.itemHeight > 0)
            control->setProperty("itemHeight", placement.itemHeight);
    }
    if (wasShown)
        show();
    m_rearranging = false;
}
