// SPDX-License-Identifier: GPL-3.0-or-later
#include "epub_page_text.h"

#include "epub_xml.h"
#include "note_markup.h"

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

bool isBlank(const std::u32string &text)
{
    return text.find_first_not_of(U" \t\u00A0") == std::u32string::npos;
}

class PageWalker
{
public:
    PageWalker(const std::string &member, const std::set<std::string> &targetIds,
        const std::set<std::string> &noteTargets)
        : m_member(member)
        , m_targetIds(targetIds)
        , m_noteTargets(noteTargets)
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
        const bool noteTarget = isNoteTarget(element);
        const bool blockElement = isOneOf(element, kBlockElements);
        // An anchor of a note makes the line it opens a note; its number,
        // a link back to the marker, is no text.
        if (noteTarget && !blockElement) {
            m_anchoredNote = true;
            if (note_markup::isNoteMarker(element, m_member, {}))
                return;
        }
        if (note_markup::isNoteMarker(element, m_member, m_noteTargets)) {
            m_page.noteMarkers += m_noteDepth == 0 ? 1 : 0;
            return;
        }
        if (isElement(element, "img") || isElement(element, "svg"))
            m_page.image = true;
        if (isOneOf(element, kSilentElements) || note_markup::isBackLink(element))
            return;
        if (isElement(element, "br")) {
            endLine();
            return;
        }
        const bool notes = note_markup::isNotes(element) || (noteTarget && blockElement);
        const int level = note_markup::headingLevel(element);
        const bool block = notes || level > 0 || blockElement;
        const bool link = isElement(element, "a") && attribute(element, "href");
        if (block)
            endLine();
        const int outerLevel = m_headingLevel;
        std::string outerStyle = m_blockStyle;
        if (block)
            m_blockStyle = attribute(element, "class").value_or("");
        m_headingLevel = level > 0 && m_headingLevel == 0 ? level : m_headingLevel;
        m_noteDepth += notes ? 1 : 0;
        m_linkDepth += link ? 1 : 0;
        walk(element);
        if (block)
            endLine();
        m_headingLevel = outerLevel;
        m_blockStyle = std::move(outerStyle);
        m_noteDepth -= notes ? 1 : 0;
        m_linkDepth -= link ? 1 : 0;
    }

    bool isNoteTarget(const xmlNode *element) const
    {
        const std::optional<std::string> id = attribute(element, "id");
        return id && !m_noteTargets.empty() && m_noteTargets.contains(m_member + "#" + *id);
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
        if (m_linkDepth > 0)
            m_current.linkedLength += text.size();
        if (m_current.headingLevel == 0)
            m_current.headingLevel = m_headingLevel;
        if (m_current.style.empty())
            m_current.style = m_blockStyle;
        m_current.note = m_current.note || m_noteDepth > 0 || m_anchoredNote;
    }

    void endLine()
    {
        if (!isBlank(m_current.text))
            m_page.lines.push_back(m_current);
        m_current = {};
        m_anchoredNote = false;
    }

    const std::string &m_member;
    const std::set<std::string> &m_targetIds;
    const std::set<std::string> &m_noteTargets;
    PageText m_page;
    PageLine m_current;
    int m_headingLevel = 0;
    int m_noteDepth = 0;
    int m_linkDepth = 0;
    bool m_anchoredNote = false;
    std::string m_blockStyle;
};

} // namespace

PageText readPageText(xmlDoc *page, const std::string &member, const std::set<std::string> &targetIds,
    const std::set<std::string> &noteTargets)
{
    PageWalker walker(member, targetIds, noteTargets);
    walker.walk(reinterpret_cast<const xmlNode *>(page));
    return walker.take();
}

} // namespace book_tools
