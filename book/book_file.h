// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The book file library.
//
// A book is a pair of 8-bit text files in one folder: the book file "X.txt"
// with the reference text, and its companion "X.tx2" with the same sections,
// line for line, the words of each line scrambled. Line 1 of the book file is
// free text, line 2 the count line (the highest chapter number); then come
// sections: a marker line "[n]", content lines, a terminator line of ten
// hyphens. Section 1 is the title, section 2 the contents list (each entry
// names its section in parentheses), the rest are chapters.
//
// LineReader (line_reader.h) turns a file, or its bytes in memory, into lines; text_rules.h holds the
// integer conversion and the text helpers; this header holds the section
// operations the window and the tools run on a LineReader. Every operation
// only reads. Failures are BookError exceptions whose message is the text
// the learner sees.

#include "book_error.h"
#include "line_reader.h"
#include "text_rules.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace book {

inline constexpr std::string_view kTerminatorLine = "----------";

// Receives a section's content lines, in order.
using LineSink = std::function<void(const std::string &line)>;

// "[n]": the marker line of section n.
std::string sectionMarker(std::int32_t section);

// The book's companion file: the book path without its last four
// characters, followed by ".tx2". When no file has that exact name, the name
// in the same folder that equals it without regard to ASCII case (the first
// in byte order when several do), so "c.TXT" pairs with "c.tx2" or "c.TX2".
// When none does, the exact name, which then fails to open.
std::string CompanionPath(const std::string &bookPath);

// Reads lines until one equals the marker of the section; the marker is
// consumed. Throws BookError "Section [n] not found" at the end of the file.
// Skipped lines are never copied: the cost is one pass over the bytes.
void FindSectionMarker(LineReader &reader, std::int32_t section);

// Hands each line up to the terminator line to the sink; the terminator is
// consumed, not handed on. A missing terminator ends the section at the end
// of the file. Returns whether the terminator was found.
bool ReadSectionLines(LineReader &reader, const LineSink &sink);

// Skips line 1, reads line 2 (a missing line reads as empty) and converts it
// with strToInt: the highest chapter number.
std::int32_t readCountLine(LineReader &reader);

// The section number of a contents entry: the integer between the first "("
// and the next ")". Throws BookError from strToInt when there is none.
std::int32_t contentsEntrySection(std::string_view entry);

// Opens the file, finds the section from its first line, reads it into the
// sink, closes the file.
void loadSection(const std::string &path, std::int32_t section, const LineSink &sink);

// The same on a file's bytes in memory, with the same lines, messages and
// line numbers; name stands for the path in messages.
void loadSection(std::string_view bytes, const std::string &name, std::int32_t section, const LineSink &sink);

// Section 2 of the book file, read into the sink.
void loadContents(const std::string &bookPath, const LineSink &sink);

} // namespace book
