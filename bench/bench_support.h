// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the benchmarks: medians, one row of the benchmark table, and
// generated chapters.

#include <QByteArray>
#include <QByteArrayList>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

template <class Work> double timeMs(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// One table row: the figure, its floor, the ratio and the target ratio.
inline void printRow(
    const QString &figure, double value, double floor, const char *unit, const QString &target)
{
    std::printf("| %-64s | %10.2f %-2s | %10.2f %-2s | %6.2f× | %-7s |\n", qPrintable(figure), value, unit,
        floor, unit, floor > 0 ? value / floor : 0.0, qPrintable(target));
    std::fflush(stdout);
}

// Line i of a generated chapter: about 60 characters, accents included.
inline QByteArray chapterLine(int i, int extraWords = 0)
{
    QByteArray line = "riga " + QByteArray::number(i) + " il vecchio libro parla di una citt\xe0 sul mare";
    for (int w = 0; w < extraWords; ++w)
        line += " e la strada scende";
    return line;
}

inline QByteArray scrambledLine(const QByteArray &line)
{
    QByteArrayList words = line.split(' ');
    std::reverse(words.begin(), words.end());
    return words.join(' ');
}

} // namespace bench
