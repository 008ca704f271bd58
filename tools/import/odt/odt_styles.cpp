// SPDX-License-Identifier: GPL-3.0-or-later
#include "odt_styles.h"

#include "epub_xml.h"

#include <QString>

#include <set>

namespace book_tools {

namespace {

using namespace epub_xml;

// Parses the attribute's text as a whole number through QString::toLong; a missing attribute or
// one that is not a number gives otherwise. For example, "3" gives 3, and "x" or no attribute with
// otherwise 1 gives 1.
long numberOf(const std::optional<std::string> &text, long otherwise)
{
    bool ok = false;
    const long value = text ? QString::fromStdString(*text).toLong(&ok) : 0;
    return ok ? value : otherwise;
}

std::u32string toU32(const std::optional<std::string> &text)
{
    // A missing prefix or suffix becomes an empty string.
    return text ? QString::fromStdString(*text).toStdU32String() : std::u32string();
}

} // namespace

OdtStyles::OdtStyles(xmlDoc *content, xmlDoc *styles)
{
    // content.xml is read first. Because std::map::emplace keeps an existing key, a list or
    // paragraph style named in both documents keeps content.xml's entry.
    read(content);
    read(styles);
}

void OdtStyles::read(xmlDoc *document)
{
    if (!document)
        return;
    xmlNode *root = xmlDocGetRootElement(document);
    for (xmlNode *listStyle : findAll(root, "list-style")) {
        ListLevels levels;
        for (xmlNode *level : childElements(listStyle, "list-level-style-number")) {
            // text:level counts from 1, so level "1" fills slot 0. A missing or non-numeric level
            // gives -1 and is skipped, as is any level above kLevels. Levels that have no number
            // style keep the default, None, and so read as bullets.
            const long index = numberOf(attribute(level, "level"), 0) - 1;
            if (index < 0 || index >= kLevels)
                continue;
            // A missing start-value starts at 1. display-levels is kept within 1..kLevels, so "0"
            // or a missing value shows one level and "12" shows ten.
            levels[std::size_t(index)]
                = OdtListLevel { listNumberingOf(attribute(level, "num-format").value_or("")),
                      toU32(attribute(level, "num-prefix")), toU32(attribute(level, "num-suffix")),
                      numberOf(attribute(level, "start-value"), 1),
                      int(std::clamp(numberOf(attribute(level, "display-levels"), 1), 1L, long(kLevels))) };
        }
        m_listStyles.emplace(attribute(listStyle, "name").value_or(""), levels);
    }
    for (xmlNode *style : findAll(root, "style")) {
        // Only paragraph styles take part in the Title lookup. A style with no parent maps to "",
        // and that ends the walk in isTitle.
        if (attribute(style, "family").value_or("") == "paragraph")
            m_parents.emplace(
                attribute(style, "name").value_or(""), attribute(style, "parent-style-name").value_or(""));
    }
}

const OdtStyles::ListLevels &OdtStyles::listStyle(const std::string &name) const
{
    const auto found = m_listStyles.find(name);
    // An unknown name gets m_bullets, which is default-built with every level None.
    return found == m_listStyles.end() ? m_bullets : found->second;
}

bool OdtStyles::isTitle(const std::string &styleName) const
{
    std::set<std::string> seen; // a loop of parents ends here
    // For example, if Body's parent is Title, isTitle("Body") becomes true on the second pass.
    // With A→B→A, the walk stops when A comes round again and returns false.
    for (std::string name = styleName; !name.empty() && seen.insert(name).second;) {
        if (name == "Title")
            return true;
        const auto parent = m_parents.find(name);
        name = parent == m_parents.end() ? std::string() : parent->second;
    }
    return false;
}

} // namespace book_tools
