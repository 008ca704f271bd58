// SPDX-License-Identifier: GPL-3.0-or-later
#include "contents_label.h"

#include <QString>

#include <algorithm>
#include <array>

namespace book_tools {

// Returns true only when the whole text, and not just a part of it, equals one of the labels in
// kLabels.
bool isContentsLabel(const std::u32string &text)
{
    static const std::array<QString, 16> kLabels = { "contents", "table of contents", "toc", "indice",
        "sommario", "inhalt", "inhaltsverzeichnis", "table des matières", "sommaire", "índice",
        "índice general", "содержание", "оглавление", "spis treści", "inhoud", "innehåll" };
    // simplified() trims the ends and turns each run of whitespace into one space, and case
    // folding evens out the letters, so " Table  OF\tContents " matches "table of contents". The
    // labels are folded at each comparison, so how they are spelled in kLabels does not matter.
    const QString label = QString::fromStdU32String(text).simplified().toCaseFolded();
    return std::any_of(
        kLabels.begin(), kLabels.end(), [&](const QString &l) { return label == l.toCaseFolded(); });
}

} // namespace book_tools
