// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document_source.h"

#include <optional>
#include <string>
#include <string_view>

namespace book_tools {

// Reads an OpenDocument text (.odt): content.xml's text:h as headings of
// their text:outline-level (1 when it gives none, deeper than 6 as 6), its
// text:p as lines, each table row as one line with its cells joined by
// " – ", and an ordered list's item starting with its number as its list
// style writes it ("a."). In a line, text:line-break starts a new line (a
// blank in a heading or a table), text:s and text:tab are blanks; notes
// (text:note) are dropped, their text kept apart; tracked
// deletions, annotations, frames and generated indexes are left out (a
// table of contents counts as a contents page). The title is meta.xml's
// dc:title, else the first Title-styled paragraph (never a line); the
// front lines its dc:creator (else meta:initial-creator); lines before
// the first heading that repeat the title or the creator are no lines
// either. Places are "DOCUMENT:content.xml" and its line. Throws
// book::BookError when the archive or its content.xml cannot be read.
// With bytes, reads those instead of the file (EpubArchive).
DocumentText readOdtDocument(const std::string &path, std::optional<std::string_view> bytes = std::nullopt);

} // namespace book_tools
