// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSpinBox>

// The chapter number field: an editable number with up and down arrows.
// Its text is the truth: value() is the text as an integer, or the minimum
// when the text is not one. The arrows and the Up and Down keys step by 1.
// setValue() clamps to minimum .. maximum, except
// when the two are equal; with the maximum below the minimum it sets the
// minimum. textChanged fires on every real change of the
// text, typed or set, also while the field is disabled, at once, inside the
// call that changed it. Only digits, "+", "-" and the decimal separator get
// in, typed, pasted or dropped alike; any other character is refused with a
// beep. The mouse wheel steps the number only while the field has the
// keyboard focus, and never gives it the focus.
class ChapterField : public QAbstractSpinBox
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue USER true)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)

public:
    explicit ChapterField(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    int value() const;
    void setValue(int value);
    int minimum() const { return m_minimum; }
    void setMinimum(int minimum) { m_minimum = minimum; }
    int maximum() const { return m_maximum; }
    // Stored as given: the current text is not clamped again.
    void setMaximum(int maximum) { m_maximum = maximum; }

    void stepBy(int steps) override;
    // Acceptable when every character is a digit, "+", "-" or the decimal
    // separator, Invalid otherwise.
    QValidator::State validate(QString &input, int &pos) const override;

Q_SIGNALS:
    void textChanged();

protected:
    StepEnabled stepEnabled() const override;
    // Qt pages by ten steps; the chapter number has no page step.
    void keyPressEvent(QKeyEvent *event) override;
    // No setting keeps the wheel from a spin box without the focus.
    void wheelEvent(QWheelEvent *event) override;
    // Qt would replace the text with the value it keeps itself.
    void showEvent(QShowEvent *event) override;

private:
    int m_minimum = 1;
    int m_maximum = 100;
};
