// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

inline const QColor kMatchColour(0, 128, 0);
inline const QColor kMismatchColour(255, 0, 0);

struct CheckedLine
{
    QString text; // the line to list
    bool matches; // typed line equals reference line
};

// One entry per scrambled line: typed line i compared exactly with reference
// line i (a missing line reads as the empty text); the entry lists reference
// line i when showReference is set, scrambled line i otherwise. Typed and
// reference lines beyond the scrambled ones are not looked at.
QList<CheckedLine> checkLines(
    const QStringList &typed, const QStringList &reference, const QStringList &scrambled, bool showReference);
