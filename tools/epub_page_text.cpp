/*
 * Turns one HTML page of an EPUB into a PageText: its non-blank lines, each flagged as heading
 * text or not, and the line index at which each requested anchor id appears. ReadPageText parses
 * the bytes with ParseHtml and hands the document to a PageWalker. Walk recurses through the
 * children, and WalkElement decides for each element whether to skip it, break the line, or
 * recurse into it. Block elements end the current line on entry and exit, and reaching a target id
 * ends it too, so the anchor points at the next line pushed. Take must be called once after
 * walking, to flush the last line.
 */
#include "epub_page_text.h"

#include "epub_xml.h"

#include <QString>

#include <algorithm>
#include <array>

namespace book_tools {

namespace {

using namespace epub_xml;

// Elements whose subtree gives no text and no anchors. Only the element's own id or name is still
// marked, because MarkAnchor runs before this check.
constexpr std::array<std::string_view, 12> kSilentElements = { "head", "script", "style", "img", "svg",
    "math", "object", "audio", "video", "noscript", "template", "iframe" };

// Elements that end the current line both on entry and on exit, so text on either side never
// joins. Unlisted inline elements such as span or em let their text run on.
constexpr std::array<std::string_view, 31> kBlockElements = { "p", "div", "li", "blockquote", "h1", "h2",
    "h3", "h4", "h5", "h6", "section", "article", "header", "footer", "aside", "main", "body", "dd", "dt",
    "dl", "figcaption", "figure", "pre", "table", "tr", "td", "th", "ul", "ol", "hr", "address" };

// Matches on the unprefixed local name, so a prefixed "p" and a bare "p" both match.
bool IsOneOf(const xmlNode *node, const auto &names)
{
    const std::string_view name = LocalName(node->name);
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsHeading(const xmlNode *node)
{
    const std::string_view name = LocalName(node->name);
    // Only h1 to h6 pass; "hr" and "h7" fail the digit test.
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// Note references are dropped from the text. This covers an a tagged noteref by epub:type, role or
// class, and a sup whose only content is one linking a, with blanks allowed around it. For
// example, <sup> <a href="#n1">1</a></sup> is a marker, but <sup>2</sup> is not.
bool IsNoteMarker(const xmlNode *node)
{
    if (IsElement(node, "a")) {
        return AttributeHasWord(node, "type", "noteref") || AttributeHasWord(node, "role", "doc-noteref")
            || AttributeHasWord(node, "class", "footnote-ref");
    }
    if (!IsElement(node, "sup"))
        return false;
    const xmlNode *only = nullptr;
    for (const xmlNode *child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            if (only)
                return false;
            only = child;
        } else if (child->type == XML_TEXT_NODE && !TextOf(child).empty()
            && TextOf(child).find_first_not_of(" \t\r\n") != std::string::npos) {
            return false;
        }
    }
    return IsElement(only, "a") && Attribute(only, "href");
}

// Containers of footnotes or endnotes, recognised by epub:type or role words; their whole content
// is left out of the page text.
bool IsNotes(const xmlNode *node)
{
    for (const std::string_view word :
        { "footnote", "footnotes", "endnote", "endnotes", "rearnote", "rearnotes" }) {
        if (AttributeHasWord(node, "type", word))
            return true;
    }
    return AttributeHasWord(node, "role", "doc-endnotes") || AttributeHasWord(node, "role", "doc-footnote")
        || AttributeHasWord(node, "role", "doc-endnote");
}

// Blank means only spaces, tabs and no-break spaces, and the empty string counts as blank. Line
// breaks have already become spaces in AddText.
bool IsBlank(const std::u32string &text)
{
    return text.find_first_not_of(U" \t\u00A0") == std::u32string::npos;
}

// Holds the finished lines and the line in progress. m_targetIds is kept by reference, so the set
// must outlive the walker.
class PageWalker
{
public:
    explicit PageWalker(const std::set<std::string> &targetIds)
        : m_targetIds(targetIds)
    {
    }

    void Walk(const xmlNode *node)
    {
        for (const xmlNode *child = node->children; child; child = child->next) {
            if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
                AddText(child);
            else if (child->type == XML_ELEMENT_NODE)
                WalkElement(child);
        }
    }

    PageText Take()
    {
        EndLine();
        return std::move(m_page);
    }

private:
    void WalkElement(const xmlNode *element)
    {
        // Marks before the skip, so an anchor on an img or a notes container still gets a
        // position.
        MarkAnchor(element);
        if (IsOneOf(element, kSilentElements) || IsNoteMarker(element) || IsNotes(element))
            return;
        if (IsElement(element, "br")) {
            EndLine();
            return;
        }
        const bool block = IsOneOf(element, kBlockElements);
        if (block)
            EndLine();
        const bool heading = IsHeading(element);
        // A counter rather than a flag, so nested headings stay in heading mode until the
        // outermost one closes.
        m_headingDepth += heading ? 1 : 0;
        Walk(element);
        if (block)
            EndLine();
        m_headingDepth -= heading ? 1 : 0;
    }

    void MarkAnchor(const xmlNode *element)
    {
        for (const char *attribute : { "id", "name" }) {
            const std::optional<std::string> id = Attribute(element, attribute);
            // Only the first occurrence of an id is recorded. EndLine runs first, so the recorded
            // value (the count of lines pushed) is the index that the following text's line will
            // take. With 4 lines pushed, the anchor gets 4 and the next non-blank line becomes
            // lines[4].
            if (id && m_targetIds.contains(*id) && !m_page.anchors.contains(*id)) {
                EndLine();
                m_page.anchors[*id] = m_page.lines.size();
            }
        }
    }

    void AddText(const xmlNode *node)
    {
        std::u32string text = QString::fromStdString(TextOf(node)).toStdU32String();
        // HTML white space is a blank wherever it stands.
        std::replace_if(
            text.begin(), text.end(), [](char32_t c) { return c == U'\n' || c == U'\r' || c == U'\f'; },
            U' ');
        // The line number comes from the first non-blank text node, so indentation-only nodes
        // before it do not set it.
        if (IsBlank(m_current.text) && !IsBlank(text))
            m_current.line = LineOf(node);
        m_current.text += text;
        // Once any part of the line lies inside a heading, the whole line counts as heading.
        m_current.heading = m_current.heading || m_headingDepth > 0;
    }

    void EndLine()
    {
        // A blank line is dropped, and m_current is reset either way, so a blank line's number and
        // heading flag are lost.
        if (!IsBlank(m_current.text))
            m_page.lines.push_back(m_current);
        m_current = {};
    }

    const std::set<std::string> &m_targetIds;
    PageText m_page;
    PageLine m_current;
    int m_headingDepth = 0;
};

} // namespace

PageText ReadPageText(
    std::string_view bytes, const std::string &where, const std::set<std::string> &targetIds)
{
    const Document page = ParseHtml(bytes, where);
    PageWalker walker(targetIds);
    // The cast lets Walk start from the document's top-level children; libxml2 gives xmlDoc the
    // same leading fields as xmlNode, children among them.
    walker.Walk(reinterpret_cast<const xmlNode *>(page.get()));
    return walker.Take();
}

} // namespace book_tools
