// The line check: typed lines against the book's lines, listed in colour.

#include "exercise_window.h"

#include "incremental_line_check.h"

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
    m_lineCheck->run(CheckBox1->isChecked());
}
