// SPDX-License-Identifier: GPL-3.0-or-later
#include "epub_xml.h"

#include "book_error.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

namespace book_tools::epub_xml {

namespace {

std::string_view view(const xmlChar *text)
{
    return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
}

void collectAll(xmlNode *node, std::string_view localName, std::vector<xmlNode *> &found)
{
    for (xmlNode *child = node->children; child; child = child->next) {
        if (isElement(child, localName))
            found.push_back(child);
        if (child->type == XML_ELEMENT_NODE)
            collectAll(child, localName, found);
    }
}

} // namespace

Document parseXml(std::string_view bytes, const std::string &where)
{
    Document document(xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr,
        XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES));
    if (!document || !xmlDocGetRootElement(document.get()))
        throw book::BookError("cannot be read as XML", where);
    return document;
}

Document parseHtml(std::string_view bytes, const std::string &where)
{
    Document document(htmlReadMemory(bytes.data(), int(bytes.size()), nullptr, "UTF-8",
        HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING));
    if (!document || !xmlDocGetRootElement(document.get()))
        throw book::BookError("cannot be read as a page", where);
    return document;
}

std::string_view localNameOf(const xmlChar *name)
{
    std::string_view text = view(name);
    const std::size_t colon = text.rfind(':');
    return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

bool isElement(const xmlNode *node, std::string_view localName)
{
    return node && node->type == XML_ELEMENT_NODE && localNameOf(node->name) == localName;
}

std::optional<std::string> attribute(const xmlNode *node, std::string_view localName)
{
    for (const xmlAttr *attribute = node->properties; attribute; attribute = attribute->next) {
        if (localNameOf(attribute->name) != localName)
            continue;
        xmlChar *value = xmlNodeListGetString(node->doc, attribute->children, 1);
        std::string text(view(value));
        xmlFree(value);
        return text;
    }
    return std::nullopt;
}

bool attributeHasWord(const xmlNode *node, std::string_view localName, std::string_view word)
{
    const std::optional<std::string> value = attribute(node, localName);
    if (!value)
        return false;
    std::string_view rest = *value;
    while (!rest.empty()) {
        const std::size_t start = rest.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        const std::size_t end = std::min(rest.find_first_of(" \t\r\n"), rest.size());
        if (rest.substr(0, end) == word)
            return true;
        rest.remove_prefix(end);
    }
    return false;
}

std::vector<xmlNode *> childElements(const xmlNode *node, std::string_view localName)
{
    std::vector<xmlNode *> found;
    for (xmlNode *child = node->children; child; child = child->next) {
        if (isElement(child, localName))
            found.push_back(child);
    }
    return found;
}

xmlNode *findFirst(xmlNode *node, std::string_view localName)
{
    const std::vector<xmlNode *> found = findAll(node, localName);
    return found.empty() ? nullptr : found.front();
}

std::vector<xmlNode *> findAll(xmlNode *node, std::string_view localName)
{
    std::vector<xmlNode *> found;
    if (node)
        collectAll(node, localName, found);
    return found;
}

std::string textOf(const xmlNode *node)
{
    xmlChar *content = xmlNodeGetContent(node);
    std::string text(view(content));
    xmlFree(content);
    return text;
}

long lineOf(const xmlNode *node)
{
    return xmlGetLineNo(node);
}

} // namespace book_tools::epub_xml
