// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The import of a plain text made in one pass over the file, a line at a
// time, with the book file written as the lines come: memory grows with
// the book written, not with the text read nor with its lines' places.

#include "diagnostic.h"
#include "import_summary.h"
#include "source_book.h"

#include <optional>
#include <string>
#include <vector>

namespace book_tools {

struct PlainImportOptions
{
    std::optional<SourceText> title; // in place of the source's
    std::optional<SourceText> author; // in place of the source's front lines
    bool sentences = false; // a line per sentence (splitIntoSentences)
    bool replace = false; // as repairCharacters' replace
};

struct PlainImport
{
    // As the SourceBook steps give them: the reader's findings and the
    // text's faults in line order, then the long lines, the chapter names,
    // the characters and the given texts' faults. Only the first group
    // when the text has errors and no chapter.
    Diagnostics findings;
    bool unwritableCharacters = false; // a character error among them
    std::vector<ChapterOutline> chapters;
    std::string bookBytes; // the book file, as bookFileBytes writes it
};

// Reads, checks and repairs the plain text at path (readPlainTextSource,
// checkSourceBook, the options' steps, repairChapterNames,
// repairCharacters) and writes its book file.
PlainImport importPlainText(const std::string &path, const PlainImportOptions &options);

} // namespace book_tools
