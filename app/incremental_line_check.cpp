// SPDX-License-Identifier: GPL-3.0-or-later
#include "incremental_line_check.h"

#include "line_check.h"
#include "text_pane.h"

#include <QScopedValueRollback>
#include <QTextDocument>

#include <algorithm>

namespace {

// Maps each checked line to a coloured line: green (kMatchColour) where the typed line equals the
// reference line, red (kMismatchColour) otherwise. There is one entry per scrambled line.
QList<TextPane::ColouredLine> colouredCheckLines(
    const QStringList &typed, const QStringList &reference, const QStringList &scrambled, bool showReference)
{
    const QList<CheckedLine> checked = checkLines(typed, reference, scrambled, showReference);
    QList<TextPane::ColouredLine> lines;
    lines.reserve(checked.size());
    for (const CheckedLine &line : checked)
        lines.append({ line.text, line.matches ? kMatchColour : kMismatchColour });
    return lines;
}

// Sets the description even when it is unchanged: Qt then still sends the
// description-changed event, and each check is announced.
void showCheckResult(TextPane *check, const QString &summary)
{
    check->showFirstLine();
    check->setAccessibleDescription(summary);
}

} // namespace

// For example, 3 green lines of 5 listed gives "Righe corrette: 3 su 5".
QString checkSummary(qsizetype matching, qsizetype listed)
{
    return QStringLiteral("Righe corrette: %1 su %2").arg(matching).arg(listed);
}

// Counts the lines whose colour is kMatchColour. An empty list gives "Righe corrette: 0 su 0".
QString checkSummary(const QList<TextPane::ColouredLine> &lines)
{
    const auto matching = std::count_if(lines.begin(), lines.end(),
        [](const TextPane::ColouredLine &line) { return line.colour == kMatchColour; });
    return checkSummary(matching, lines.size());
}

// m_check and m_checkPane are both built from the check pane: one holds the pane itself, the other
// the updater that writes it.
IncrementalLineCheck::IncrementalLineCheck(const LineCheckPanes &panes, QObject *parent)
    : QObject(parent)
    , m_check(panes.check)
    , m_reference(panes.reference)
    , m_scrambled(panes.scrambled)
    , m_typed(panes.typed)
    , m_checkPane(panes.check)
{
    m_check->setAccessibleDescription(checkSummary({}));
    // A clearing done outside run() resets the description to the empty summary. While run() is
    // writing the pane, m_checking suppresses this, so a pane that is briefly empty keeps the
    // summary run() sets.
    connect(m_check, &QPlainTextEdit::textChanged, this, [this] {
        const QString empty = checkSummary({});
        if (!m_checking && m_check->document()->isEmpty() && m_check->accessibleDescription() != empty)
            m_check->setAccessibleDescription(empty);
    });
}

IncrementalLineCheck::Counts IncrementalLineCheck::run(bool showReference)
{
    // m_checking is restored when run() returns, also when it throws.
    const QScopedValueRollback checking(m_checking, true);
    // All three read every time, so that each knows its changes since the
    // last check.
    const bool scrambledChanged = m_scrambled.refresh().any();
    const bool referenceChanged = m_reference.refresh().any();
    const DisplayedLinesCache::Change typed = m_typed.refresh();
    // A pane out of step (for example one a handler cleared) cannot be patched line by line, so
    // every line is checked again.
    if (scrambledChanged || referenceChanged || showReference != m_showReference || !m_checkPane.inStep())
        checkAll(showReference);
    else if (typed.any())
        checkTyped(typed);
    // The listed count is the number of scrambled lines at the last checkAll, not the typed count.
    const auto listed = static_cast<qsizetype>(m_matches.size());
    showCheckResult(m_check, checkSummary(m_matchCount, listed));
    return { m_matchCount, listed };
}

void IncrementalLineCheck::checkAll(bool showReference)
{
    const QList<TextPane::ColouredLine> lines
        = colouredCheckLines(m_typed.lines(), m_reference.lines(), m_scrambled.lines(), showReference);
    m_matches.assign(static_cast<std::size_t>(lines.size()), false);
    m_matchCount = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool matches = lines[i].colour == kMatchColour;
        m_matches[static_cast<std::size_t>(i)] = matches;
        m_matchCount += matches ? 1 : 0;
    }
    m_checkPane.update(lines);
    m_showReference = showReference;
}

void IncrementalLineCheck::checkTyped(const DisplayedLinesCache::Change &typed)
{
    const auto listed = static_cast<qsizetype>(m_matches.size());
    // Lines that changed in place are compared again. When their number
    // changed, the typed lines after them moved to other indices, up to the
    // end of the longer typed text; past it both texts read as empty.
    qsizetype end = typed.first + typed.added;
    if (typed.all)
        end = listed;
    else if (typed.removed != typed.added)
        end = std::max(typed.total, typed.total - typed.added + typed.removed);
    QList<CheckPaneUpdater::Recolouring> changes;
    for (qsizetype i = typed.all ? 0 : typed.first; i < std::min(end, listed); ++i) {
        // A line whose colour stays the same is skipped, so it is neither recounted nor
        // recoloured.
        const bool matches = m_typed.line(i) == m_reference.line(i);
        if (m_matches[static_cast<std::size_t>(i)] == matches)
            continue;
        m_matches[static_cast<std::size_t>(i)] = matches;
        m_matchCount += matches ? 1 : -1;
        changes.append({ i, matches ? kMatchColour : kMismatchColour });
    }
    // Only lines whose colour flipped are repainted. An empty list leaves the pane as it was.
    m_checkPane.recolour(changes);
}

// Reads every pane's displayed lines afresh, without the caches, and rewrites the whole check
// pane.
void runFullLineCheck(const LineCheckPanes &panes, bool showReference)
{
    const QStringList scrambled = panes.scrambled->displayedLines();
    const QList<TextPane::ColouredLine> lines = colouredCheckLines(
        panes.typed->displayedLines(), panes.reference->displayedLines(), scrambled, showReference);
    panes.check->setColouredLines(lines);
    showCheckResult(panes.check, checkSummary(lines));
}
