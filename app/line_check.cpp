// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_check.h"

namespace {

// An index at or past the end reads as the empty text.
QString lineAt(const QStringList &lines, qsizetype index)
{
    return index < lines.size() ? lines[index] : QString();
}

} // namespace

QList<CheckedLine> checkLines(
    const QStringList &typed, const QStringList &reference, const QStringList &scrambled, bool showReference)
{
    QList<CheckedLine> result;
    result.reserve(scrambled.size());
    // Looping over the scrambled lines makes the result exactly as long as the scrambled text.
    for (qsizetype i = 0; i < scrambled.size(); ++i) {
        const QString referenceLine = lineAt(reference, i);
        // The comparison always uses the reference line, whichever text is listed.
        result.append({ showReference ? referenceLine : scrambled[i], lineAt(typed, i) == referenceLine });
    }
    return result;
}
