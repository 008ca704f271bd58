// SPDX-License-Identifier: GPL-3.0-or-later
#include "epub_page_text.h"

#include "epub_xml.h"
#include "list_label.h"
#include "note_markup.h"

#include <QString>

#include <algorithm>
#include <array>

namespace book_tools {

namespace {

using namespace epub_xml;

constexpr std::array<std::string_view, 12> kSilentElements = { "head", "script", "style", "img", "svg",
    "math", "object", "audio", "video", "noscript", "template", "iframe" };

constexpr std::array<std::string_view, 30> kBlockElements = { "p", "div", "li", "blockquote", "h1", "h2",
    "h3", "h4", "h5", "h6", "section", "article", "header", "footer", "aside", "main", "body", "dd", "dt",
    "dl", "figcaption", "figure", "pre", "table", "tr", "ul", "ol", "hr", "address", "caption" };

constexpr std::array<std::string_view, 3> kUnorderedLists = { "ul", "menu", "dir" };

bool isOneOf(const xmlNode *node, const auto &names)
{
    const std::string_view name = localNameOf(node->name);
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isBlank(const std::u32string &text)
{
    return text.find_first_not_of(U" \t\u00A0") == std::u32string::npos;
}

// LibreOffice writes a page's header and footer (page numbers, running
// titles) as a div titled "header" or "footer"; they are no text of the book.
bool isPageHeaderOrFooter(const xmlNode *element)
{
    if (!isElement(element, "div"))
        return false;
    const std::string title = attribute(element, "title").value_or("");
    return title == "header" || title == "footer";
}

// A bullet written as text before a list item (calibre writes Word's
// bullets so) is no more text than a list's own bullet: "• uno" is "uno".
// Dashes are left alone, as they open dialogue lines.
void dropBullet(std::u32string &line)
{
    static constexpr std::u32string_view kBullets
        = U"\u2022\u25E6\u25AA\u25AB\u25CF\u25CB\u25A0\u25A1\u2023\u2043\u2219";
    constexpr std::u32string_view kBlanks = U" \t\u00A0";
    const std::size_t start = line.find_first_not_of(kBlanks);
    if (start == std::u32string::npos || start + 1 >= line.size()
        || kBullets.find(line[start]) == std::u32string_view::npos
        || kBlanks.find(line[start + 1]) == std::u32string_view::npos)
        return;
    line.erase(0, line.find_first_not_of(kBlanks, start + 1));
}

long numberOf(const std::optional<std::string> &text, long otherwise)
{
    bool ok = false;
    const long value = text ? QString::fromStdString(*text).trimmed().toLong(&ok) : 0;
    return ok ? value : otherwise;
}

// The language of the element's text: its own lang or xml:lang, else its
// nearest ancestor's.
std::string languageOf(const xmlNode *element)
{
    for (const xmlNode *node = element; node && node->type == XML_ELEMENT_NODE; node = node->parent) {
        if (std::optional<std::string> language = attribute(node, "lang"))
            return *language;
    }
    return {};
}

// The numbers of an ordered list still to come; an unordered list has none.
struct ListFrame
{
    ListNumbering numbering = ListNumbering::None;
    long next = 1;
    long step = 1; // -1 for a reversed list
};

ListFrame listFrameOf(const xmlNode *list, const ListStyles &styles)
{
    if (!isElement(list, "ol"))
        return {};
    ListFrame frame { listNumberingOf(attribute(list, "type").value_or("1")), 1, 1 };
    if (frame.numbering == ListNumbering::None)
        frame.numbering = ListNumbering::Decimal;
    // The style sheets win over the type, as in a browser.
    if (const auto styled = styles.of(list))
        frame.numbering = *styled;
    if (attribute(list, "reversed")) {
        frame.step = -1;
        frame.next = long(childElements(list, "li").size());
    }
    frame.next = numberOf(attribute(list, "start"), frame.next);
    return frame;
}

class PageWalker
{
public:
    PageWalker(const std::string &member, const std::set<std::string> &targetIds,
        const std::set<std::string> &noteTargets, const ListStyles &listStyles)
        : m_member(member)
        , m_targetIds(targetIds)
        , m_noteTargets(noteTargets)
        , m_listStyles(listStyles)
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
        if (isOneOf(element, kSilentElements) || note_markup::isBackLink(element)
            || isPageHeaderOrFooter(element))
            return;
        if (isElement(element, "br")) {
            breakLine();
            return;
        }
        if (isElement(element, "q")) {
            quotation(element);
            return;
        }
        if ((isElement(element, "td") || isElement(element, "th")) && m_rowDepth > 0) {
            // A cell's text follows the row's so far after a dash.
            m_cellSeparator = !isBlank(m_current.text);
            walk(element);
            return;
        }
        // A note written as a term and its description (calibre's dl) has
        // its target and back-link in the dt, its text in the dd.
        const bool noteDescription = isElement(element, "dd") && m_noteTerm;
        if (isElement(element, "dt") || isElement(element, "dd"))
            m_noteTerm = isElement(element, "dt") && noteTarget;
        const bool notes = note_markup::isNotes(element) || (noteTarget && blockElement) || noteDescription;
        const int level = note_markup::headingLevel(element);
        const bool block = notes || level > 0 || blockElement;
        const bool link = isElement(element, "a") && attribute(element, "href");
        const bool row = isElement(element, "tr");
        const bool list = isElement(element, "ol") || isOneOf(element, kUnorderedLists);
        const bool preformatted = isElement(element, "pre");
        if (block)
            breakLine();
        if (list) {
            m_lists.push_back(listFrameOf(element, m_listStyles));
            m_label.clear();
        }
        if (isElement(element, "li"))
            startItem(element);
        const int outerLevel = m_headingLevel;
        std::string outerStyle = m_blockStyle;
        if (block && m_rowDepth == 0)
            m_blockStyle = attribute(element, "class").value_or("");
        m_headingLevel = level > 0 && m_headingLevel == 0 ? level : m_headingLevel;
        m_noteDepth += notes ? 1 : 0;
        m_linkDepth += link ? 1 : 0;
        m_rowDepth += row ? 1 : 0;
        m_preDepth += preformatted ? 1 : 0;
        walk(element);
        m_preDepth -= preformatted ? 1 : 0;
        m_rowDepth -= row ? 1 : 0;
        if (block)
            breakLine();
        if (list)
            m_lists.pop_back();
        m_headingLevel = outerLevel;
        m_blockStyle = std::move(outerStyle);
        m_noteDepth -= notes ? 1 : 0;
        m_linkDepth -= link ? 1 : 0;
    }

    // An item of an ordered list starts with its number: "c. ".
    void startItem(const xmlNode *item)
    {
        // A note's number stands for its marker, which is left out.
        if (m_lists.empty() || m_lists.back().numbering == ListNumbering::None || m_noteDepth > 0)
            return;
        ListFrame &list = m_lists.back();
        const long number = numberOf(attribute(item, "value"), list.next);
        list.next = number + list.step;
        m_label = listNumber(number, list.numbering) + U". ";
    }

    void quotation(const xmlNode *element)
    {
        const std::string language = languageOf(element);
        addString(openingQuote(language, m_quoteDepth), element);
        ++m_quoteDepth;
        walk(element);
        --m_quoteDepth;
        addString(closingQuote(language, m_quoteDepth), element);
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
                breakLine();
                m_page.anchors[*id] = m_page.lines.size();
            }
        }
    }

