// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "list_label.h"

#include <libxml/tree.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace book_tools {

// One level of an OpenDocument list style: how its items are numbered.
struct OdtListLevel
{
    ListNumbering numbering = ListNumbering::None; // None for bullets
    std::u32string prefix;
    std::u32string suffix;
    long start = 1;
    int displayLevels = 1; // how many levels the number shows: 2 writes "1.2"
};

// The styles of an OpenDocument text that the reader needs, from
// content.xml's automatic styles and styles.xml's named ones: the list
// styles' numbering and the paragraph styles' parents.
class OdtStyles
{
public:
    static constexpr int kLevels = 10;
    using ListLevels = std::array<OdtListLevel, kLevels>;

    // Either document may be null.
    OdtStyles(xmlDoc *content, xmlDoc *styles);

    // The levels of the list style of that name; all bullets when unknown.
    const ListLevels &listStyle(const std::string &name) const;

    // The paragraph style or one it is based on is "Title".
    bool isTitle(const std::string &styleName) const;

private:
    void read(xmlDoc *document);

    std::map<std::string, ListLevels> m_listStyles;
    std::map<std::string, std::string> m_parents; // paragraph style: its parent
    ListLevels m_bullets;
};

} // namespace book_tools
