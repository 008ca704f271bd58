// SPDX-License-Identifier: GPL-3.0-or-later
#include "odt_source.h"

#include "book_error.h"
#include "epub_archive.h"
#include "epub_xml.h"
#include "odt_styles.h"

#include <QString>

#include <algorithm>
#include <array>

namespace book_tools {

namespace {

using namespace epub_xml;

// Heading levels are kept between 1 and this deepest level, so an outline-level of 9 is read as 6.
constexpr int kDeepestHeading = 6;

// Elements whose content is never read as body text. In walkInline a "note" is caught before this
// list is checked, so notes inside a paragraph still reach note(), while a block-level note is
// skipped.
constexpr std::array<std::string_view, 12> kSilentElements
    = { "note", "annotation", "annotation-end", "frame", "custom-shape", "ruby-text", "tracked-changes",
          "table-of-content", "alphabetical-index", "illustration-index", "object-index", "bibliography" };

// Converts the UTF-8 text that libxml2 returns to UTF-32 through QString, so the text can be
// handled one code point at a time.
std::u32string toU32(const std::string &text)
{
    return QString::fromStdString(text).toStdU32String();
}

// Treats space, tab and no-break space as blank; an empty string is blank too.
bool isBlank(const std::u32string &text)
{
    return text.find_first_not_of(U" \t\u00A0") == std::u32string::npos;
}

bool isOneOf(const xmlNode *node, const auto &names)
{
    return std::find(names.begin(), names.end(), localNameOf(node->name)) != names.end();
}

// Gives otherwise when the attribute is absent or not a whole number, so "3" gives 3, while "x" or
// no attribute gives otherwise.
long numberOf(const std::optional<std::string> &text, long otherwise)
{
    bool ok = false;
    const long value = text ? QString::fromStdString(*text).toLong(&ok) : 0;
    return ok ? value : otherwise;
}

// The numbers of a list and the lists inside it.
struct ListCounts
{
    // The number last given at each list level.
    std::array<long, OdtStyles::kLevels> numbers {};
    // Whether a level has had an item since its parent level's last item; a level that has not
    // restarts at its style's start value.
    std::array<bool, OdtStyles::kLevels> started {};
};

// Builds reading lines from the body of content.xml, keeping state for the current line, the
// current list and the enclosing table rows as it descends.
class OdtWalker
{
public:
    OdtWalker(const OdtStyles &styles, std::string where)
        : m_styles(styles)
        , m_where(std::move(where))
    {
    }

    void walkBlocks(const xmlNode *parent)
    {
        for (const xmlNode *child = parent->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            // A table of contents is recorded before the silent-element check skips its text.
            if (isElement(child, "table-of-content"))
                contentsPages = 1;
            if (isOneOf(child, kSilentElements))
                continue;
            // A heading without a usable outline-level is read as level 1.
            if (isElement(child, "h"))
                paragraph(child,
                    int(std::clamp(
                        numberOf(attribute(child, "outline-level"), 1), 1L, long(kDeepestHeading))));
            else if (isElement(child, "p"))
                paragraph(child, 0);
            else if (isElement(child, "list"))
                list(child);
            else if (isElement(child, "table"))
                table(child);
            else if (isElement(child, "section") || isElement(child, "numbered-paragraph")
                || isElement(child, "text"))
                walkBlocks(child);
        }
    }

    std::vector<ReadingLine> lines;
    std::vector<std::u32string> titles; // the Title-styled paragraphs
    std::vector<SourceText> notes;
    long noteCount = 0; // the notes whose lines notes holds
    // Set to 1 once any table of contents is met; readOdtDocument then records a left-out contents
    // page.
    int contentsPages = 0;

private:
    void paragraph(const xmlNode *element, int level)
    {
        // Inside a table row, a paragraph joins the row's line after a blank instead of ending a
        // line of its own.
        if (m_rowDepth > 0) {
            addText(U" ", element);
            walkInline(element);
            return;
        }
        // The level is set before walkInline, because walkInline turns a line break inside a
        // heading into a blank.
        m_level = level;
        walkInline(element);
        // Title-styled text moves to titles; clearing m_text first makes endLine add no line for
        // it.
        if (m_styles.isTitle(attribute(element, "style-name").value_or(""))) {
            if (!isBlank(m_text))
                titles.push_back(normalisedText(m_text, m_where, m_line).text);
            m_text.clear();
        }
        endLine();
        m_level = 0;
        // Drops a list label that no text used, so it cannot go in front of the next paragraph.
        m_label.clear();
    }

