// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "docx_styles.h"
#include "list_label.h"

#include <libxml/tree.h>

#include <array>
#include <map>
#include <string>

namespace book_tools {

// The list numbers of word/numbering.xml, counted as the paragraphs come:
// each w:num counts on its own (its start override restarts it), an item
// restarts the levels below its own.
class DocxNumbering
{
public:
    // numbering may be null (a document without lists).
    explicit DocxNumbering(xmlDoc *numbering);

    // The number of the next item of that list and level as its level text
    // writes it ("%1." as "c.", "%1.%2)" as "2.1)"); empty for bullets and
    // for lists numbering.xml does not hold.
    std::u32string nextLabel(const DocxNumberingRef &ref);

private:
    static constexpr int kLevels = 9;
    struct Level
    {
        ListNumbering numbering = ListNumbering::None;
        long start = 1;
        std::string text; // the level text: "%1."
    };
    static Level levelOf(const xmlNode *lvl);

    struct List
    {
        std::array<Level, kLevels> levels;
        std::array<long, kLevels> counts {}; // items so far at each level since it restarted
    };

    std::map<std::string, List> m_lists; // by w:numId
};

} // namespace book_tools
