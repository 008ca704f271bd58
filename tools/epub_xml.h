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
// network or expands external entities. Throws book::BookError (at where)
// when nothing can be read.
Document ParseXml(std::string_view bytes, const std::string &where);

// Parses a page as HTML (UTF-8). Throws book::BookError when nothing can be
// read.
Document ParseHtml(std::string_view bytes, const std::string &where);

// The element's or attribute's name without its prefix.
std::string_view LocalName(const xmlChar *name);
bool IsElement(const xmlNode *node, std::string_view localName);

std::optional<std::string> Attribute(const xmlNode *node, std::string_view localName);

// The space-separated words of an attribute (class, epub:type, role).
bool AttributeHasWord(const xmlNode *node, std::string_view localName, std::string_view word);

std::vector<xmlNode *> ChildElements(const xmlNode *node, std::string_view localName);

// The first descendant element of that name, in document order.
xmlNode *FindFirst(xmlNode *node, std::string_view localName);
std::vector<xmlNode *> FindAll(xmlNode *node, std::string_view localName);

// The text of the node and all below it.
std::string TextOf(const xmlNode *node);

long LineOf(const xmlNode *node);

} // namespace book_tools::epub_xml
