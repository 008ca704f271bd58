// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pages of an EPUB that are not a chapter's text, recognised by what the
// EPUB says of them, by their label and by what they hold.

#include "contents_label.h"
#include "epub_page_text.h"

#include <string>
#include <vector>

namespace book_tools {

enum class PageKind
{
    Text,
    Cover,
    TitlePage,
    Contents,
    Notes
};

// The word for the summary: "cover", "title page", "contents", "notes".
std::string pageKindName(PageKind kind);

// What a page is that the EPUB does not mark: a cover when it holds an
// image and no text and comes before any text (calibre's EPUB 3 cover page
// is marked nowhere); contents when its first line is a contents label or
// when it is mostly links (four fifths of the text of three lines or more),
// a title page when every line is the title or a creator, notes when every
// line but its headings is a note; else text.
PageKind recognisedPageKind(const PageText &page, bool beforeText, const std::u32string &title,
    const std::vector<std::u32string> &creators);

} // namespace book_tools
