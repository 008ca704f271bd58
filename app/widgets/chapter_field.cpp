// SPDX-License-Identifier: GPL-3.0-or-later
#include "chapter_field.h"

#include "text_rules.h"
#include "windows1252.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <QLocale>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>

ChapterField::ChapterField(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    // The base class keeps a value of its own that would fight the text.
    setKeyboardTracking(false);
    // A spin box takes the focus from the wheel by default.
    setFocusPolicy(Qt::StrongFocus);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Q_EMIT textChanged(); });
    connect(lineEdit(), &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
}

QString ChapterField::text() const
{
    return lineEdit()->text();
}

void ChapterField::setText(const QString &text)
{
    if (text == lineEdit()->text())
        return;
    {
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(text);
    }
    Q_EMIT textChanged();
}

int ChapterField::value() const
{
    return book::parseInteger(windows1252::encode(text())).value_or(m_minimum);
}

void ChapterField::setValue(int value)
{
    // A maximum below the minimum (a book whose count line is below 1) leaves
    // no range: the minimum is taken, so that no later book starts from a
    // chapter number below 1.
    if (m_maximum < m_minimum)
        value = m_minimum;
    else if (m_minimum != m_maximum)
        value = std::clamp(value, m_minimum, m_maximum);
    setText(QString::number(value));
}

void ChapterField::stepBy(int steps)
{
    const long long target = static_cast<long long>(value()) + steps;
    setValue(int(std::clamp<long long>(target, INT_MIN, INT_MAX)));
}

QAbstractSpinBox::StepEnabled ChapterField::stepEnabled() const
{
    // Both ways always: at the ends setValue() clamps and nothing changes.
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State ChapterField::validate(QString &input, int &) const
{
    const QString decimalSeparator = QLocale().decimalPoint();
    for (const QChar c : std::as_const(input)) {
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('+') && c != QLatin1Char('-')
            && !decimalSeparator.contains(c))
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

void ChapterField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void ChapterField::wheelEvent(QWheelEvent *event)
{
    // A wheel turn while the learner only passes over the field must not
    // change the chapter, which would empty the typing pane.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QAbstractSpinBox::wheelEvent(event);
}

void ChapterField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}