    void list(const xmlNode *element)
    {
        const std::string outerStyle = m_listStyle;
        if (const std::optional<std::string> name = attribute(element, "style-name"))
            m_listStyle = *name;
        const bool top = m_listDepth == 0;
        // Only an outermost list restarts the counts, and only when it has no
        // continue-numbering="true" and no continue-list attribute.
        if (top && attribute(element, "continue-numbering").value_or("") != "true"
            && !attribute(element, "continue-list"))
            m_counts = {};
        const OdtStyles::ListLevels &levels = m_styles.listStyle(m_listStyle);
        // Lists nested deeper than the style's levels use its last level.
        const auto level = std::size_t(std::min(m_listDepth, OdtStyles::kLevels - 1));
        ++m_listDepth;
        for (const xmlNode *item = element->children; item; item = item->next) {
            if (isElement(item, "list-item")) {
                long &number = m_counts.numbers[level];
                // A start-value on the item wins; otherwise the item follows the previous number
                // at its level, or takes the style's start. With start 1, three items are numbered
                // 1, 2, 3.
                number = numberOf(attribute(item, "start-value"),
                    m_counts.started[level] ? number + 1 : levels[level].start);
                m_counts.started[level] = true;
                // Clearing the deeper levels makes a later sublist begin again at its own start.
                for (std::size_t deeper = level + 1; deeper < m_counts.started.size(); ++deeper)
                    m_counts.started[deeper] = false;
                // The label is stored rather than written, so addText can put it before the item's
                // first non-blank text.
                m_label = labelOf(levels, level);
                walkBlocks(item);
            } else if (isElement(item, "list-header")) {
                walkBlocks(item);
            }
        }
        --m_listDepth;
        m_listStyle = outerStyle;
    }

    std::u32string labelOf(const OdtStyles::ListLevels &levels, std::size_t level) const
    {
        const OdtListLevel &own = levels[level];
        if (own.numbering == ListNumbering::None)
            return {};
        std::u32string number;
        // With displayLevels 2 at the second level, first is 0, so both levels are shown: counts 2
        // and 1 give "2.1", and a suffix "." gives "2.1. ".
        const std::size_t first = level + 1 - std::min(std::size_t(own.displayLevels), level + 1);
        for (std::size_t shown = first; shown <= level; ++shown) {
            if (!number.empty())
                number += U'.';
            number += listNumber(
                m_counts.numbers[shown], shown == level ? own.numbering : levels[shown].numbering);
        }
        return own.prefix + number + own.suffix + U" ";
    }

    void table(const xmlNode *element)
    {
        // A nested table's rows go into the row of the cell that holds it.
        const bool nested = m_rowDepth > 0;
        for (const xmlNode *row : partsOf(element, "table-row")) {
            ++m_rowDepth;
            for (const xmlNode *cell : partsOf(row, "table-cell")) {
                // Set only when the row already has text, so empty cells add no extra " – ".
                m_separator = !isBlank(m_text);
                walkBlocks(cell);
            }
            --m_rowDepth;
            // Reset so that the next row does not start with a separator.
            m_separator = false;
            if (!nested)
                endLine();
        }
    }

    // The rows of a table (also in its header and row groups) or the cells
    // of a row.
    static std::vector<const xmlNode *> partsOf(const xmlNode *parent, std::string_view name)
    {
        std::vector<const xmlNode *> parts;
        for (const xmlNode *child = parent->children; child; child = child->next) {
            if (isElement(child, name)) {
                parts.push_back(child);
            } else if (isElement(child, "table-header-rows") || isElement(child, "table-rows")
                || isElement(child, "table-row-group")) {
                // Rows in header, body and group elements are flattened in document order.
                const std::vector<const xmlNode *> inner = partsOf(child, name);
                parts.insert(parts.end(), inner.begin(), inner.end());
            }
        }
        return parts;
    }

    void walkInline(const xmlNode *parent)
    {
        for (const xmlNode *child = parent->children; child; child = child->next) {
            if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
                std::u32string text = toU32(textOf(child));
                // White space in the XML is a blank; text:s and text:tab write the real ones.
                std::replace_if(
                    text.begin(), text.end(),
                    [](char32_t c) { return c == U'\n' || c == U'\r' || c == U'\t'; }, U' ');
                addText(text, child);
            } else if (child->type != XML_ELEMENT_NODE) {
                continue;
            } else if (isElement(child, "note")) {
                note(child);
            } else if (isElement(child, "s") || isElement(child, "tab")) {
                addText(U" ", child);
            } else if (isElement(child, "line-break")) {
                // A line break in a heading or table cell becomes a blank; anywhere else it ends
                // the line, and the text after it starts a new line at the same level.
                if (m_rowDepth > 0 || m_level > 0)
                    addText(U" ", child);
                else
                    endLine();
            } else if (!isOneOf(child, kSilentElements)) {
                walkInline(child);
            }
        }
    }

