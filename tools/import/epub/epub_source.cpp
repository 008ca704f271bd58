// SPDX-License-Identifier: GPL-3.0-or-later
#include "epub_source.h"

#include "book_error.h"
#include "chapter_ranges.h"
#include "epub_archive.h"
#include "epub_package.h"
#include "epub_page_text.h"
#include "epub_xml.h"
#include "import_summary.h"
#include "note_markup.h"
#include "page_kinds.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <map>

namespace book_tools {

namespace {

// The list styles of the style sheets a page links to, in their order.
ListStyles linkedListStyles(const EpubArchive &archive, xmlDoc *page, const std::string &member,
    std::map<std::string, ListStyles> &styleSheets)
{
    ListStyles styles;
    for (const xmlNode *link : epub_xml::findAll(xmlDocGetRootElement(page), "link")) {
        const auto href = epub_xml::attribute(link, "href");
        if (!href || !epub_xml::attributeHasWord(link, "rel", "stylesheet"))
            continue;
        const std::string sheet = resolveHref(member, *href).member;
        auto found = styleSheets.find(sheet);
        if (found == styleSheets.end()) {
            found = styleSheets.emplace(sheet, ListStyles()).first;
            if (archive.has(sheet))
                found->second.addStyleSheet(archive.read(sheet));
        }
        styles.add(found->second);
    }
    return styles;
}

// Every page of the reading order, one after the other.
struct ReadingText
{
    std::vector<ReadingLine> lines;
    std::vector<bool> notes; // per line
    std::map<std::string, std::size_t> pageStarts;
    std::map<std::string, std::size_t> anchors; // "member#id"
    std::set<std::string> noteTargets;
    std::vector<PageKind> pageKinds;
    std::map<std::string, PageKind> kindOf; // by member
    std::vector<std::u32string> pageTitles; // the text of each page's <title>
    std::vector<bool>
        counted; // per line: its words count for the book's (no note, no page marked by the EPUB)
    long noteMarkers = 0;
    bool leadingTitle = false; // the title and creators at the start, on a page with text
};

std::u32string toU32(const std::string &text)
{
    return QString::fromStdString(text).toStdU32String();
}

bool isMarked(const EpubPackage &package, const EpubTarget &target)
{
    return std::any_of(package.notChapters.begin(), package.notChapters.end(), [&](const EpubTarget &other) {
        return other.member == target.member && (other.fragment.empty() || other.fragment == target.fragment);
    });
}

PageKind markedKind(const EpubPackage &package, const std::string &member)
{
    for (const auto &[target, kind] : package.markedPages) {
        if (target.member == member)
            return kind == "cover" ? PageKind::Cover
                : kind == "toc"    ? PageKind::Contents
                                   : PageKind::TitlePage;
    }
    return PageKind::Text;
}

std::u32string pageTitle(xmlDoc *page)
{
    xmlNode *title = epub_xml::findFirst(xmlDocGetRootElement(page), "title");
    return title ? normalisedText(toU32(epub_xml::textOf(title)), {}, 0).text : std::u32string();
}

ReadingText readPages(const EpubArchive &archive, const std::string &archivePath, const EpubPackage &package,
    const std::u32string &title, const std::vector<std::u32string> &creators)
{
    std::map<std::string, std::set<std::string>> targetIds;
    std::set<std::string> entryTargets;
    for (const EpubEntry &entry : package.entries) {
        targetIds[entry.target.member].insert(entry.target.fragment);
        entryTargets.insert(entry.target.member + "#" + entry.target.fragment);
    }
    // The notes are known before any page is read, as a note's marker and
    // the note can be pages apart; each page is parsed for that and again
    // for its text, so that only one page's tree is held at a time.
    std::vector<std::string> members;
    std::set<std::string> seen;
    std::set<std::string> linkedNotes;
    ReadingText reading;
    for (const std::string &member : package.spine) {
        if (!seen.insert(member).second)
            continue;
        members.push_back(member);
        const epub_xml::Document document
            = epub_xml::parseHtml(archive.read(member), archivePath + ":" + member);
        note_markup::collectNoteTargets(xmlDocGetRootElement(document.get()), member, reading.noteTargets);
        note_markup::collectLinkedNotes(xmlDocGetRootElement(document.get()), member, linkedNotes);
    }
    // An entry of the contents is a chapter's start, not a note, unless it
    // links back to its marker.
    for (const std::string &target : entryTargets)
        reading.noteTargets.erase(target);
    reading.noteTargets.insert(linkedNotes.begin(), linkedNotes.end());

    std::map<std::string, ListStyles> styleSheets; // member: its rules, each sheet read once
    for (const std::string &member : members) {
        const std::string where = archivePath + ":" + member;
        const epub_xml::Document document = epub_xml::parseHtml(archive.read(member), where);
        const PageText page = readPageText(document.get(), member, targetIds[member], reading.noteTargets,
            linkedListStyles(archive, document.get(), member, styleSheets));
        PageKind kind = markedKind(package, member);
        if (kind == PageKind::Text && member != package.navMember)
            kind = recognisedPageKind(page, reading.lines.empty(), title, creators);
        else if (member == package.navMember)
            kind = PageKind::Contents;
        const bool markedByEpub = kind != PageKind::Text
            && (markedKind(package, member) != PageKind::Text || member == package.navMember);
        const std::size_t pageIndex = reading.pageKinds.size();
        reading.pageKinds.push_back(kind);
        reading.kindOf[member] = kind;
        reading.pageTitles.push_back(pageTitle(document.get()));
        reading.noteMarkers += page.noteMarkers;
        reading.pageStarts[member] = reading.lines.size();
        for (const auto &[id, index] : page.anchors)
            reading.anchors[member + "#" + id] = reading.lines.size() + index;
        // A contents page not headed as one keeps the text around its links
        // (a manual's first page: title, copyright, licence, then contents).
        const bool linksOnly = kind == PageKind::Contents && member != package.navMember
            && !page.lines.empty() && !isContentsLabel(page.lines.front().text);
        for (const PageLine &line : page.lines) {
            const bool linked = !linksOnly || line.linkedLength * 2 >= line.text.size();
            ReadingLine read { normalisedText(line.text, where, line.line), line.headingLevel, pageIndex,
                (kind != PageKind::Text && linked) || line.note, line.style };
            // Grown by appends; the whole book is held this way.
            read.text.text.shrink_to_fit();
            reading.counted.push_back(!line.note && !markedByEpub);
            reading.lines.push_back(std::move(read));
            reading.notes.push_back(line.note);
        }
    }
    return reading;
}

std::size_t positionOf(const ReadingText &reading, const EpubTarget &target)
{
    if (!target.fragment.empty()) {
        const auto anchor = reading.anchors.find(target.member + "#" + target.fragment);
        if (anchor != reading.anchors.end())
            return anchor->second;
    }
    const auto start = reading.pageStarts.find(target.member);
    return start == reading.pageStarts.end() ? kNoPosition : start->second;
}

bool sameText(const std::u32string &a, const std::u32string &b)
{
    return QString::fromStdU32String(a).compare(QString::fromStdU32String(b), Qt::CaseInsensitive) == 0;
}

SourceText labelText(const std::string &archivePath, const EpubLabel &label)
{
    return normalisedText(toU32(label.text), archivePath + ":" + label.member, label.line);
}

// LibreOffice labels a page that holds no heading "Section N": a name that
// no line of the book has says nothing.
bool isMadeUpLabel(const std::u32string &label, const ReadingText &reading)
{
    static const QRegularExpression kSection(QStringLiteral("^Section [0-9]+$"));
    return kSection.match(QString::fromStdU32String(label)).hasMatch()
        && std::none_of(reading.lines.begin(), reading.lines.end(),
            [&](const ReadingLine &line) { return line.text.text == label; });
}

std::vector<ContentsEntry> contentsEntries(
    const std::string &archivePath, const EpubPackage &package, const ReadingText &reading)
{
    std::vector<ContentsEntry> entries;
    for (const EpubEntry &entry : package.entries) {
        ContentsEntry read { labelText(archivePath, entry.label), entry.depth,
            positionOf(reading, entry.target), false };
        const auto kind = reading.kindOf.find(entry.target.member);
        // An entry of a page that holds no text of its own (a cover) would
        // reach the next page's.
        if (isMarked(package, entry.target)
            || (kind != reading.kindOf.end() && kind->second == PageKind::Cover)
            || isMadeUpLabel(read.label.text, reading))
            read.position = kNoPosition;
        // calibre builds a contents from note links, and from the links
        // back from its notes, when it finds no chapter headings.
        read.noteLink = reading.noteTargets.contains(entry.target.member + "#" + entry.target.fragment)
            || (read.position < reading.lines.size() && reading.notes[read.position])
            || note_markup::isBackLinkText(QString::fromStdU32String(read.label.text));
        entries.push_back(std::move(read));
    }
    return entries;
}

// The title and the creators repeated at the start of the text, before
// any entry of the contents, are a title page; so are they at the start of
// an entry not labelled by the title (LibreOffice's entry for a page that
// opens with the title), whose text then starts after them.
void leaveOutLeadingTitle(ReadingText &reading, std::vector<ContentsEntry> &entries,
    const std::u32string &title, const std::vector<std::u32string> &creators)
{
    if (reading.lines.empty())
        return;
    std::size_t first = reading.lines.size();
    for (const ContentsEntry &entry : entries) {
        if (entry.position != kNoPosition && !entry.noteLink
            && !reading.lines[std::min(entry.position, reading.lines.size() - 1)].leftOut)
            first = std::min(first, entry.position);
    }
    std::size_t i = 0;
    while (i < first && reading.lines[i].leftOut)
        ++i;
    const auto isTitleOrCreator = [&](const std::u32string &text) {
        return sameText(text, title) || std::any_of(creators.begin(), creators.end(), [&](const auto &c) {
            return sameText(text, c);
        });
    };
    const bool entryAtTitle = i == first && first < reading.lines.size()
        && std::none_of(entries.begin(), entries.end(),
            [&](const ContentsEntry &e) { return e.position == first && sameText(e.label.text, title); });
    const std::size_t limit = entryAtTitle ? reading.lines.size() : first;
    std::size_t end = i;
    while (end < limit && (reading.lines[end].leftOut || isTitleOrCreator(reading.lines[end].text.text)))
        ++end;
    // Only when nothing but the title and creators stands before the first entry.
    if (end == i || (entryAtTitle ? end == limit : end != first || first == reading.lines.size()))
        return;
    for (std::size_t k = i; k < end; ++k) {
        reading.lines[k].leftOut = true;
    }
    for (ContentsEntry &entry : entries) {
        if (entry.position >= i && entry.position < end)
            entry.position = end;
    }
    reading.leadingTitle = true;
}

// The lines of a chapter, by their index: those not left out, without the
// empty ones at either end nor a first line that repeats its name.
std::vector<std::size_t> chapterLineIndices(const ReadingText &reading, const ChapterRange &range)
{
    std::vector<std::size_t> kept;
    for (std::size_t k = range.start; k < range.end; ++k) {
        if (!reading.lines[k].leftOut)
            kept.push_back(k);
    }
    const auto trim = [&] {
        const auto isEmpty = [&](std::size_t k) { return reading.lines[k].text.text.empty(); };
        kept.erase(kept.begin(), std::find_if_not(kept.begin(), kept.end(), isEmpty));
        kept.erase(std::find_if_not(kept.rbegin(), kept.rend(), isEmpty).base(), kept.end());
    };
    trim();
    if (!kept.empty() && repeatsName(reading.lines[kept.front()].text.text, range.name.text))
        kept.erase(kept.begin());
    trim();
    return kept;
}

// The notes, as a last chapter, each line that is more than its marker.
SourceChapter notesChapter(const ReadingText &reading, const std::string &archivePath)
{
    SourceChapter chapter { normalisedText(U"Note", archivePath, 0), {} };
    for (std::size_t k = 0; k < reading.lines.size(); ++k) {
        const std::u32string &text = reading.lines[k].text.text;
        const bool hasLetters
            = std::any_of(text.begin(), text.end(), [](char32_t c) { return QChar::isLetter(c); });
        if (reading.notes[k] && hasLetters && reading.lines[k].headingLevel == 0)
            chapter.lines.push_back(reading.lines[k].text);
    }
    return chapter;
}

// The words the chapters should hold: those of every line that counts,
// but the lines that the book holds otherwise: the title, the creators, the
// chapter names and the contents' labels (in the headings they were, with
// or without their section numbers, and in a contents page).
long sourceWords(
    const ReadingText &reading, const SourceBook &book, const std::vector<ContentsEntry> &entries)
{
    std::set<QString> named;
    const auto add
        = [&](const std::u32string &text) { named.insert(QString::fromStdU32String(text).toCaseFolded()); };
    add(book.title.text);
    for (const SourceText &line : book.frontLines)
        add(line.text);
    for (const SourceChapter &chapter : book.chapters)
        add(chapter.name.text);
    for (const ContentsEntry &entry : entries)
        add(entry.label.text);
    long words = 0;
    for (std::size_t k = 0; k < reading.lines.size(); ++k) {
        const std::u32string &text = reading.lines[k].text.text;
        if (reading.counted[k]
            && !named.contains(QString::fromStdU32String(withoutSectionNumber(text)).toCaseFolded())
            && !named.contains(QString::fromStdU32String(text).toCaseFolded()))
            words += countWords(text);
    }
    return words;
}

std::u32string firstHeading(const ReadingText &reading)
{
    for (const ReadingLine &line : reading.lines) {
        if (!line.leftOut && line.headingLevel > 0)
            return line.text.text;
    }
    return {};
}

} // namespace

SourceReading readEpubSource(
    const std::string &path, const EpubReadOptions &options, std::optional<std::string_view> bytes)
{
    SourceReading result;
    try {
        const EpubArchive archive(path, bytes);
        const EpubPackage package = readEpubPackage(archive, path);
        const std::string opfPath = path + ":" + package.packageMember;
        SourceBook &book = result.book;
        if (package.title)
            book.title = labelText(path, *package.title);
        std::vector<std::u32string> creators;
        for (const EpubLabel &creator : package.creators) {
            for (SourceText &line : splitAuthors(labelText(path, creator))) {
                creators.push_back(line.text);
                book.frontLines.push_back(std::move(line));
            }
        }
        ReadingText reading = readPages(archive, path, package, book.title.text, creators);
        std::vector<ContentsEntry> entries = contentsEntries(path, package, reading);
        if (book.title.text.empty()) {
            const auto named = std::find_if(reading.pageTitles.begin(), reading.pageTitles.end(),
                [](const std::u32string &t) { return !t.empty(); });
            book.title = normalisedText(
                named != reading.pageTitles.end() ? *named : firstHeading(reading), opfPath, 0);
            if (!options.titleGiven) {
                result.findings.push_back(book.title.text.empty()
                        ? makeError(opfPath, 0,
                            "no title: the package document has no dc:title; give one with --title")
                        : makeWarning(opfPath, 0,
                            "no dc:title; the title is '" + toUtf8(book.title.text)
                                + "' (--title gives another)"));
            }
        }
        leaveOutLeadingTitle(reading, entries, book.title.text, creators);
        // The chapters take their lines from the reading instead of a copy
        // of them, once the words of the source are counted.
        std::vector<std::vector<std::size_t>> chapterLines;
        for (const ChapterRange &range : chapterRanges(entries, reading.lines, options.level, book.title)) {
            std::vector<std::size_t> lines = chapterLineIndices(reading, range);
            if (!lines.empty()) {
                book.chapters.push_back({ range.name, {} });
                chapterLines.push_back(std::move(lines));
            }
        }
        if (options.keepNotes) {
            SourceChapter notes = notesChapter(reading, path);
            if (!notes.lines.empty())
                book.chapters.push_back(std::move(notes));
        } else {
            book.leftOut.notes = reading.noteMarkers;
        }
        book.sourceWords = sourceWords(reading, book, entries);
        for (std::size_t c = 0; c < chapterLines.size(); ++c) {
            book.chapters[c].lines.reserve(chapterLines[c].size());
            for (const std::size_t k : chapterLines[c])
                book.chapters[c].lines.push_back(std::move(reading.lines[k].text));
        }
        if (reading.leadingTitle)
            book.leftOut.pages.push_back(pageKindName(PageKind::TitlePage));
        for (const PageKind kind : reading.pageKinds) {
            if (kind != PageKind::Text && (kind != PageKind::Notes || !options.keepNotes))
                book.leftOut.pages.push_back(pageKindName(kind));
        }
        if (book.chapters.empty())
            result.findings.push_back(makeError(
                path, 0, "no chapter: the EPUB holds no text outside its cover, title, contents and notes"));
    } catch (const book::BookError &e) {
        result.book = {};
        result.findings.push_back(makeError(e.path().empty() ? path : e.path(), e.line(), e.what()));
    }
    return result;
}

} // namespace book_tools
