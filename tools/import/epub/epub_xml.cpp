// SPDX-License-Identifier: GPL-3.0-or-later
#include "epub_xml.h"

#include "book_error.h"

#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cctype>
#include <new>

namespace book_tools::epub_xml {

namespace {

// A null pointer, which libxml2 gives for missing content, becomes an empty view, because a
// std::string_view cannot be built from a null char pointer.
std::string_view view(const xmlChar *text)
{
    return text ? std::string_view(reinterpret_cast<const char *>(text)) : std::string_view();
}

// Walks depth first and adds each match before going into its children, so found is in document
// order with an ancestor ahead of its descendants; findFirst takes its front for that reason. Only
// element nodes are entered.
void collectAll(xmlNode *node, std::string_view localName, std::vector<xmlNode *> &found)
{
    for (xmlNode *child = node->children; child; child = child->next) {
        if (isElement(child, localName))
            found.push_back(child);
        if (child->type == XML_ELEMENT_NODE)
            collectAll(child, localName, found);
    }
}

std::string lowered(std::string_view text)
{
    // Each byte is passed to std::tolower as an unsigned char, as std::tolower requires for bytes
    // above 127.
    std::string lower(text);
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// The encoding an XML declaration names, or empty.
std::string declaredEncoding(std::string_view bytes)
{
    if (!bytes.starts_with("<?xml"))
        return {};
    // Without a closing "?>", find gives npos and substr keeps the rest of the bytes, so the
    // encoding is searched there too.
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t name = declaration.find("encoding");
    if (name == std::string_view::npos)
        return {};
    // name + 8 steps past the eight letters of "encoding". For <?xml version="1.0" encoding =
    // 'ISO-8859-1'?>, the spaces are skipped, '=' is found, and the next steps give ISO-8859-1.
    std::size_t at = declaration.find_first_not_of(" \t\r\n", name + 8);
    if (at == std::string_view::npos || declaration[at] != '=')
        return {};
    at = declaration.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    // The closing quote must match the opening one; a value that is never closed gives an empty
    // string, and the page is then read as UTF-8.
    const std::size_t end = declaration.find(declaration[at], at + 1);
    return end == std::string_view::npos ? std::string()
                                         : std::string(declaration.substr(at + 1, end - at - 1));
}

// The encoding of an XHTML page: its byte order mark, else its XML
// declaration, else UTF-8 (XHTML's own; the HTML parser would take
// ISO-8859-1). Throws when the declared encoding is unknown.
std::string pageEncoding(std::string_view bytes, const std::string &where)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return "UTF-8";
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with(std::string_view("<\0?\0", 4)))
        return "UTF-16LE";
    if (bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0<\0?", 4)))
        return "UTF-16BE";
    const std::string declared = declaredEncoding(bytes);
    // A page in an 8-bit encoding that calls itself UTF-16 is not.
    if (declared.empty() || lowered(declared).starts_with("utf-16"))
        return "UTF-8";
    xmlCharEncodingHandler *handler = xmlFindCharEncodingHandler(declared.c_str());
    if (!handler)
        throw book::BookError("the encoding '" + declared + "' it declares is not known; not read", where, 1);
    xmlCharEncCloseFunc(handler);
    return declared;
}

// libxml2 reports its findings to a handler of the thread; this one keeps
// what the parse's result does not tell, for the time of one parse.
class ParseReports
{
public:
    // Keeps the thread's current handler and context so the destructor can put them back. A nested
    // ParseReports therefore restores the one before it, not a null handler.
    ParseReports()
        : m_handler(xmlStructuredError)
        , m_context(xmlStructuredErrorContext)
    {
        xmlSetStructuredErrorFunc(this, &ParseReports::report);
    }
    ~ParseReports() { xmlSetStructuredErrorFunc(m_context, m_handler); }
    ParseReports(const ParseReports &) = delete;
    ParseReports &operator=(const ParseReports &) = delete;

    // Only the first XML_ERR_DOCTYPE_NOT_FINISHED sets this; report ignores later ones.
    std::optional<long> unfinishedDoctype; // the line of the first

private:
    // libxml2 passes back the pointer given to xmlSetStructuredErrorFunc, which is this object.
    // Every other report is dropped, since the parsers run with NOERROR and NOWARNING.
    static void report(void *self, xmlErrorPtr error)
    {
        auto *reports = static_cast<ParseReports *>(self);
        if (error->code == XML_ERR_DOCTYPE_NOT_FINISHED && !reports->unfinishedDoctype)
            reports->unfinishedDoctype = error->line;
    }