    void addText(const xmlNode *node)
    {
        std::u32string text = QString::fromStdString(textOf(node)).toStdU32String();
        const auto blank = [](char32_t c) { return c == U'\n' || c == U'\r' || c == U'\f'; };
        if (m_preDepth == 0) {
            // HTML white space is a blank wherever it stands.
            std::replace_if(text.begin(), text.end(), blank, U' ');
            addString(text, node);
            return;
        }
        // Preformatted text keeps its lines, as a code block's lines stay
        // lines in the other formats.
        std::size_t start = 0;
        for (std::size_t end = text.find(U'\n'); end != std::u32string::npos; end = text.find(U'\n', start)) {
            std::u32string line = text.substr(start, end - start);
            std::replace_if(line.begin(), line.end(), blank, U' ');
            addString(line, node);
            breakLine();
            start = end + 1;
        }
        std::u32string rest = text.substr(start);
        std::replace_if(rest.begin(), rest.end(), blank, U' ');
        addString(rest, node);
    }

    void addString(const std::u32string &text, const xmlNode *node)
    {
        if (!isBlank(text)) {
            if (m_cellSeparator)
                m_current.text += U" \u2013 ";
            m_cellSeparator = false;
            if (isBlank(m_current.text)) {
                m_current.line = lineOf(node);
                m_current.text += m_label;
                m_label.clear();
            }
        }
        m_current.text += text;
        if (m_linkDepth > 0)
            m_current.linkedLength += text.size();
        if (m_current.headingLevel == 0)
            m_current.headingLevel = m_headingLevel;
        if (m_current.style.empty())
            m_current.style = m_blockStyle;
        m_current.note = m_current.note || m_noteDepth > 0 || m_anchoredNote;
    }

    // Ends the line, but in a table's row, whose cells make one line.
    void breakLine()
    {
        if (m_rowDepth > 0)
            m_current.text += U' ';
        else
            endLine();
    }

    void endLine()
    {
        dropBullet(m_current.text);
        if (!isBlank(m_current.text))
            m_page.lines.push_back(m_current);
        m_current = {};
        m_anchoredNote = false;
    }

    const std::string &m_member;
    const std::set<std::string> &m_targetIds;
    const std::set<std::string> &m_noteTargets;
    const ListStyles &m_listStyles;
    PageText m_page;
    PageLine m_current;
    int m_headingLevel = 0;
    int m_noteDepth = 0;
    int m_linkDepth = 0;
    bool m_anchoredNote = false;
    std::string m_blockStyle;
    std::vector<ListFrame> m_lists;
    std::u32string m_label; // an ordered list item's number, before its first text
    int m_quoteDepth = 0;
    int m_rowDepth = 0;
    int m_preDepth = 0;
    bool m_noteTerm = false; // the last dt was a note's
    bool m_cellSeparator = false;
};

} // namespace

PageText readPageText(xmlDoc *page, const std::string &member, const std::set<std::string> &targetIds,
    const std::set<std::string> &noteTargets, const ListStyles &styleSheets)
{
    ListStyles listStyles = styleSheets;
    for (const xmlNode *style : findAll(xmlDocGetRootElement(page), "style"))
        listStyles.addStyleSheet(textOf(style));
    PageWalker walker(member, targetIds, noteTargets, listStyles);
    walker.walk(reinterpret_cast<const xmlNode *>(page));
    return walker.take();
}

} // namespace book_tools
