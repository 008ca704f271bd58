// SPDX-License-Identifier: GPL-3.0-or-later
#include "docx_styles.h"

#include "epub_xml.h"

#include <QString>

#include <regex>
#include <set>

namespace book_tools {

namespace {

using namespace epub_xml;

// Outline levels 5 to 8 and "heading 7" to "heading 9" all come out as this level.
constexpr int kDeepestHeading = 6;
// A w:outlineLvl of 9 or more (or an unreadable one) means body text and gives level 0.
constexpr int kBodyTextLevel = 9;

// The w:val of the parent's first child of that name; empty when the parent is null, the child is
// missing or it has no w:val.
std::string valueOf(const xmlNode *parent, std::string_view child)
{
    const std::vector<xmlNode *> found = parent ? childElements(parent, child) : std::vector<xmlNode *>();
    return found.empty() ? std::string() : attribute(found.front(), "val").value_or("");
}

std::string lowered(const std::string &text)
{
    // Through QString, so letters beyond ASCII are lowered too.
    return QString::fromStdString(text).toLower().toStdString();
}

// "heading 1" (the built-in name) or, without styles.xml, "Heading1".
int levelByName(const std::string &name)
{
    // The whole name must match, in any case: "Heading1" and "heading 1" give 1, "heading 7" gives
    // 6, "heading 10" gives 0.
    static const std::regex kHeading("heading ?([1-9])", std::regex::icase);
    std::smatch match;
    if (!std::regex_match(name, match, kHeading))
        return 0;
    return std::min(std::stoi(match[1]), kDeepestHeading);
}

xmlNode *firstChild(const xmlNode *parent, std::string_view name)
{
    const std::vector<xmlNode *> found = childElements(parent, name);
    return found.empty() ? nullptr : found.front();
}

} // namespace

std::optional<int> docxOutlineLevel(const xmlNode *paragraphProperties)
{
    const xmlNode *level = paragraphProperties ? firstChild(paragraphProperties, "outlineLvl") : nullptr;
    if (!level)
        return std::nullopt;
    bool ok = false;
    const int value = QString::fromStdString(attribute(level, "val").value_or("")).toInt(&ok);
    // Returns 0 rather than nullopt, so a style with such a level still stops headingLevel from
    // reading its name or its base.
    if (!ok || value < 0 || value >= kBodyTextLevel)
        return 0;
    // For example w:val 2 gives 3, and w:val 7 gives min(8, 6) = 6.
    return std::min(value + 1, kDeepestHeading);
}

std::optional<DocxNumberingRef> docxNumberingOf(const xmlNode *paragraphProperties)
{
    const xmlNode *numbering = paragraphProperties ? firstChild(paragraphProperties, "numPr") : nullptr;
    if (!numbering)
        return std::nullopt;
    DocxNumberingRef ref { valueOf(numbering, "numId"), 0 };
    // A missing or unreadable w:ilvl reads as 0; any value is kept to 0 to 8.
    ref.level = std::clamp(QString::fromStdString(valueOf(numbering, "ilvl")).toInt(), 0, 8);
    return ref;
}

DocxStyles::DocxStyles(xmlDoc *styles)
{
    if (!styles)
        return;
    // A style without w:type counts as a paragraph style; a w:styleId given twice keeps the later
    // style.
    for (xmlNode *element : findAll(xmlDocGetRootElement(styles), "style")) {
        if (attribute(element, "type").value_or("paragraph") != "paragraph")
            continue;
        const xmlNode *properties = firstChild(element, "pPr");
        m_styles[attribute(element, "styleId").value_or("")] = Style { lowered(valueOf(element, "name")),
            valueOf(element, "basedOn"), docxOutlineLevel(properties), docxNumberingOf(properties) };
    }
}

const DocxStyles::Style *DocxStyles::find(const std::string &styleId) const
{
    const auto found = m_styles.find(styleId);
    return found == m_styles.end() ? nullptr : &found->second;
}

int DocxStyles::headingLevel(const std::string &styleId) const
{
    // Each id is visited once, so a chain A → B → A ends with 0.
    std::set<std::string> seen; // a basedOn loop ends here
    for (std::string id = styleId; !id.empty() && seen.insert(id).second;) {
        const Style *style = find(id);
        if (!style)
            return id == styleId ? levelByName(id) : 0;
        if (style->outlineLevel)
            return *style->outlineLevel;
        if (const int level = levelByName(style->name))
            return level;
        id = style->basedOn;
    }
    return 0;
}

bool DocxStyles::isTitle(const std::string &styleId) const
{
    std::set<std::string> seen;
    for (std::string id = styleId; !id.empty() && seen.insert(id).second;) {
        const Style *style = find(id);
        if (!style)
            return id == styleId && id == "Title";
        // Names are stored lowered, so Word's "Title" matches.
        if (style->name == "title")
            return true;
        id = style->basedOn;
    }
    return false;
}

bool DocxStyles::isContents(const std::string &styleId) const
{
    const Style *style = find(styleId);
    // Only the style itself counts, not its bases; "TOC Heading" matches once lowered.
    return style && (style->name.starts_with("toc ") || style->name == "toc heading");
}

std::optional<DocxNumberingRef> DocxStyles::numbering(const std::string &styleId) const
{
    std::set<std::string> seen;
    for (std::string id = styleId; !id.empty() && seen.insert(id).second;) {
        const Style *style = find(id);
        if (!style)
            return std::nullopt;
        if (style->numbering)
            return style->numbering;
        id = style->basedOn;
    }
    return std::nullopt;
}

} // namespace book_tools
