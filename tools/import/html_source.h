// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document_source.h"

#include <string>
#include <string_view>

namespace book_tools {

// Reads one HTML page (UTF-8) by the EPUB page reader's rules
// (readPageText: lists with their numbers, quotations, table rows, notes
// and their markers left out), its headings marking the chapters. The
// title is the page's <title>, the front lines its <meta name="author">;
// the lines at the start that only repeat them (a title block) are no
// lines. The notes' text is kept apart. Places are the file and its line.
// Throws book::BookError when nothing can be read as a page.
DocumentText readHtmlDocument(const std::string &path, std::string_view bytes);

} // namespace book_tools
