// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "line_scrambler.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace book_tools {

struct ScrambleOptions
{
    std::string bookPath;
    std::uint32_t seed = kDefaultSeed;
    bool force = false; // replace an existing companion file
};

// The "scramble" command: writes the companion file of the book
// (book::CompanionPath) with writeCompanionLines, staged beside it
// (StagedFile) and put in place once it passes.
// Refuses, writing nothing, when the book's name does not end in ".txt",
// when the companion exists and force is off, and when checkBookText finds
// errors in the book (all its findings are printed). Before the companion is
// written, the pair is checked once more, so what is written passes
// "check". Findings and failures go to err, the success line to out.
// Returns 0 when the companion was written, 1 otherwise.
int runScramble(const ScrambleOptions &options, std::ostream &out, std::ostream &err);

} // namespace book_tools
