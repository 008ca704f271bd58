// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shared last step of the document readers (Markdown, Word,
// OpenDocument, HTML): a document's text in reading order, its headings
// marked, made into a book by one chapter rule.

#include "chapter_ranges.h"
#include "plain_text_source.h"

#include <vector>

namespace book_tools {

// What a document reader gives.
struct DocumentText
{
    SourceText title; // from the metadata; empty text when there is none
    std::vector<SourceText> frontLines; // the authors from the metadata
    std::vector<ReadingLine> lines; // reading order; headingLevel 1 to 6 for a heading
    std::vector<SourceText> notes; // the lines of the footnotes and endnotes, left out unless kept
    long noteCount = -1; // how many notes those lines hold; -1: a note a line
    SourceLeftOut leftOut;
    long sourceWords = -1;
};

struct DocumentReadOptions
{
    int level = 0; // 0: a chapter per leaf heading; N: headings of depth N or less
    bool keepNotes = false; // the notes as a last chapter "Note" instead of left out
    bool titleGiven = false; // the title comes from elsewhere: no finding when the document has none
};

// Fills the title, the authors and the lines of a Word or Writer document:
// the authors from its creator property, several of them separated by ";"
// as Word and pandoc write them, one front line each; the lines in reading
// order (leaveOutTitleBlock).
void setTitleBlock(
    DocumentText &text, SourceText title, const SourceText &creator, std::vector<ReadingLine> lines);

// Leaves out of the lines the title block before the first heading, the
// paragraphs that repeat the title or an author (pandoc's Title and Author
// paragraphs), and a title page made of a first heading that repeats the
// title and, up to the next heading, only such paragraphs.
void leaveOutTitleBlock(DocumentText &text);

// Leaves out a contents page written as text, counted as one: a heading
// that names a table of contents (isContentsLabel) followed, up to the
// next heading, only by lines of links into the document
// (ReadingLine::onlyLinks); two such lines or more with nothing else
// before the first heading.
void leaveOutContentsPages(DocumentText &text);

// The book of a document. Headings nest by their level; each one is a
// boundary (with level N, those of depth N or less; deeper ones stay lines
// of their chapter):
// - a leaf heading is a chapter that runs to the next boundary;
// - a heading with sub-headings is a container whose own text before its
//   first sub-heading is a chapter when it holds lines;
// - when the metadata gives no title (or gives the same one), a single
//   heading above everything is the title and its own text the front lines;
// - text before the first heading, or a document without headings, is a
//   chapter named by the title.
// The heading lines themselves are not text of a chapter. Without a title
// from the metadata or a heading, the first heading names the book with a
// warning; without any, an error unless the title is given. Notes are
// counted as left out, or with keepNotes written as a last chapter "Note".
// Findings: no title, no text.
SourceReading sourceFromDocument(DocumentText text, const DocumentReadOptions &options);

} // namespace book_tools