    xmlStructuredErrorFunc m_handler;
    void *m_context;
};

struct ContextDeleter
{
    void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};
using ParserContext = std::unique_ptr<xmlParserCtxt, ContextDeleter>;

// A parser that stops (at one of its limits, or at an error it cannot
// recover from) keeps what it read up to there: the rest of the text would
// be lost in silence.
void refuseIfStopped(xmlParserCtxt *context, const std::string &where)
{
    // With recovery on, ordinary well-formedness errors leave disableSAX at zero, so those
    // documents pass. A nonzero value means the parser stopped delivering content partway.
    if (!context->disableSAX)
        return;
    const xmlError &error = context->lastError;
    const std::string message = error.message ? error.message : "";
    std::string reason;
    // Several limits share XML_ERR_INTERNAL_ERROR, so the message text tells them apart.
    if (error.code == XML_ERR_INTERNAL_ERROR && message.starts_with("Excessive depth"))
        reason = "elements nested deeper than " + std::to_string(xmlParserMaxDepth) + " levels";
    else if (message.find("huge text node") != std::string::npos)
        reason = "a text of more than " + std::to_string(XML_MAX_TEXT_LENGTH) + " bytes without markup";
    else if (error.code == XML_ERR_ENTITY_LOOP)
        reason = "entities that expand without end or beyond any book (an entity bomb)";
    else if (error.code == XML_ERR_NO_MEMORY)
        throw std::bad_alloc();
    else
        reason = "an error the parser cannot pass: " + message.substr(0, message.find_last_not_of('\n') + 1);
    throw book::BookError("holds " + reason + "; not read", where, error.line);
}

} // namespace

Document parseXml(std::string_view bytes, const std::string &where)
{
    // Declared before the context, so the handler is in place for the whole parse and is restored
    // only after the context is freed.
    const ParseReports reports;
    const ParserContext context(xmlNewParserCtxt());
    if (!context)
        throw std::bad_alloc();
    // A null encoding leaves detection to the XML parser. XML_PARSE_BIG_LINES keeps line numbers
    // correct past 65535 for the places in findings.
    Document document(xmlCtxtReadMemory(context.get(), bytes.data(), int(bytes.size()), nullptr, nullptr,
        XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES));
    // Checked before the null document, so a parse that stopped reports its own reason rather than
    // the general "cannot be read".
    refuseIfStopped(context.get(), where);
    // Recovery can return a document with no root element, for example from empty input; that
    // counts as unreadable too.
    if (!document || !xmlDocGetRootElement(document.get()))
        throw book::BookError("cannot be read as XML", where);
    return document;
}

Document parseHtml(std::string_view bytes, const std::string &where)
{
    // Worked out before any parser state exists, so an unknown declared encoding throws without an
    // open context.
    const std::string encoding = pageEncoding(bytes, where);
    const ParseReports reports;
    const ParserContext context(htmlNewParserCtxt());
    if (!context)
        throw std::bad_alloc();
    // Naming the encoding explicitly replaces the HTML parser's own choice, which pageEncoding's
    // comment explains.
    Document document(htmlCtxtReadMemory(context.get(), bytes.data(), int(bytes.size()), nullptr,
        encoding.c_str(), HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING));
    refuseIfStopped(context.get(), where);
    // The HTML parser knows no DTD subset: it ends the DOCTYPE at its first
    // '>' and reads the declarations after it as the page's text.
    if (reports.unfinishedDoctype)
        throw book::BookError(
            "the DOCTYPE declares entities or elements of its own (an internal DTD subset), "
            "which a page cannot use; not read",
            where, *reports.unfinishedDoctype);
    if (!document || !xmlDocGetRootElement(document.get()))
        throw book::BookError("cannot be read as a page", where);
    return document;
}

// Uses rfind, so "a:b:c" gives "c". This lets the same call serve the HTML parser, which keeps
// "dc:title" as one name.
std::string_view localNameOf(const xmlChar *name)
{
    std::string_view text = view(name);
    const std::size_t colon = text.rfind(':');
    return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

bool isElement(const xmlNode *node, std::string_view localName)
{
    // A null node gives false, so callers can pass a child that may be missing.
    return node && node->type == XML_ELEMENT_NODE && localNameOf(node->name) == localName;
}

std::optional<std::string> attribute(const xmlNode *node, std::string_view localName)
{
    // The first attribute with that local name wins, so with both "epub:type" and "type" present
    // the earlier one is returned.
    for (const xmlAttr *attribute = node->properties; attribute; attribute = attribute->next) {
        if (localNameOf(attribute->name) != localName)
            continue;
        // Joins the attribute's text and entity children into one string. An attribute written as
        // "" still returns an engaged empty string, not nullopt.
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
    // For class="note  footnotes" and the word "footnotes" this returns true. Only whole words
    // match, so "footnotes-x" does not.
    while (!rest.empty()) {
        const std::size_t start = rest.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        // min turns the npos of the last word into its length, so the last word is compared whole.
        const std::size_t end = std::min(rest.find_first_of(" \t\r\n"), rest.size());
        if (rest.substr(0, end) == word)
            return true;
        rest.remove_prefix(end);
    }
    return false;
}

std::vector<xmlNode *> childElements(const xmlNode *node, std::string_view localName)
{
    // Direct children only; findAll searches the whole subtree.
    std::vector<xmlNode *> found;
    for (xmlNode *child = node->children; child; child = child->next) {
        if (isElement(child, localName))
            found.push_back(child);
    }
    return found;
}

xmlNode *findFirst(xmlNode *node, std::string_view localName)
{
    // Builds the full list and keeps its front, so the result is the first match in document
    // order; a null node gives nullptr.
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
    // All descendant text is concatenated with nothing between elements, so "<p>a</p><p>b</p>"
    // gives "ab".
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
