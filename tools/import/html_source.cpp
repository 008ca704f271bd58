// SPDX-License-Identifier: GPL-3.0-or-later
#include "html_source.h"

#include "epub_page_text.h"
#include "epub_xml.h"
#include "note_markup.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace book_tools {

namespace {

using namespace epub_xml;

std::u32string toU32(const std::string &text)
{
    return QString::fromStdString(text).toStdU32String();
}

bool hasLetters(const std::u32string &text)
{
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return QChar::isLetter(c); });
}

// Takes the page's contents lists out of it (pandoc's --toc writes a nav
// of role doc-toc, an EPUB's contents page is a nav of type toc): they are
// no text of the book. True when there was one.
bool removeContentsLists(xmlNode *node)
{
    bool removed = false;
    for (xmlNode *child = node->children; child;) {
        xmlNode *next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            if (isElement(child, "nav")
                && (attributeHasWord(child, "role", "doc-toc") || attributeHasWord(child, "type", "toc"))) {
                xmlUnlinkNode(child);
                xmlFreeNode(child);
                removed = true;
            } else {
                removed = removeContentsLists(child) || removed;
            }
        }
        child = next;
    }
    return removed;
}

std::vector<SourceText> authorsOf(xmlNode *root, const std::string &path)
{
    std::vector<SourceText> authors;
    for (xmlNode *meta : findAll(root, "meta")) {
        if (QString::fromStdString(attribute(meta, "name").value_or(""))
                .compare("author", Qt::CaseInsensitive)
            != 0)
            continue;
        for (SourceText &author :
            splitAuthors(normalisedText(toU32(attribute(meta, "content").value_or("")), path, lineOf(meta))))
            authors.push_back(std::move(author));
    }
    return authors;
}

} // namespace

DocumentText readHtmlDocument(const std::string &path, std::string_view bytes)
{
    const Document page = parseHtml(bytes, path);
    xmlNode *root = xmlDocGetRootElement(page.get());
    // Notes link within the page: its name stands for the member of an EPUB.
    const std::string member = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    const bool contentsList = root && removeContentsLists(root);
    std::set<std::string> noteTargets;
    note_markup::collectNoteTargets(root, member, noteTargets);
    const PageText text = readPageText(page.get(), member, {}, noteTargets);

    DocumentText document;
    xmlNode *title = findFirst(root, "title");
    document.title
        = normalisedText(title ? toU32(textOf(title)) : std::u32string(), path, title ? lineOf(title) : 0);
    document.frontLines = authorsOf(root, path);
    const auto isTitleBlock = [&](const std::u32string &line) {
        return line == document.title.text
            || std::any_of(document.frontLines.begin(), document.frontLines.end(),
                [&](const SourceText &author) { return author.text == line; });
    };
    bool leading = true;
    for (const PageLine &line : text.lines) {
        SourceText read = normalisedText(line.text, path, line.line);
        if (line.note) {
            if (hasLetters(read.text) && line.headingLevel == 0)
                document.notes.push_back(std::move(read));
            continue;
        }
        leading = leading && isTitleBlock(read.text);
        if (!leading)
            document.lines.push_back(
                ReadingLine { std::move(read), line.headingLevel, 0, false, line.style });
    }
    // A note of several paragraphs is one note: counted by the markers.
    document.noteCount = text.noteMarkers > 0 ? text.noteMarkers : -1;
    if (contentsList)
        document.leftOut.pages.push_back("contents");
    return document;
}

} // namespace book_tools
