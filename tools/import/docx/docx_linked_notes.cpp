// SPDX-License-Identifier: GPL-3.0-or-later
#include "docx_linked_notes.h"

#include "epub_xml.h"
#include "note_markup.h"

#include <QRegularExpression>

#include <map>
#include <string>

namespace book_tools {

namespace {

using namespace epub_xml;

const xmlNode *paragraphAround(const xmlNode *node)
{
    // Climbs the parents to the nearest element isElement calls "p". It returns null when there is
    // none, for example for a node outside any paragraph.
    while (node && !isElement(node, "p"))
        node = node->parent;
    return node;
}

const xmlNode *linkAround(const xmlNode *node)
{
    // The same climb, to the enclosing hyperlink element.
    while (node && !isElement(node, "hyperlink"))
        node = node->parent;
    return node;
}

// What a note's marker or its way back shows: an arrow, or a short number
// or sign ("12", "[3]", "*"), never words.
bool isMarkerText(const std::string &text)
{
    const QString shown = QString::fromStdString(text).trimmed();
    // An optional opening bracket, one to four digits, asterisks, daggers or double daggers, and
    // an optional closing bracket, checked on the trimmed text: "12", "[3]", "*" and "††" match,
    // "Note 3" does not.
    static const QRegularExpression kMarker(QStringLiteral("^\\[?[0-9*\u2020\u2021]{1,4}\\]?$"));
    return note_markup::isBackLinkText(shown) || kMarker.match(shown).hasMatch();
}

} // namespace

DocxLinkedNotes findLinkedNotes(xmlNode *body)
{
    DocxLinkedNotes notes;
    // emplace keeps the first bookmark of a repeated name.
    std::map<std::string, const xmlNode *> bookmarks; // name: the bookmarkStart
    for (const xmlNode *bookmark : findAll(body, "bookmarkStart")) {
        if (const auto name = attribute(bookmark, "name"))
            bookmarks.emplace(*name, bookmark);
    }
    const auto bookmarkNamed = [&bookmarks](const xmlNode *link) -> const xmlNode * {
        const auto anchor = attribute(link, "anchor");
        const auto found = anchor ? bookmarks.find(*anchor) : bookmarks.end();
        return found == bookmarks.end() ? nullptr : found->second;
    };
    // Each hyperlink that shows marker text is treated as a possible back-link. Its anchor must
    // lead to a bookmark inside another hyperlink, the marker. The marker's own anchor must lead
    // to a bookmark in the back-link's paragraph, and the marker must stand in a different
    // paragraph and also show marker text.
    for (const xmlNode *backLink : findAll(body, "hyperlink")) {
        if (!isMarkerText(textOf(backLink)))
            continue;
        const xmlNode *markerBookmark = bookmarkNamed(backLink);
        const xmlNode *marker = markerBookmark ? linkAround(markerBookmark) : nullptr;
        const xmlNode *note = paragraphAround(backLink);
        const xmlNode *target = marker ? bookmarkNamed(marker) : nullptr;
        if (!note || !target || paragraphAround(target) != note || paragraphAround(marker) == note
            || !isMarkerText(textOf(marker)))
            continue;
        // Sets, so a paragraph with several back-links is recorded once.
        notes.paragraphs.insert(note);
        notes.links.insert(marker);
        notes.links.insert(backLink);
    }
    return notes;
}

} // namespace book_tools
