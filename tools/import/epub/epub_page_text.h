#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace book_tools {

// One line of a page's text, before normalisation.
struct PageLine
{
    std::u32string text; // HTML white space already made blanks
    long line = 0; // where its text starts in the page
    bool heading = false; // from h1 to h6
};

struct PageText
{
    std::vector<PageLine> lines; // none of them blank
    std::map<std::string, std::size_t> anchors; // a target id: the index of the first line after it
};

// The text of an XHTML page, one line per paragraph-level element (p, li,
// blockquote, headings, div and the like; text directly in a div between
// its blocks is a line of its own); br ends a line; inline elements give
// their text; head, scripts, styles, images, footnote markers (links of
// type noteref, or a sup holding only a link) and the notes themselves give
// nothing. Each id of targetIds met in the page ends the line before it and
// is recorded in anchors. Throws book::BookError (at where) when the page
// cannot be parsed at all.
PageText readPageText(
    std::string_view bytes, const std::string &where, const std::set<std::string> &targetIds);

} // namespace book_tools
