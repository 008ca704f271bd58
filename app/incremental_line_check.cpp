#include "incremental_line_check.h"

#include "line_check.h"
#include "text_pane.h"

#include <QScopedValueRollback>
#include <QTextDocument>

#include <algorithm>

namespace {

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
void showCheckResult(TextPane *check, const QList<TextPane::ColouredLine> &lines)
{
    check->showFirstLine();
    check->setAccessibleDescription(checkSummary(lines));
}

} // namespace

QString checkSummary(const QList<TextPane::ColouredLine> &lines)
{
    const auto matching = std::count_if(lines.begin(), lines.end(),
        [](const TextPane::ColouredLine &line) { return line.colour == kMatchColour; });
    return QStringLiteral("Righe corrette: %1 su %2").arg(matching).arg(lines.size());
}

IncrementalLineCheck::IncrementalLineCheck(const LineCheckPanes &panes, QObject *parent)
    : QObject(parent)
    , m_check(panes.check)
    , m_reference(panes.reference)
    , m_scrambled(panes.scrambled)
    , m_typed(panes.typed)
    , m_checkPane(panes.check)
{
    m_check->setAccessibleDescription(checkSummary({}));
    connect(m_check, &QTextEdit::textChanged, this, [this] {
        const QString empty = checkSummary({});
        if (!m_checking && m_check->document()->isEmpty() && m_check->accessibleDescription() != empty)
            m_check->setAccessibleDescription(empty);
    });
}

IncrementalLineCheck::Counts IncrementalLineCheck::run(bool showReference)
{
    const QScopedValueRollback checking(m_checking, true);
    const QStringList &scrambled = m_scrambled.lines();
    const QStringList &reference = m_reference.lines();
    const QList<TextPane::ColouredLine> lines
        = colouredCheckLines(m_typed.lines(), reference, scrambled, showReference);
    m_checkPane.update(lines);
    showCheckResult(m_check, lines);
    const auto correct = std::count_if(lines.begin(), lines.end(),
        [](const TextPane::ColouredLine &line) { return line.colour == kMatchColour; });
    return { correct, lines.size() };
}

void runFullLineCheck(const LineCheckPanes &panes, bool showReference)
{
    const QStringList scrambled = panes.scrambled->displayedLines();
    const QList<TextPane::ColouredLine> lines = colouredCheckLines(
        panes.typed->displayedLines(), panes.reference->displayedLines(), scrambled, showReference);
    panes.check->setColouredLines(lines);
    showCheckResult(panes.check, lines);
}
