// SPDX-License-Identifier: GPL-3.0-or-later
#include "resizer_panel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QResizeEvent>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error("Layout table: " + what.toStdString());
}

// The colour goes where the control's kind paints its background.
void setBackground(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    if (qobject_cast<QAbstractItemView *>(control)) {
        palette.setColor(QPalette::Base, colour);
    } else if (qobject_cast<QComboBox *>(control)) {
        palette.setColor(QPalette::Base, colour);
        palette.setColor(QPalette::Button, colour);
    } else if (qobject_cast<QAbstractButton *>(control)) {
        palette.setColor(QPalette::Button, colour);
    } else {
        palette.setColor(QPalette::Window, colour);
        control->setAutoFillBackground(true);
    }
    control->setPalette(palette);
}

} // namespace

ResizerPanel::ResizerPanel(QWidget *parent)
    : QWidget(parent)
{
}

void ResizerPanel::setDesign(const DesignLayout &layout, const QList<QWidget *> &controls)
{
    QHash<QString, QWidget *> byName;
    for (QWidget *control : controls)
        byName.insert(control->objectName(), control);

    QList<Designed> designed;
    for (const DesignItem &item : layout.items()) {
        QWidget *control = byName.take(item.name);
        if (!control)
            fail(QStringLiteral("no control named %1").arg(item.name));
        const bool isPanel = designed.isEmpty();
        if (isPanel ? control != this
                    : (!control->parentWidget() || control->parentWidget()->objectName() != item.parent))
            fail(QStringLiteral("%1 does not lie in %2").arg(item.name, item.parent));
        const bool isList = control->metaObject()->indexOfProperty("itemHeight") >= 0;
        if (item.itemHeight > 0 && !isList)
            fail(QStringLiteral("%1 has an item height but is not a list").arg(item.name));
        designed.append({ control, item.itemHeight > 0 });
        if (item.pointSize > 0)
            control->setFont(designFont(item.pointSize, item.bold));
        if (item.colour.isValid())
            setBackground(control, item.colour);
    }
    if (!byName.isEmpty())
        fail(QStringLiteral("no row for the control %1").arg(byName.begin().key()));

    m_design = layout;
    m_controls = designed;
    // The panel starts at its design size, so the controls start at theirs.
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
    if (m_controls.isEmpty() || m_rearranging)
        return;
    m_rearranging = true;
    // Hidden while the controls move, so that no half-placed state is
    // painted; the control that had the keyboard focus loses it, and no
    // control has it until the learner clicks one or a handler sets it.
    const bool wasShown = !isHidden();
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    hide();
    const QList<Placement> placements = m_design.placementsFor(size());
    // Placements leave out the panel, the first row.
    for (qsizetype i = 0; i < placements.size(); ++i) {
        const Placement &placement = placements[i];
        const Designed &control = m_controls[i + 1];
        control.widget->setGeometry(placement.rect);
        if (placement.pointSize > 0) {
            QFont font = control.widget->font();
            font.setPointSize(placement.pointSize);
            control.widget->setFont(font);
        }
        if (control.hasItemHeight)
            control.widget->setProperty("itemHeight", placement.itemHeight);
    }
    if (wasShown)
        show();
    m_rearranging = false;
}
