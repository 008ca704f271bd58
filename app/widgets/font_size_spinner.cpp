#include "font_size_spinner.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QWheelEvent>

#include <algorithm>

FontSizeSpinner::FontSizeSpinner(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    // The number is painted here; the inner line edit only carries the text
    // for accessibility tools and never takes the focus.
    lineEdit()->setReadOnly(true);
    lineEdit()->hide();
    setFocusProxy(nullptr);
    setFocusPolicy(Qt::StrongFocus);
    showValueText();
}

void FontSizeSpinner::setValue(int value)
{
    value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    if (value == m_value)
        return;
    m_value = value;
    showValueText();
    update();
    Q_EMIT valueChanged(m_value);
}

void FontSizeSpinner::setMinimum(int minimum)
{
    m_minimum = minimum;
    setValue(m_value);
}

void FontSizeSpinner::setMaximum(int maximum)
{
    m_maximum = maximum;
    setValue(m_value);
}

void FontSizeSpinner::stepBy(int steps)
{
    setValue(int(std::clamp<long long>(static_cast<long long>(m_value) + steps, m_minimum, m_maximum)));
}

QAbstractSpinBox::StepEnabled FontSizeSpinner::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (m_value < m_maximum)
        enabled |= StepUpEnabled;
    if (m_value > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

QSize FontSizeSpinner::sizeHint() const
{
    return { 64, 24 };
}

QRect FontSizeSpinner::minusRect() const
{
    const int side = std::min(height(), width() / 3);
    return { 0, 0, side, height() };
}

QRect FontSizeSpinner::plusRect() const
{
    const int side = std::min(height(), width() / 3);
    return { width() - side, 0, side, height() };
}

void FontSizeSpinner::showValueText()
{
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(QString::number(m_value));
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
        if (!(stepEnabled() & (step > 0 ? StepUpEnabled : StepDownEnabled)))
            option.state &= ~QStyle::State_Enabled;
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    };
    drawButton(minusRect(), QStringLiteral("-"), -1);
    drawButton(plusRect(), QStringLiteral("+"), +1);

    const QRect numberArea(minusRect().right() + 1, 0, plusRect().left() - minusRect().right() - 1, height());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(numberArea, Qt::AlignCenter, QString::number(m_value));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = numberArea.adjusted(1, 2, -1, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void FontSizeSpinner::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        stepBy(1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        stepBy(-1);
        break;
    case Qt::Key_PageUp:
        stepBy(m_pageStep);
        break;
    case Qt::Key_PageDown:
        stepBy(-m_pageStep);
        break;
    default:
        // Tab and the rest belong to the window, not to the inner text.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void FontSizeSpinner::keyReleaseEvent(QKeyEvent *event)
{
    QWidget::keyReleaseEvent(event);
}

void FontSizeSpinner::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (minusRect().contains(event->position().toPoint()))
        m_pressedStep = -1;
    else if (plusRect().contains(event->position().toPoint()))
        m_pressedStep = 1;
    else
        return;
    update();
    stepBy(m_pressedStep);
}

void FontSizeSpinner::mouseReleaseEvent(QMouseEvent *)
{
    m_pressedStep = 0;
    update();
}

void FontSizeSpinner::mouseMoveEvent(QMouseEvent *)
{
}

void FontSizeSpinner::wheelEvent(QWheelEvent *event)
{
    // Fine-grained wheels send parts of a notch; they add up to whole steps.
    constexpr int kNotch = 120;
    m_wheelParts += event->angleDelta().y();
    const int notches = m_wheelParts / kNotch;
    m_wheelParts %= kNotch;
    if (notches != 0)
        stepBy(event->modifiers() & Qt::ControlModifier ? notches * m_pageStep : notches);
    event->accept();
}

void FontSizeSpinner::showEvent(QShowEvent *event)
{
    // The base class would rewrite the inner text from a value it does not hold.
    QWidget::showEvent(event);
}

void FontSizeSpinner::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void FontSizeSpinner::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
