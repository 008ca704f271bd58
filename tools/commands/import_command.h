// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "line_scrambler.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace book_tools {

struct ImportOptions
{
    std::string sourcePath; // any format sourceFormat tells
    std::string bookPath;
    std::uint32_t seed = kDefaultSeed;
    bool force = false; // replace an existing book or companion file; write a book missing words
    int level = 0; // chapters: 0 every leaf entry of the contents, N entries of depth N or less
    bool keepNotes = false; // notes as a last chapter instead of left out
    bool replace = false; // characters with no Windows-1252 form written as close ones
    bool list = false; // print the chapters, write nothing
    bool sentences = false; // a line per sentence instead of per paragraph
    std::optional<std::string> title; // instead of the source's
    std::optional<std::string> author; // instead of the source's front lines
};

// The "import" command: reads the source (the reader sourceFormat
// chooses), puts in the title and author given, with sentences cuts its
// lines into sentences (splitIntoSentences) and warns of long lines
// (longLineWarnings), repairs chapter
// names and, with replace, characters (repairChapterNames,
// repairCharacters), checks it (checkSourceBook, missingWordsError unless
// force), and with list prints its chapters (chapterListing) and writes
// nothing; else writes the book file
// (bookFileLines) and its companion (buildCompanionLines with the seed, as
// "scramble" does), each whole or not at all, then checks the pair as
// "check" does and prints the book's summary (bookSummary), the check's
// findings and its summary to out.
// Writes nothing, and prints every finding to err, when the book's name does
// not end in ".txt", when either file exists and force is off, or when the
// source has errors. Returns 0 when the pair was written and passes the
// check, 1 otherwise.
int runImport(const ImportOptions &options, std::ostream &out, std::ostream &err);

} // namespace book_tools
