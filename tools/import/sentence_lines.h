// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lines a learner can type: a paragraph cut into its sentences, and a
// warning for the lines too long to put back in order.

#include "diagnostic.h"
#include "source_book.h"

#include <string>
#include <vector>

namespace book_tools {

// The sentences of a text, by ICU's sentence boundaries
// (QTextBoundaryFinder), blanks at either end dropped; an Italian
// abbreviation ("ecc.", "pag.", "sig.", "dott.", "prof.", "es.", ...) or an
// initial ("A. Manzoni") ends none.
std::vector<std::u32string> sentencesOf(const std::u32string &text);

// Each line of every chapter becomes one line per sentence, each keeping
// the place (path, line, columns) of its text in the source.
void splitIntoSentences(SourceBook &book);

// The same for one line: its sentences added to lines.
void splitIntoSentences(SourceText line, std::vector<SourceText> &lines);

// A warning, placed in the source, for each chapter line over 300
// characters; with sentencesSuggested, it suggests --lines sentences.
Diagnostics longLineWarnings(const SourceBook &book, bool sentencesSuggested);

// The same for one line, its warning added to found.
void addLongLineWarning(const SourceText &line, bool sentencesSuggested, Diagnostics &found);

} // namespace book_tools
