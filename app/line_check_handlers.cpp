// SPDX-License-Identifier: GPL-3.0-or-later
// The line check: typed lines against the book's lines, listed in colour.

#include "exercise_window.h"

#include "check_announcer.h"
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
    const IncrementalLineCheck::Counts counts = m_lineCheck->run(CheckBox1->isChecked());
    m_checkAnnouncer->announce(counts.correct, counts.listed);
}
