// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plain_text_source.h"

namespace fuzz_import {

// The promise "import" makes: a source read without errors (those of
// checkSourceBook included) becomes a book pair in memory that the check
// finds no error in and that loads, section by section, as the check saw
// it. Aborts when it does not.
void checkImported(const book_tools::SourceReading &reading, std::uint32_t seed);

} // namespace fuzz_import
