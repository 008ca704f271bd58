// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostic.h"
#include "line_layout.h"
#include "text_file.h"

namespace book_tools {

// The checks of a companion file against its book: every section the book
// has from 1 to its count line present and terminated in the companion; no
// fewer content lines than the book's section (an error: lines are missing)
// and no more (a warning: the extra lines have no reference line); each line holding
// the same words as the book's line, repeats counted, and not in the same
// order when it has two or more different words; the encoding. With an
// invalid count line only the encoding is checked. Sorted by line. Walks
// both files side by side, never holding either whole; throws
// book::BookError when one can't be read.
Diagnostics checkCompanionText(const TextFile &book, const TextFile &companion);
// The same with both layouts read already.
Diagnostics checkCompanionText(const TextFile &book, const LineLayout &bookLayout, const TextFile &companion,
    const LineLayout &companionLayout);

} // namespace book_tools
