#include "epub_page_text.h"

#include "epub_xml.h"

#include <QString>

#include <algorithm>
#include <array>

namespace book_tools {

namespace {

using namespace epub_xml;

constexpr std::array<std::string_view, 12> kSilentElements = { "head", "script", "style", "img", "svg",
    "math", "object", "audio", "video", "noscript", "template", "iframe" };

constexpr std::array<std::string_view, 31> kBlockElements = { "p", "div", "li", "blockquote", "h1", "h2",
    "h3", "h4", "h5", "h6", "section", "article", "header", "footer", "aside", "main", "body", "dd", "dt",
    "dl", "figcaption", "figure", "pre", "table", "tr", "td", "th", "ul", "ol", "hr", "address" };

bool isOneOf(const xmlNode *node, const auto &names)
{
    const std::string_view name = localNameOf(node->name);
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isHeading(const xmlNode *node)
{
    const std::string_view name = localNameOf(node->name);
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

bool isNoteMarker(const xmlNode *node)
{
    if (isElement(node, "a")) {
        return attributeHasWord(node, "type", "noteref") || attributeHasWord(node, "role", "doc-noteref")
            || attributeHasWord(node, "class", "footnote-ref");
    }
    if (!isElement(node, "sup"))
        return false;
    const xmlNode *only = nullptr;
    for (const xmlNode *child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            if (only)
                return false;
            only = child;
        } else if (child->type == XML_TEXT_NODE && !textOf(child).empty()
            && textOf(child).find_first_not_of(" \t\r\n") != std::string::npos) {
            return false;
        }
    }
    return isElement(only, "a") && attribute(only, "href");
}

bool isNotes(const xmlNode *node)
{
    for (const std::string_view word :
        { "footnote", "footnotes", "endnote", "endnotes", "rearnote", "rearnotes" }) {
        if (attributeHasWord(node, "type", word))
            return true;
    }
    return attributeHasWord(node, "role", "doc-endnotes") || attributeHasWord(node, "role", "doc-footnote")
        || attributeHasWord(node, "role", "doc-endnote");
}

bool isBlank(const std::u32string &text)
{
    return text.find_first_not_of(U" \t\u00A0") == std::u32string::npos;
}

class PageWalker
{
public:
    explicit PageWalker(const std::set<std::string> &targetIds)
        : m_targetIds(targetIds)
    {
    }

    void walk(const xmlNode *node)
    {
        for (const xmlNode *child = node->children; child; child = child->next) {
            if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
                addText(child);
            else if (child->type == XML_ELEMENT_NODE)
                walkElement(child);
        }
    }

    PageText take()
    {
        endLine();
        return std::move(m_page);
    }

private:
    void walkElement(const xmlNode *element)
    {
        markAnchor(element);
        if (isOneOf(element, kSilentElements) || isNoteMarker(element) || isNotes(element))
            return;
        if (isElement(element, "br")) {
            endLine();
            return;
        }
        const bool block = isOneOf(element, kBlockElements);
        if (block)
            endLine();
        const bool heading = isHeading(element);
        m_headingDepth += heading ? 1 : 0;
        walk(element);
        if (block)
            endLine();
        m_headingDepth -= heading ? 1 : 0;
    }

    void markAnchor(const xmlNode *element)
    {
        for (const char *name : { "id", "name" }) {
            const std::optional<std::string> id = attribute(element, name);
            if (id && m_targetIds.contains(*id) && !m_page.anchors.contains(*id)) {
                endLine();
                m_page.anchors[*id] = m_page.lines.size();
            }
        }
    }

    void addText(const xmlNode *node)
    {
        std::u32string text = QString::fromStdString(textOf(node)).toStdU32String();
        // HTML white space is a blank wherever it stands.
        std::replace_if(
            text.begin(), text.end(), [](char32_t c) { return c == U'\n' || c == U'\r' || c == U'\f'; },
            U' ');
        if (isBlank(m_current.text) && !isBlank(text))
            m_current.line = lineOf(node);
        m_current.text += text;
        m_current.heading = m_current.heading || m_headingDepth > 0;
    }

    void endLine()
    {
        if (!isBlank(m_current.text))
            m_page.lines.push_back(m_current);
        m_current = {};
    }

    const std::set<std::string> &m_targetIds;
    PageText m_page;
    PageLine m_current;
    int m_headingDepth = 0;
};

} // namespace

PageText readPageText(
    std::string_view bytes, const std::string &where, const std::set<std::string> &targetIds)
{
    const Document page = parseHtml(bytes, where);
    PageWalker walker(targetIds);
    walker.walk(reinterpret_cast<const xmlNode *>(page.get()));
    return walker.take();
}

} // namespace book_tools
