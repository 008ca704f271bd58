#include "incremental_line_check.h"

#include "line_check.h"
#include "text_pane.h"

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

} // namespace

IncrementalLineCheck::IncrementalLineCheck(const LineCheckPanes &panes, QObject *parent)
    : QObject(parent)
    , m_check(panes.check)
    , m_reference(panes.reference)
    , m_scrambled(panes.scrambled)
    , m_typed(panes.typed)
    , m_checkPane(panes.check)
{
}

void IncrementalLineCheck::run(bool showReference)
{
    const QStringList &scrambled = m_scrambled.lines();
    const QStringList &reference = m_reference.lines();
    m_checkPane.update(colouredCheckLines(m_typed.lines(), reference, scrambled, showReference));
    m_check->showFirstLine();
}

void runFullLineCheck(const LineCheckPanes &panes, bool showReference)
{
    const QStringList scrambled = panes.scrambled->displayedLines();
    panes.check->setColouredLines(colouredCheckLines(
        panes.typed->displayedLines(), panes.reference->displayedLines(), scrambled, showReference));
    panes.check->showFirstLine();
}
