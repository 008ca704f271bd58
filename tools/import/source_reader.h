// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which reader reads a source, and the document readers behind one call.

#include "document_source.h"

#include <string>
#include <string_view>

namespace book_tools {

enum class SourceFormat
{
    PlainText,
    Markdown,
    Epub,
    Word,
    OpenDocument,
    Html
};

// The format of a source, by its content first: a ZIP archive holding
// word/document.xml is Word, one with the OpenDocument text mimetype and
// content.xml is OpenDocument, one with the EPUB mimetype is EPUB; a text
// that starts as HTML is HTML. Else by the name's extension (.md,
// .markdown, .docx, .odt, .html, .htm, .xhtml, .epub, any case); plain text
// otherwise. A Markdown file written in the tool's plain format
// (isPlainFormat) is plain text. bytes are the whole file.
SourceFormat sourceFormatOf(const std::string &path, std::string_view bytes);

// The same for the file at path, read only as far as needed. A file that
// cannot be read is plain text (its reader reports it).
SourceFormat sourceFormat(const std::string &path);

// The format's name in messages: "plain text", "Markdown", ...
std::string formatName(SourceFormat format);

// Reads a Markdown, Word, OpenDocument or HTML source from its bytes into a
// book (sourceFromDocument). A format without a reader here gives one
// error.
SourceReading readDocumentSource(
    const std::string &path, std::string_view bytes, SourceFormat format, const DocumentReadOptions &options);

} // namespace book_tools
