// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace book_tools {

// A contents page's label in the languages books are mostly read in
// ("Contents", "Table of Contents", "Indice", "Sommario", "Inhalt",
// "Table des matières", "Índice", "Содержание", ...), in any case.
bool isContentsLabel(const std::u32string &text);

} // namespace book_tools
