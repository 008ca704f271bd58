// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostic.h"
#include "source_book.h"

#include <string>
#include <string_view>
#include <vector>

namespace book_tools {

// A source read into a book, with what stands in the way of writing it.
struct SourceReading
{
    SourceBook book;
    Diagnostics findings; // errors keep the book from being written
};

// Reads a plain UTF-8 text (a byte-order mark at the start skipped, LF or
// CR LF line ends), every line normalised (normalisedText):
//   # Title                  the first line that is not empty
//   Front lines              author, source: those not empty are kept
//   ## Chapter name          starts a chapter; its lines run to the next
//   Chapter lines            heading, empty lines at either end dropped
//   \# a line               a line starting with "\" is the rest as it stands
// Reports, with line and column: bytes that are not UTF-8, a missing title,
// a second title line, a missing chapter; and as a warning a chapter with
// no text. The text's own faults are checkSourceBook's.
SourceReading readPlainTextSource(const std::string &path, std::string_view bytes);

// Receives the parts of a plain text in order, as they are read, so that
// the text need never be held whole.
class PlainTextSink
{
public:
    virtual ~PlainTextSink() = default;
    virtual void title(SourceText title) = 0;
    virtual void frontLine(SourceText line) = 0; // none empty
    virtual void chapter(SourceText name) = 0;
    // A line of the chapter named last; none of the empty lines at either
    // end of a chapter.
    virtual void chapterLine(SourceText line) = 0;
};

// readPlainTextSource a line at a time: each line (without its line end)
// read, its parts passed to the sink; finish gives the findings
// readPlainTextSource gives.
class PlainTextReader
{
public:
    PlainTextReader(std::string path, PlainTextSink &sink);

    void addLine(std::string_view bytes);
    Diagnostics finish();

private:
    void endChapter();
    void addChapterLine(SourceText line);

    std::string m_path;
    PlainTextSink &m_sink;
    Diagnostics m_found;
    Diagnostics m_emptyChapters;
    long m_lines = 0;
    bool m_started = false; // the first line that is not empty has been read
    long m_titleLine = 0;
    bool m_inChapter = false;
    bool m_chapterHasText = false;
    long m_chapterLine = 0;
    long m_chapterColumn = 0;
    std::vector<long> m_pendingEmpty; // inside a chapter, until a line with text
};

// The text's lines (LF, CR LF or a lone CR) passed to the reader.
void splitPlainTextLines(std::string_view bytes, PlainTextReader &reader);

// The same for the file at path, read a piece at a time; false when it
// cannot be read.
bool readPlainTextFile(const std::string &path, PlainTextReader &reader);

} // namespace book_tools
