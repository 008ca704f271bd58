// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "list_styles.h"

#include <libxml/tree.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace book_tools {

// One line of a page's text, before normalisation.
struct PageLine
{
    std::u32string text; // HTML white space already made blanks
    long line = 0; // where its text starts in the page
    int headingLevel = 0; // 1 to 6 for a heading (note_markup::headingLevel), else 0
    bool note = false; // the text of a note
    std::size_t linkedLength = 0; // how many of its characters are a link's text
    std::string style; // the class of the block it starts in
};

struct PageText
{
    std::vector<PageLine> lines; // none of them blank
    std::map<std::string, std::size_t> anchors; // a target id: the index of the first line after it
    long noteMarkers = 0; // note markers left out of the text
    bool image = false; // it shows an image
};

// The text of an XHTML page (member of the archive, parsed with
// epub_xml::parseHtml), one line per paragraph-level element (p, li,
// blockquote, headings, div and the like; text directly in a div between
// its blocks is a line of its own); br ends a line; inline elements give
// their text; an ordered list's item starts with its number or letter
// (type, start, value, reversed: "c. "; the numbering as styleSheets and
// the page's style elements give it, ListStyles, wins over the type); q is written between the
// quotation marks of its language (openingQuote); a table row is one
// line, its cells joined by " – "; head, scripts, styles, images, note markers and back-links
// (note_markup; noteTargets holds "member#id" of every note of the book)
// give nothing; the notes' own lines are marked as notes. Each id of
// targetIds met in the page ends the line before it and is recorded in
// anchors.
PageText readPageText(xmlDoc *page, const std::string &member, const std::set<std::string> &targetIds,
    const std::set<std::string> &noteTargets, const ListStyles &styleSheets = {});

} // namespace book_tools
