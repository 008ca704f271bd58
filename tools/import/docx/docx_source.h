// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document_source.h"

#include <optional>
#include <string>
#include <string_view>

namespace book_tools {

// Reads a Word document (.docx): the paragraphs of word/document.xml in
// order, one line each, and each table row as one line, its cells joined
// by " – ". A paragraph is a heading by its own outline level or its style's
// (DocxStyles); an ordered list's item starts with its number as
// word/numbering.xml writes it ("a."). In a line, w:br starts a new line
// (a blank in a heading or a table), w:tab is a blank, a field shows its
// result and not its instruction, tracked deletions and hidden text are
// left out and insertions kept. Left out as a contents page: the
// paragraphs of a table of contents (DocxStyles::isContents), the result of
// a TOC field with the contents label just before it, and a heading such
// as "Indice" followed only by links into the document. Footnote and
// endnote references are dropped; the notes' text is kept apart, one line
// per paragraph, also that of notes written as text with links
// (DocxLinkedNotes). The title is dc:title of the core properties, else the
// first Title-styled paragraph (never a line); the front lines its
// dc:creator (in calibre's files, authors joined by " & "); lines before
// the first heading that repeat the title or the creator are no lines
// either (setTitleBlock).
// Places are "DOCUMENT:MEMBER" and the member's line. Throws
// book::BookError when the archive or its word/document.xml cannot be read.
// With bytes, reads those instead of the file (EpubArchive).
DocumentText readDocxDocument(const std::string &path, std::optional<std::string_view> bytes = std::nullopt);

} // namespace book_tools
