// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plain_text_source.h"

#include <optional>
#include <string>
#include <string_view>

namespace book_tools {

struct EpubReadOptions
{
    int level = 0; // 0: every leaf entry of the contents is a chapter; N: entries of depth N or less
    bool keepNotes = false; // the notes as a last chapter "Note" instead of left out
    bool titleGiven = false; // the title comes from elsewhere: no finding when the EPUB has none
};

// Reads an EPUB 2 or 3 into a book. The title and the front lines (one per
// creator) come from the package document's metadata; without a dc:title,
// the first page title or heading is the title, with a warning. The pages
// of the reading order are read (readPageText); covers, title pages,
// contents pages (as the guide or landmarks mark them or as
// recognisedPageKind finds them) and notes are left out and counted; the
// rest is cut into chapters by chapterRanges from the entries of the
// navigation at every level (readEpubPackage), each named by its label,
// without its first line when that repeats its name. Places are
// "ARCHIVE:MEMBER" and the member's line. Findings: an EPUB that cannot be
// read (not a ZIP, DRM, no navigation: one error), no title, no text.
// With bytes, reads those instead of the file (EpubArchive).
SourceReading readEpubSource(const std::string &path, const EpubReadOptions &options = {},
    std::optional<std::string_view> bytes = std::nullopt);

} // namespace book_tools
