// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A book as read from a source (plain text or EPUB) before it is written in
// the book format: Unicode text, each line normalised and carrying the place
// it came from, so that every fault can be reported where the author can
// mend it.

#include <string>
#include <vector>

namespace book_tools {

// One normalised line of source text.
struct SourceText
{
    std::u32string text;
    std::string path; // the source file, or "BOOK.epub:MEMBER" for a page of an EPUB
    long line = 0; // 1-based; 0 when unknown
    std::vector<long> columns; // the 1-based source column of each character; empty when unknown
    long startColumn = 0; // where the text starts, for faults of the whole line; 0 when unknown

    // The source column of the character at index, or startColumn when the
    // index is past the end or the columns are unknown.
    long columnOf(std::size_t index) const;
};

struct SourceChapter
{
    SourceText name;
    std::vector<SourceText> lines; // empty lines inside kept, none at either end
};

// What a reader left out of the source on purpose, said in the summary.
struct SourceLeftOut
{
    std::vector<std::string> pages; // one kind a page: "cover", "title page", "contents", "notes"
    long notes = 0; // notes dropped with their markers
};

struct SourceBook
{
    SourceText title;
    std::vector<SourceText> frontLines; // author, source: none of them empty
    std::vector<SourceChapter> chapters;
    SourceLeftOut leftOut;
    // The words of the source that the chapters should hold (what the
    // reader leaves out on the source's own word not counted); -1 when the
    // reader keeps every line.
    long sourceWords = -1;
};

// The text as written to a book: tabs and no-break spaces become blanks,
// runs of blanks one blank, blanks at either end go, soft hyphens and
// invisible format characters (isInvisibleFormat) go (a learner can
// neither see nor type them), and accents written as combining
// marks join their letters (Unicode NFC), so that "e" with a combining grave
// is the one character U+00E8. columns gives the source column of each
// character of the raw text, or is empty when unknown; the start column is
// that of the first character kept, else of the raw text's first.
SourceText normalisedText(
    const std::u32string &raw, std::string path, long line, const std::vector<long> &columns = {});

// The authors a metadata field names, several of them separated by ";" as
// Word, LibreOffice, calibre and pandoc write them; the blanks around each
// name go.
std::vector<SourceText> splitAuthors(const SourceText &field);

// UTF-8 for messages and for comparing with names.
std::string toUtf8(const std::u32string &text);

// Drops the empty lines at the start and at the end.
void trimEmptyLines(std::vector<SourceText> &lines);

} // namespace book_tools
