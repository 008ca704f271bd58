// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers over libxml2 for reading an EPUB's documents: the package
// files as XML, the pages and the navigation document with the tolerant
// HTML parser (real pages hold &nbsp; and other HTML entities). Names are
// compared without their namespace prefix, so "dc:title", "epub:type" and
// "title", "type" match alike under either parser.

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace book_tools::epub_xml {

struct DocumentDeleter
{
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

// Parses XML, recovering from what it can; never loads anything from the
// network or expands external entities. Throws book::BookError (at where
// and the line) when nothing can be read, or when the parser stops before
// the end and would drop the rest: elements nested deeper than libxml2's
// limit (256), a text of more than 10,000,000 bytes, an entity bomb.
Document parseXml(std::string_view bytes, const std::string &where);

// Parses a page as HTML in the encoding its byte order mark or XML
// declaration names (UTF-16, ISO-8859-1, ...), else UTF-8. Throws
// book::BookError as parseXml does, and when the declared encoding is
// unknown or the DOCTYPE holds declarations (an internal DTD subset, which
// the HTML parser would read as text). Unknown elements and entities,
// unclosed paragraphs and other HTML sloppiness are no error.
Document parseHtml(std::string_view bytes, const std::string &where);

// The element's or attribute's name without its prefix.
std::string_view localNameOf(const xmlChar *name);
bool isElement(const xmlNode *node, std::string_view localName);

std::optional<std::string> attribute(const xmlNode *node, std::string_view localName);

// The space-separated words of an attribute (class, epub:type, role).
bool attributeHasWord(const xmlNode *node, std::string_view localName, std::string_view word);

std::vector<xmlNode *> childElements(const xmlNode *node, std::string_view localName);

// The first descendant element of that name, in document order.
xmlNode *findFirst(xmlNode *node, std::string_view localName);
std::vector<xmlNode *> findAll(xmlNode *node, std::string_view localName);

// The text of the node and all below it.
std::string textOf(const xmlNode *node);

long lineOf(const xmlNode *node);

} // namespace book_tools::epub_xml
