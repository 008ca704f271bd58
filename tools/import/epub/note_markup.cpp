// SPDX-License-Identifier: GPL-3.0-or-later
#include "note_markup.h"

#include "epub_package.h"
#include "epub_xml.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace book_tools::note_markup {

namespace {

using namespace epub_xml;

bool hasWordIn(const xmlNode *node, std::string_view attributeName, const auto &words)
{
    for (const std::string_view word : words) {
        if (attributeHasWord(node, attributeName, word))
            return true;
    }
    return false;
}

bool isLink(const xmlNode *node)
{
    return isElement(node, "a") && attribute(node, "href");
}

// An explicit marker: what isNoteMarker takes without knowing the targets.
bool isMarkedNoteMarker(const xmlNode *element)
{
    static const std::set<std::string> kNoTargets;
    return isNoteMarker(element, std::string(), kNoTargets)
        || (isElement(element, "a") && attributeHasWord(element, "class", "noteref"));
}

// The link inside a marker (the marker itself, or the sup's only link).
const xmlNode *markerLink(const xmlNode *marker)
{
    if (isElement(marker, "a"))
        return marker;
    for (const xmlNode *child = marker->children; child; child = child->next) {
        if (isElement(child, "a"))
            return child;
    }
    return nullptr;
}

// A marker outside the notes: its id and its target.
struct Marker
{
    std::string id;
    std::string target; // "member#id"
};

void collect(xmlNode *node, const std::string &member, bool insideNotes, std::set<std::string> &targets,
    std::vector<Marker> &markers)
{
    for (xmlNode *child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const bool notes = insideNotes || isNotes(child);
        if (notes) {
            if (const std::optional<std::string> id = attribute(child, "id"))
                targets.insert(member + "#" + *id);
        } else if (isMarkedNoteMarker(child)) {
            const xmlNode *link = markerLink(child);
            const std::optional<std::string> href = link ? attribute(link, "href") : std::nullopt;
            const EpubTarget target = href ? resolveHref(member, *href) : EpubTarget();
            if (!target.fragment.empty())
                markers.push_back({ member + "#" + attribute(child, "id").value_or(""),
                    target.member + "#" + target.fragment });
            continue;
        }
        collect(child, member, notes, targets, markers);
    }
}

// A link out of the book (calibre marks some of those "footnote-ref" too):
// never a note's marker.
bool linksOut(const xmlNode *link)
{
    const QString href = QString::fromStdString(attribute(link, "href").value_or("")).trimmed();
    static const QRegularExpression kScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return kScheme.match(href).hasMatch();
}

} // namespace

bool isNotes(const xmlNode *element)
{
    constexpr std::array<std::string_view, 6> kTypes
        = { "footnote", "footnotes", "endnote", "endnotes", "rearnote", "rearnotes" };
    constexpr std::array<std::string_view, 4> kRoles
        = { "doc-footnote", "doc-endnote", "doc-endnotes", "doc-footnotes" };
    if (hasWordIn(element, "type", kTypes) || hasWordIn(element, "role", kRoles))
        return true;
    if ((isElement(element, "div") || isElement(element, "section"))
        && attributeHasWord(element, "class", "footnotes"))
        return true;
    // LibreOffice writes each note as a div with an id "sdfootnote1",
    // "sdendnote1" and no type.
    const std::string id = attribute(element, "id").value_or("");
    return isElement(element, "div") && (id.starts_with("sdfootnote") || id.starts_with("sdendnote"))
        && !id.ends_with("anc") && !id.ends_with("sym");
}

bool isNoteMarker(const xmlNode *element, const std::string &member, const std::set<std::string> &noteTargets)
{
    if (isElement(element, "a")) {
        if (linksOut(element))
            return false;
        if (attributeHasWord(element, "type", "noteref") || attributeHasWord(element, "role", "doc-noteref")
            || attributeHasWord(element, "class", "footnote-ref")
            || attributeHasWord(element, "class", "sdfootnoteanc")
            || attributeHasWord(element, "class", "sdendnoteanc"))
            return true;
        const std::optional<std::string> href = attribute(element, "href");
        if (!href || noteTargets.empty())
            return false;
        const EpubTarget target = resolveHref(member, *href);
        return !target.fragment.empty() && noteTargets.contains(target.member + "#" + target.fragment);
    }
    if (!isElement(element, "sup"))
        return false;
    const xmlNode *only = nullptr;
    for (const xmlNode *child = element->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            if (only)
                return false;
            only = child;
        } else if (child->type == XML_TEXT_NODE
            && textOf(child).find_first_not_of(" \t\r\n") != std::string::npos) {
            return false;
        }
    }
    return isLink(only);
}

bool isBackLink(const xmlNode *element)
{
    if (!isElement(element, "a"))
        return false;
    if (attributeHasWord(element, "role", "doc-backlink")
        || attributeHasWord(element, "class", "footnote-back")
        || attributeHasWord(element, "class", "sdfootnotesym")
        || attributeHasWord(element, "class", "sdendnotesym"))
        return true;
    return isBackLinkText(QString::fromStdString(textOf(element)));
}

