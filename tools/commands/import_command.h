#pragma once

#include "line_scrambler.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace book_tools {

struct ImportOptions
{
    std::string sourcePath; // plain UTF-8 text, or an EPUB when the name ends in ".epub"
    std::string bookPath;
    std::uint32_t seed = kDefaultSeed;
    bool force = false; // replace an existing book or companion file
};

// The "import" command: reads the source (readPlainTextSource or
// readEpubSource), checks it (checkSourceBook), writes the book file
// (bookFileLines) and its companion (buildCompanionLines with the seed, as
// "scramble" does), each whole or not at all, then checks the pair as
// "check" does and prints its findings and summary to out.
// Writes nothing, and prints every finding to err, when the book's name does
// not end in ".txt", when either file exists and force is off, or when the
// source has errors. Returns 0 when the pair was written and passes the
// check, 1 otherwise.
int runImport(const ImportOptions &options, std::ostream &out, std::ostream &err);

} // namespace book_tools
