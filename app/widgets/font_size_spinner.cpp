// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_size_spinner.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

FontSizeSpinner::FontSizeSpinner(QWidget *parent)
    : QSpinBox(parent)
{
    setRange(8, 64);
    // Qt's own buttons are turned off because paintEvent draws a minus at the left and a plus at
    // the right in their place.
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The number is painted here; the inner line edit only carries the text
    // for accessibility tools and never takes the focus.
    lineEdit()->setReadOnly(true);
    lineEdit()->hide();
    // With the line edit hidden and no focus proxy, the spin box itself takes the focus and gets
    // the keys that keyPressEvent handles.
    setFocusProxy(nullptr);
    setFocusPolicy(Qt::StrongFocus);
}

QRect FontSizeSpinner::minusRect() const
{
    // Each button is square unless the widget is narrower than three heights: 120×30 gives
    // 30-pixel buttons, 60×30 gives 20.
    const int side = std::min(height(), width() / 3);
    return { 0, 0, side, height() };
}

QRect FontSizeSpinner::plusRect() const
{
    const int side = std::min(height(), width() / 3);
    return { width() - side, 0, side, height() };
}

void FontSizeSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());

    const auto drawButton = [&](const QRect &area, const QString &symbol, int step) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = area;
        option.text = symbol;
        option.state &= ~QStyle::State_HasFocus;
        option.state |= m_pressedStep == step ? QStyle::State_Sunken : QStyle::State_Raised;
        // At the range's ends, as stepEnabled reports them, the button that cannot step is drawn
        // disabled.
        if (!(stepEnabled() & (step > 0 ? StepUpEnabled : StepDownEnabled)))
            option.state &= ~QStyle::State_Enabled;
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    };
    drawButton(minusRect(), QStringLiteral("-"), -1);
    drawButton(plusRect(), QStringLiteral("+"), +1);

    // The middle between the buttons: at 120 wide with 30-pixel buttons, x 30 and width 60.
    const QRect numberArea(minusRect().right() + 1, 0, plusRect().left() - minusRect().right() - 1, height());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(numberArea, Qt::AlignCenter, QString::number(value()));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = numberArea.adjusted(1, 2, -1, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void FontSizeSpinner::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QSpinBox::mousePressEvent(event);
    // A press on the number between the buttons neither steps nor repaints.
    if (minusRect().contains(event->position().toPoint()))
        m_pressedStep = -1;
    else if (plusRect().contains(event->position().toPoint()))
        m_pressedStep = 1;
    else
        return;
    update();
    // The button stays sunken until the release clears m_pressedStep.
    stepBy(m_pressedStep);
}

void FontSizeSpinner::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared on any release, whichever button, so no button stays drawn sunken.
    m_pressedStep = 0;
    update();
    QSpinBox::mouseReleaseEvent(event);
}

void FontSizeSpinner::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) {
        // Accepted and not passed on, so the base class does not handle the key too.
        stepBy(event->key() == Qt::Key_Right ? 1 : -1);
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}