bool isBackLinkText(QString text)
{
    text = text.trimmed();
    text.remove(QChar(0xFE0E));
    text.remove(QChar(0xFE0F));
    // calibre follows the arrow with the note's number: "←1".
    static const QRegularExpression kArrow(QStringLiteral("^[\u21A9\u2190\u2191][0-9]{0,4}$"));
    return kArrow.match(text).hasMatch();
}

int headingLevel(const xmlNode *element)
{
    const std::string_view name = localNameOf(element->name);
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')
        return name[1] - '0';
    if (attributeHasWord(element, "role", "heading")) {
        const int level = QString::fromStdString(attribute(element, "aria-level").value_or("")).toInt();
        return level >= 1 && level <= 6 ? level : 2;
    }
    if (!isElement(element, "p") && !isElement(element, "div"))
        return 0;
    // Paragraph styles as word processors name them in classes:
    // "Heading_20_1", "heading1", "Heading-2", "Title".
    const QString classes = QString::fromStdString(attribute(element, "class").value_or(""));
    for (const QString &word : classes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString style = word.toLower();
        style.remove(QStringLiteral("_20_")).remove(QLatin1Char('_')).remove(QLatin1Char('-'));
        if (style == QStringLiteral("title"))
            return 1;
        if (style.startsWith(QStringLiteral("heading"))) {
            const int level = style.mid(7).toInt();
            return level >= 1 && level <= 6 ? level : 1;
        }
    }
    return 0;
}

void collectNoteTargets(xmlNode *root, const std::string &member, std::set<std::string> &targets)
{
    if (!root)
        return;
    std::vector<Marker> markers;
    collect(root, member, false, targets, markers);
    // LibreOffice's EPUB 2 writes a note's number as a marker linking back
    // to the marker in the text: of two markers that link each other, the
    // later is the note's.
    std::set<std::string> notes;
    for (std::size_t k = 0; k < markers.size(); ++k) {
        const auto back = std::find_if(markers.begin() + std::ptrdiff_t(k) + 1, markers.end(),
            [&](const Marker &m) { return m.id == markers[k].target && m.target == markers[k].id; });
        if (back != markers.end())
            notes.insert(back->id);
    }
    for (const Marker &marker : markers) {
        if (!notes.contains(marker.id))
            targets.insert(marker.target);
    }
}

namespace {

// The links of a page to places in it and what its elements with an id hold.
struct PageLinks
{
    std::vector<std::pair<std::string, std::string>>
        shortLinks; // the id of the link or of its parent, the fragment
    std::map<std::string, std::set<std::string>> linksIn; // by id, the fragments linked from inside
    std::set<std::string> withHeadings; // ids of elements that are or hold a heading
    std::set<std::string> backLinked; // ids of the nearest elements around a back-link
};

void collectLinks(const xmlNode *node, const std::string &member, const std::string &outerId, PageLinks &page,
    std::vector<std::string> &openIds)
{
    for (const xmlNode *child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const std::optional<std::string> id = attribute(child, "id");
        if (id)
            openIds.push_back(*id);
        if (headingLevel(child) > 0)
            page.withHeadings.insert(openIds.begin(), openIds.end());
        if (isLink(child) && isBackLink(child) && !openIds.empty())
            page.backLinked.insert(openIds.back());
        if (isLink(child)) {
            const EpubTarget target = resolveHref(member, *attribute(child, "href"));
            // A marker is a number or a sign, not a name.
            constexpr qsizetype kLongestMarker = 6;
            const bool shortText = QString::fromStdString(textOf(child)).trimmed().size() <= kLongestMarker;
            if (target.member == member && !target.fragment.empty()) {
                if (shortText)
                    page.shortLinks.emplace_back(id.value_or(outerId), target.fragment);
                for (const std::string &open : openIds)
                    page.linksIn[open].insert(target.fragment);
            }
        }
        collectLinks(child, member, id.value_or(""), page, openIds);
        if (id)
            openIds.pop_back();
    }
}

} // namespace

void collectLinkedNotes(xmlNode *root, const std::string &member, std::set<std::string> &targets)
{
    if (!root)
        return;
    PageLinks page;
    std::vector<std::string> openIds;
    collectLinks(root, member, std::string(), page, openIds);
    std::set<std::string> backLinks;
    for (const auto &[id, fragment] : page.shortLinks) {
        // A heading's link to itself or to the contents is no note's.
        if (id.empty() || id == fragment || backLinks.contains(id) || page.withHeadings.contains(fragment)
            || page.withHeadings.contains(id))
            continue;
        const auto in = page.linksIn.find(fragment);
        if (in != page.linksIn.end() && in->second.contains(id)) {
            targets.insert(member + "#" + fragment);
            backLinks.insert(fragment);
        }
    }
    // A note on a page of its own links back with an arrow (calibre's
    // "←1"), its marker being pages away.
    for (const std::string &id : page.backLinked) {
        if (!page.withHeadings.contains(id))
            targets.insert(member + "#" + id);
    }
}

} // namespace book_tools::note_markup
