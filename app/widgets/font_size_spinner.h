#pragma once

#include <QAbstractSpinBox>

// A number between a minus button (left) and a plus button (right), not
// editable. The buttons, the arrow keys and the mouse wheel change it by 1,
// Page Up and Page Down (and the wheel with Ctrl) by the page step; the value
// stays within minimum .. maximum. valueChanged fires only on a real change.
class FontSizeSpinner : public QAbstractSpinBox
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged USER true)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)

public:
    explicit FontSizeSpinner(QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    int minimum() const { return m_minimum; }
    void setMinimum(int minimum);
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum);
    int pageStep() const { return m_pageStep; }
    void setPageStep(int step) { m_pageStep = step; }

    void stepBy(int steps) override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int value);

protected:
    StepEnabled stepEnabled() const override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRect minusRect() const;
    QRect plusRect() const;
    void showValueText();

    int m_value = 8;
    int m_minimum = 8;
    int m_maximum = 64;
    int m_pageStep = 10;
    int m_pressedStep = 0;
    int m_wheelParts = 0;
};