    void note(const xmlNode *element)
    {
        ++noteCount;
        // A separate walker keeps the note's lines apart from the line being built here. Each line
        // of the note body becomes one entry, so a note with two paragraphs adds two entries yet
        // counts once.
        OdtWalker body(m_styles, m_where);
        for (const xmlNode *part : childElements(element, "note-body"))
            body.walkBlocks(part);
        for (ReadingLine &line : body.lines)
            notes.push_back(std::move(line.text));
    }

    void addText(const std::u32string &text, const xmlNode *node)
    {
        // Blanks are kept but do not start a line, so they neither take its place nor set off the
        // separator or the label.
        if (isBlank(text)) {
            m_text += text;
            return;
        }
        if (m_separator) {
            m_text += U" \u2013 ";
            m_separator = false;
        }
        // The first non-blank text sets the line's place and replaces any leading blanks with the
        // pending label. With label "1. " and the text "Apples", the line becomes "1. Apples".
        if (isBlank(m_text)) {
            m_line = lineOf(node);
            m_text = m_label;
            m_label.clear();
        }
        m_text += text;
    }

    void endLine()
    {
        // A line holding only blanks is dropped.
        if (!isBlank(m_text))
            lines.push_back(ReadingLine { normalisedText(m_text, m_where, m_line), m_level, 0, false, {} });
        m_text.clear();
    }

    const OdtStyles &m_styles;
    std::string m_where;
    std::u32string m_text;
    // The source line of the current line's first non-blank text.
    long m_line = 0;
    int m_level = 0;
    std::u32string m_label; // the list number, written before the item's first text
    std::string m_listStyle;
    int m_listDepth = 0;
    ListCounts m_counts;
    int m_rowDepth = 0;
    bool m_separator = false; // a cell's text follows another's
};

// The archive, refused in the words of its format when it is none.
EpubArchive openArchive(const std::string &path, std::optional<std::string_view> bytes)
{
    // Bytes are checked only when they are given, and the check is only the ZIP local-header
    // signature.
    if (bytes && !bytes->starts_with("PK\x03\x04"))
        throw book::BookError("not an OpenDocument text: the file is not a ZIP archive", path);
    return EpubArchive(path, bytes);
}

epub_xml::Document optionalPart(
    const EpubArchive &archive, const std::string &path, const std::string &member)
{
    // A missing member gives an empty document, which metadataText treats as having no values.
    if (!archive.has(member))
        return nullptr;
    return parseXml(archive.read(member), path + ":" + member);
}

SourceText metadataText(xmlDoc *meta, std::string_view name, const std::string &where)
{
    xmlNode *element = meta ? findFirst(xmlDocGetRootElement(meta), name) : nullptr;
    // An absent element gives empty text with place 0.
    return normalisedText(
        element ? toU32(textOf(element)) : std::u32string(), where, element ? lineOf(element) : 0);
}

} // namespace

DocumentText readOdtDocument(const std::string &path, std::optional<std::string_view> bytes)
{
    const EpubArchive archive = openArchive(path, bytes);
    const std::string contentMember = "content.xml";
    // content.xml is required; styles.xml and meta.xml may be missing.
    const epub_xml::Document content = parseXml(archive.read(contentMember), path + ":" + contentMember);
    const epub_xml::Document stylesPart = optionalPart(archive, path, "styles.xml");
    const epub_xml::Document meta = optionalPart(archive, path, "meta.xml");
    const OdtStyles styles(content.get(), stylesPart.get());

    OdtWalker walker(styles, path + ":" + contentMember);
    if (xmlNode *body = findFirst(xmlDocGetRootElement(content.get()), "body"))
        walker.walkBlocks(body);

    DocumentText text;
    const std::string metaPath = path + ":meta.xml";
    SourceText title = metadataText(meta.get(), "title", metaPath);
    if (title.text.empty() && !walker.titles.empty())
        title = normalisedText(walker.titles.front(), path + ":" + contentMember, 0);
    SourceText creator = metadataText(meta.get(), "creator", metaPath);
    if (creator.text.empty())
        creator = metadataText(meta.get(), "initial-creator", metaPath);
    setTitleBlock(text, std::move(title), creator, std::move(walker.lines));
    text.notes = std::move(walker.notes);
    text.noteCount = walker.noteCount;
    if (walker.contentsPages > 0)
        text.leftOut.pages.push_back("contents");
    return text;
}

} // namespace book_tools
