// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <libxml/tree.h>

#include <map>
#include <optional>
#include <string>

namespace book_tools {

// Where a paragraph's list number comes from: word/numbering.xml's w:num
// and the level in it.
struct DocxNumberingRef
{
    std::string numId;
    int level = 0;
};

// The paragraph styles of word/styles.xml, each followed up its w:basedOn
// chain. Word stores a built-in style's name in English ("heading 1",
// "Title") whatever the language of its menus, while the style id is
// translated ("Titolo1", "berschrift1"): the name and the outline level
// decide, the id only when styles.xml does not say.
class DocxStyles
{
public:
    // styles may be null (a document without styles.xml).
    explicit DocxStyles(xmlDoc *styles);

    // 1 to 6 for a heading style (its outline level 0 to 5, deeper levels
    // as 6, or the built-in name "heading N"), else 0.
    int headingLevel(const std::string &styleId) const;
    bool isTitle(const std::string &styleId) const;
    // A style of a table of contents: the built-in "toc 1" to "toc 9" and
    // "TOC Heading".
    bool isContents(const std::string &styleId) const;
    std::optional<DocxNumberingRef> numbering(const std::string &styleId) const;

private:
    struct Style
    {
        std::string name; // lower case
        std::string basedOn;
        std::optional<int> outlineLevel;
        std::optional<DocxNumberingRef> numbering;
    };
    const Style *find(const std::string &styleId) const;

    std::map<std::string, Style> m_styles;
};

// The outline level paragraph properties give (0 to 5 as 1 to 6, 6 to 8
// as 6, 9 as body text: 0), when they give one.
std::optional<int> docxOutlineLevel(const xmlNode *paragraphProperties);

// The list numbering paragraph properties give, when they give one.
std::optional<DocxNumberingRef> docxNumberingOf(const xmlNode *paragraphProperties);

} // namespace book_tools
