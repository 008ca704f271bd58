// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_kinds.h"

#include <QString>

#include <algorithm>

namespace book_tools {

namespace {

// Collapses inner runs of whitespace, trims both ends and then case-folds, so "  The  Title " and
// "the title" compare equal.
QString folded(const std::u32string &text)
{
    return QString::fromStdU32String(text).simplified().toCaseFolded();
}

bool isOneOf(
    const std::u32string &text, const std::u32string &title, const std::vector<std::u32string> &creators)
{
    const QString line = folded(text);
    return line == folded(title)
        || std::any_of(creators.begin(), creators.end(), [&](const auto &c) { return line == folded(c); });
}

} // namespace

std::string pageKindName(PageKind kind)
{
    switch (kind) {
    case PageKind::Cover:
        return "cover";
    case PageKind::TitlePage:
        return "title page";
    case PageKind::Contents:
        return "contents";
    case PageKind::Notes:
        return "notes";
    case PageKind::Text:
        break;
    }
    return "text";
}

PageKind recognisedPageKind(const PageText &page, bool beforeText, const std::u32string &title,
    const std::vector<std::u32string> &creators)
{
    const std::vector<PageLine> &lines = page.lines;
    if (lines.empty())
        return page.image && beforeText ? PageKind::Cover : PageKind::Text;
    // The first line is kept out of these sums so that a contents label does not count against the
    // share of linked text. With a label "Contents" followed by 40 characters of which 20 are
    // linked, 20 * 2 >= 40 and the page is contents.
    std::size_t length = 0;
    std::size_t linked = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        length += lines[i].text.size();
        linked += lines[i].linkedLength;
    }
    if (isContentsLabel(lines.front().text) && linked * 2 >= length)
        return PageKind::Contents;
    // The label is now added back, and every line counts toward the stricter test. With 100
    // characters of which 80 are linked, 80 * 5 >= 100 * 4 and the page is contents.
    length += lines.front().text.size();
    linked += lines.front().linkedLength;
    if (lines.size() >= 3 && linked * 5 >= length * 4)
        return PageKind::Contents;
    // An empty title skips this test, so that a page is never taken for the title page on its
    // creators alone.
    if (!title.empty() && std::all_of(lines.begin(), lines.end(), [&](const PageLine &l) {
            return isOneOf(l.text, title, creators);
        }))
        return PageKind::TitlePage;
    // A page of headings alone holds no note and fails the next test, so it stays text.
    const bool notes = std::all_of(
        lines.begin(), lines.end(), [](const PageLine &l) { return l.note || l.headingLevel > 0; });
    if (notes && std::any_of(lines.begin(), lines.end(), [](const PageLine &l) { return l.note; }))
        return PageKind::Notes;
    return PageKind::Text;
}

} // namespace book_tools
