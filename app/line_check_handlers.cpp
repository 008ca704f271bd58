// The line check: typed lines against the book's lines, listed in colour.

#include "exercise_window.h"

#include "line_check.h"
#include "text_pane.h"

#include <QCheckBox>

void TForm1::Memo3KeyUp()
{
    runLineCheck();
}

void TForm1::CheckBox1Click()
{
    runLineCheck();
}

void TForm1::runLineCheck()
{
    const QStringList scrambled = Italiano->displayedLines();
    const QList<CheckedLine> checked
        = checkLines(Memo3->displayedLines(), Memo2->displayedLines(), scrambled, CheckBox1->isChecked());
    QList<TextPane::ColouredLine> lines;
    lines.reserve(checked.size());
    for (const CheckedLine &line : checked)
        lines.append({ line.text, line.matches ? kMatchColour : kMismatchColour });
    RichEdit1->setColouredLines(lines);
    RichEdit1->showFirstLine();
}
