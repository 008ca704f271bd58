// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the producers of EPUBs mark notes, their markers and their
// back-links, and headings written as styled paragraphs: one place for the
// markup the import relies on.

#include <QString>
#include <libxml/tree.h>

#include <set>
#include <string>

namespace book_tools::note_markup {

// A block of notes or one note (elements whose id is a note target count
// as well, see collectNoteTargets): epub:type footnote(s), endnote(s),
// rearnote(s); role doc-footnote, doc-endnote(s); a div or section of class
// "footnotes" (pandoc's EPUB 2); a div with an id "sdfootnote1",
// "sdendnote1" (LibreOffice's HTML, which EPUB makers take over).
bool isNotes(const xmlNode *element);

// A note's marker in the text: epub:type noteref, role doc-noteref, class
// "footnote-ref" (pandoc), "sdfootnoteanc"/"sdendnoteanc" (LibreOffice), a
// sup holding only a link, or a link in member whose target is one of
// noteTargets, "member#id" (calibre renames the classes; only the target
// tells).
bool isNoteMarker(
    const xmlNode *element, const std::string &member, const std::set<std::string> &noteTargets);

// A link back from a note to its marker: role doc-backlink, class
// "footnote-back" (pandoc), "sdfootnotesym"/"sdendnotesym" (LibreOffice's
// number of the note), or a link whose text is only an arrow (↩ ← ↑, with or
// without a variation selector).
bool isBackLink(const xmlNode *element);

// The text of such a link: an arrow, alone or before the note's number
// ("←1", as calibre writes it).
bool isBackLinkText(QString text);

// The level (1 to 6) of a heading: h1 to h6, role "heading" (its
// aria-level, else 2), or a paragraph whose class names a heading style
// ("Heading_20_1", "heading1", "Heading 2", "title"); 0 for other elements.
int headingLevel(const xmlNode *element);

// Adds the notes of a page (member) to targets, as "member#id": the ids
// inside its note blocks (isNotes) and the targets of the markers outside
// them, which can be on another page (calibre puts notes in pages of their
// own and names them by renamed classes only).
void collectNoteTargets(xmlNode *root, const std::string &member, std::set<std::string> &targets);

// Adds to targets, as "member#id", the notes of a page that link back to
// their marker: a link (or the element around it) with an id, whose target
// holds a link to that id; and the nearest element with an id around a
// back-link (isBackLink) that holds no heading. Such a pair is a note even when the contents
// lists it (calibre builds a contents of note links when a text has no
// chapter headings).
void collectLinkedNotes(xmlNode *root, const std::string &member, std::set<std::string> &targets);

} // namespace book_tools::note_markup
