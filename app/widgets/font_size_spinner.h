// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>

// A number between a minus button (left) and a plus button (right), not
// editable, within 8 .. 64. Qt's spin box does the rest: the buttons, Up,
// Down and the mouse wheel step by 1, Page Up, Page Down and the wheel with
// Ctrl by ten steps, the value is clamped, and valueChanged fires only on a
// real change.
class FontSizeSpinner : public QSpinBox
{
    Q_OBJECT
    Q_PROPERTY(int pageStep READ pageStep)

public:
    explicit FontSizeSpinner(QWidget *parent = nullptr);

    // Qt's spin box pages by ten single steps.
    int pageStep() const { return 10 * singleStep(); }

protected:
    // Qt places both buttons at the right, one above the other.
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Qt moves the text cursor with Left and Right; here they step.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect minusRect() const;
    QRect plusRect() const;

    int m_pressedStep = 0;
};
