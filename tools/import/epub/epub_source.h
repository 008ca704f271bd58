#pragma once

#include "plain_text_source.h"

#include <optional>
#include <string>
#include <string_view>

namespace book_tools {

// Reads an EPUB 2 or 3 into a book. The title and the front lines (one per
// creator) come from the package document's metadata. The chapters are the
// top-level entries of the navigation (readEpubPackage), each running from
// its target to the next entry's target in reading order, named by its
// label; left out are entries that point at the cover, the title page or
// the table of contents, an entry whose label is the book's title, and an
// entry whose range holds no text. A chapter's lines are its pages' text
// (readPageText), normalised, without the first heading that repeats the
// chapter's name. Places are "ARCHIVE:MEMBER" and the member's line.
// Findings: an EPUB that cannot be read (not a ZIP, DRM, no navigation: one
// error), no title, no chapter. With bytes, reads those instead of the file
// (EpubArchive).
SourceReading readEpubSource(const std::string &path, std::optional<std::string_view> bytes = std::nullopt);

} // namespace book_tools
