// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Markdown as pandoc reads it, reduced to the lines a learner types. Written
// here because no Markdown library packaged in Debian keeps the source
// lines and columns that every finding needs; the reader knows only the
// block forms a teaching text uses and turns inline markup into its text.

#include "document_source.h"

#include <string>
#include <string_view>

namespace book_tools {

// Whether a text is in the tool's plain format, the subset of Markdown it
// has always read: no metadata block, the first line that is not empty
// "# Title", no other "# " line. Such a text is read line by line as plain
// text (readPlainTextSource), not joined into paragraphs.
bool isPlainFormat(std::string_view bytes);

// Reads Markdown (UTF-8) into a book (sourceFromDocument). A text in the
// plain format is read as plain text. Otherwise: a YAML metadata block
// (title:, author:, a list of authors) or a pandoc title block ("% Title",
// "% Author") gives the title and front lines; ATX ("## Name") and setext
// (a line of = or - under the name) headings; a paragraph, its lines
// joined, is one line; a hard line break ("\" or two blanks at the end)
// and each line of a line block ("| verse") a line of its own; code blocks
// keep their lines, raw blocks for another format ("```{=html}") none;
// list items are lines, an ordered one with its number or letter; a row
// of a pipe, simple or multiline table one line, its cells joined by
// " – ". Fenced divs (":::") are read through, but for pandoc's title block
// and contents, LibreOffice's page footer, and divs of notes, whose lines
// are notes. Emphasis, code spans, links, spans, superscripts and images
// become their text, attributes and backslash escapes go, HTML tags go;
// footnote markers and the links pandoc marks as a note's marker or link
// back go, and the footnotes are the notes. Lines before the first heading
// that repeat the title or an author go (leaveOutTitleBlock). Places are
// the source line and column.
SourceReading readMarkdownSource(
    const std::string &path, std::string_view bytes, const DocumentReadOptions &options);

} // namespace book_tools
