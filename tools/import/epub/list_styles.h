// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The numbering that style sheets give ordered lists. calibre writes a
// list's letters or roman numbers as a class with list-style-type in its
// style sheet, not as the list's type. None of the project's libraries
// reads CSS, and only this one property of the simplest rules is needed,
// so the rules are read here.

#include "list_label.h"

#include <libxml/tree.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace book_tools {

class ListStyles
{
public:
    // Adds the rules of a style sheet whose selector is one class, alone or
    // on ol (".lettere", "ol.lettere"), that set list-style-type or the
    // keyword of list-style; a later rule wins over an earlier one.
    void addStyleSheet(std::string_view css);
    void add(const ListStyles &other);

    // The numbering of an ordered list as its style attribute sets it, else
    // as the latest rule for one of its classes does; nothing when neither
    // does. "none" and the bullets give ListNumbering::None.
    std::optional<ListNumbering> of(const xmlNode *list) const;

private:
    struct Rule
    {
        std::size_t order;
        ListNumbering numbering;
    };
    std::map<std::string, Rule> m_byClass;
    std::size_t m_rules = 0;
};

} // namespace book_tools
