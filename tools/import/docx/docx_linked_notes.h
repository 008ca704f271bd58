// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <libxml/tree.h>

#include <set>

namespace book_tools {

// The notes of a Word document written as text with links rather than as
// footnotes, as calibre writes an EPUB's notes: a note is a paragraph that
// holds a link back to its marker, where the marker is a link elsewhere to
// a bookmark in that paragraph and holds the bookmark the link back leads
// to. Both links show an arrow ("↩", "←1", note_markup::isBackLinkText) or
// a short number or sign ("12", "[3]", "*"). Both are needed, so an arrow
// that leads to the top of a page makes no note.
struct DocxLinkedNotes
{
    std::set<const xmlNode *> paragraphs; // the paragraphs holding a back-link
    std::set<const xmlNode *> links; // the markers and the back-links (w:hyperlink)
};

DocxLinkedNotes findLinkedNotes(xmlNode *body);

} // namespace book_tools
