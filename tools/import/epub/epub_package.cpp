// SPDX-License-Identifier: GPL-3.0-or-later
#include "epub_package.h"

#include "book_error.h"
#include "epub_xml.h"

#include <QUrl>

#include <map>

namespace book_tools {

namespace {

using namespace epub_xml;

// Far beyond any book, near enough to refuse a crafted one before its
// work grows: the spine can name no more pages than an archive holds
// members (ArchiveLimits).
constexpr std::size_t kMaxSpineItems = 10000;
// Counts the entries of one table of contents, nav or NCX, whichever is read.
constexpr std::size_t kMaxEntries = 50000;
constexpr int kMaxDepth = 32;

// The first entry beyond either limit refuses the whole table, naming its label's line, rather
// than cutting it short; entries never grow past kMaxEntries.
void addEntry(std::vector<EpubEntry> &entries, EpubEntry entry, const std::string &where)
{
    if (entry.depth > kMaxDepth)
        throw book::BookError(
            "the table of contents is nested deeper than " + std::to_string(kMaxDepth) + " levels; not read",
            where, entry.label.line);
    if (entries.size() == kMaxEntries)
        throw book::BookError(
            "the table of contents has more than " + std::to_string(kMaxEntries) + " entries; not read",
            where, entry.label.line);
    entries.push_back(std::move(entry));
}

// Font obfuscation is allowed in books without DRM and hides no text.
bool isFontObfuscation(const std::string &algorithm)
{
    // Only these two algorithms pass; any other, or none given (empty), counts as DRM.
    return algorithm == "http://www.idpf.org/2008/embedding" || algorithm == "http://ns.adobe.com/pdf/enc#RC";
}

void refuseDrm(const EpubArchive &archive, const std::string &archivePath)
{
    const std::string drm = "the EPUB is encrypted (DRM); only EPUBs without DRM can be imported";
    if (archive.has("META-INF/rights.xml"))
        throw book::BookError(drm, archivePath);
    if (!archive.has("META-INF/encryption.xml"))
        return;
    const std::string member = "META-INF/encryption.xml";
    // Parsed and read through the archive's limits like any other member.
    const Document encryption = parseXml(archive.read(member), archivePath + ":" + member);
    for (xmlNode *method : findAll(xmlDocGetRootElement(encryption.get()), "EncryptionMethod")) {
        if (!isFontObfuscation(attribute(method, "Algorithm").value_or("")))
            throw book::BookError(drm, archivePath);
    }
}

std::string packageMember(const EpubArchive &archive, const std::string &archivePath)
{
    const std::string member = "META-INF/container.xml";
    if (!archive.has(member))
        throw book::BookError("not an EPUB: the archive has no " + member, archivePath);
    const Document container = parseXml(archive.read(member), archivePath + ":" + member);
    // The first rootfile wins; its full-path is used as written, not resolved against
    // container.xml.
    const xmlNode *rootfile = findFirst(xmlDocGetRootElement(container.get()), "rootfile");
    const std::optional<std::string> path = rootfile ? attribute(rootfile, "full-path") : std::nullopt;
    if (!path || path->empty())
        throw book::BookError("not an EPUB: no package document named", archivePath + ":" + member);
    if (!archive.has(*path))
        throw book::BookError("not an EPUB: the package document " + *path + " is missing", archivePath);
    return *path;
}

EpubLabel labelOf(const xmlNode *node, const std::string &member)
{
    // The member and line go with the text, so errors and labels can point back to their source.
    return { textOf(node), member, lineOf(node) };
}

// The entries of an EPUB 3 nav list and of the lists nested in its items,
// in document order: the links (or their stand-ins) of the items.
void readNavEntries(xmlNode *list, const std::string &member, const std::string &where, int depth,
    std::vector<EpubEntry> &entries)
{
    // Only direct li children, and of each only its first direct a.
    for (xmlNode *item : childElements(list, "li")) {
        // An item whose heading is a span has no target of its own, but
        // its children do.
        const std::vector<xmlNode *> links = childElements(item, "a");
        const std::optional<std::string> href
            = links.empty() ? std::nullopt : attribute(links.front(), "href");
        // An item without a link adds no entry but its nested lists are still read, one level
        // deeper.
        if (href)
            addEntry(entries, { labelOf(links.front(), member), resolveHref(member, *href), depth }, where);
        for (xmlNode *nested : childElements(item, "ol"))
            readNavEntries(nested, member, where, depth + 1, entries);
    }
}

bool readNav(const EpubArchive &archive, const std::string &archivePath, const std::string &member,
    EpubPackage &package)
{
    const std::string where = archivePath + ":" + member;
    // The nav document is parsed as HTML, the NCX below as XML.
    const Document nav = parseHtml(archive.read(member), where);
    bool found = false;
    for (xmlNode *element : findAll(xmlDocGetRootElement(nav.get()), "nav")) {
        // Only the first toc nav is read; later ones are skipped. Landmarks navs are read however
        // many there are.
        if (attributeHasWord(element, "type", "toc") && !found) {
            if (xmlNode *list = findFirst(element, "ol"))
                readNavEntries(list, member, where, 1, package.entries);
            // Set even when the toc nav has no list: it still counts as navigation, so no NCX is
            // tried.
            found = true;
        } else if (attributeHasWord(element, "type", "landmarks")) {
            for (xmlNode *link : findAll(element, "a")) {
                // A link whose type holds several kinds ("cover titlepage") is recorded once per
                // kind, in notChapters and in markedPages alike.
                for (const char *kind : { "cover", "titlepage", "toc" }) {
                    if (attributeHasWord(link, "type", kind) && attribute(link, "href")) {
                        package.notChapters.push_back(resolveHref(member, *attribute(link, "href")));
                        package.markedPages.emplace_back(package.notChapters.back(), kind);
                    }
                }
            }
        }
    }
    return found;
}

void readNavPoints(xmlNode *parent, const std::string &member, const std::string &where, int depth,
    std::vector<EpubEntry> &entries)
{
    // A navPoint without label text or without content src is skipped, but its own navPoints are
    // still read one level deeper.
    for (xmlNode *point : childElements(parent, "navPoint")) {
        const std::vector<xmlNode *> navLabels = childElements(point, "navLabel");
        xmlNode *label = navLabels.empty() ? nullptr : findFirst(navLabels.front(), "text");
        const std::vector<xmlNode *> contents = childElements(point, "content");
        const std::optional<std::string> source
            = contents.empty() ? std::nullopt : attribute(contents.front(), "src");
        if (label && source)
            addEntry(entries, { labelOf(label, member), resolveHref(member, *source), depth }, where);
        readNavPoints(point, member, where, depth + 1, entries);
    }
}

bool readNcx(const EpubArchive &archive, const std::string &archivePath, const std::string &member,
    EpubPackage &package)
{
    const std::string where = archivePath + ":" + member;
    const Document ncx = parseXml(archive.read(member), where);
    xmlNode *navMap = findFirst(xmlDocGetRootElement(ncx.get()), "navMap");
    // No navMap means no table of contents here; the caller then throws.
    if (!navMap)
        return false;
    readNavPoints(navMap, member, where, 1, package.entries);
    return true;
}

} // namespace

// From "OEBPS/text/ch1.xhtml", "../img/a.png#f" gives member "OEBPS/img/a.png" and fragment "f";
// "../../../x.html" gives "x.html", as the root cannot be climbed; "a%20b.html" gives "a b.html".
EpubTarget resolveHref(const std::string &fromMember, const std::string &href)
{
    // Members are named from the archive's root, which a base URL of its
    // own scheme stands for, so that ".." cannot climb above it.
    QUrl base;
    base.setScheme(QStringLiteral("epub"));
    // DecodedMode takes the member name literally, so a '%' or a space in it is not read as an
    // escape.
    base.setPath(QLatin1Char('/') + QString::fromStdString(fromMember), QUrl::DecodedMode);
    const QUrl url = base.resolved(QUrl(QString::fromStdString(href)));
    EpubTarget target;
    // mid(1) drops the slash that stood for the archive's root.
    target.member = url.path(QUrl::FullyDecoded).mid(1).toStdString();
    target.fragment = url.fragment(QUrl::FullyDecoded).toStdString();
    return target;
}

EpubPackage readEpubPackage(const EpubArchive &archive, const std::string &archivePath)
{
    // Refused before the package document is even looked for.
    refuseDrm(archive, archivePath);
    EpubPackage package;
    package.packageMember = packageMember(archive, archivePath);
    const std::string &opfMember = package.packageMember;
    const Document opf = parseXml(archive.read(opfMember), archivePath + ":" + opfMember);
    xmlNode *root = xmlDocGetRootElement(opf.get());

    // Only the first title element under metadata; every creator, in document order.
    if (xmlNode *metadata = findFirst(root, "metadata")) {
        if (xmlNode *title = findFirst(metadata, "title"))
            package.title = labelOf(title, opfMember);
        for (xmlNode *creator : findAll(metadata, "creator"))
            package.creators.push_back(labelOf(creator, opfMember));
    }

    // An id given twice keeps the later item.
    std::map<std::string, std::string> manifest; // id to member
    std::string navMember;
    std::string ncxByMediaType;
    for (xmlNode *item : findAll(findFirst(root, "manifest"), "item")) {
        const std::string id = attribute(item, "id").value_or("");
        const std::string member = resolveHref(opfMember, attribute(item, "href").value_or("")).member;
        // The first item with the nav property and the first of the NCX media type win.
        if (navMember.empty() && attributeHasWord(item, "properties", "nav"))
            navMember = member;
        if (ncxByMediaType.empty() && attribute(item, "media-type") == "application/x-dtbncx+xml")
            ncxByMediaType = member;
        manifest[id] = member;
    }

    xmlNode *spine = findFirst(root, "spine");
    const std::vector<xmlNode *> itemrefs = findAll(spine, "itemref");
    // Checked before any itemref is looked up; the error names the line of the first one beyond
    // the limit.
    if (itemrefs.size() > kMaxSpineItems)
        throw book::BookError(
            "the spine has more than " + std::to_string(kMaxSpineItems) + " items; not read",
            archivePath + ":" + opfMember, lineOf(itemrefs[kMaxSpineItems]));
    // An idref the manifest lacks is dropped without error; a member named twice stays twice.
    for (xmlNode *itemref : itemrefs) {
        const auto item = manifest.find(attribute(itemref, "idref").value_or(""));
        if (item != manifest.end())
            package.spine.push_back(item->second);
    }
    for (xmlNode *reference : findAll(findFirst(root, "guide"), "reference")) {
        const std::string type = attribute(reference, "type").value_or("");
        // The guide's "title-page" is stored as "titlepage", the same kind the nav landmarks give.
        if (type == "cover" || type == "title-page" || type == "toc") {
            package.notChapters.push_back(resolveHref(opfMember, attribute(reference, "href").value_or("")));
            package.markedPages.emplace_back(
                package.notChapters.back(), type == "title-page" ? "titlepage" : type);
        }
    }

    bool haveNavigation = false;
    // The nav document only counts if the archive holds it; it is then itself a non-chapter, whole
    // (no fragment).
    if (!navMember.empty() && archive.has(navMember)) {
        package.notChapters.push_back({ navMember, "" });
        package.navMember = navMember;
        haveNavigation = readNav(archive, archivePath, navMember, package);
    }
    // The NCX is the one the spine names, else the one of its media type.
    const auto ncx = spine ? manifest.find(attribute(spine, "toc").value_or("")) : manifest.end();
    const std::string ncxMember = ncx != manifest.end() ? ncx->second : ncxByMediaType;
    // The NCX is read only when no toc nav was found.
    if (!haveNavigation && !ncxMember.empty() && archive.has(ncxMember))
        haveNavigation = readNcx(archive, archivePath, ncxMember, package);
    if (!haveNavigation) {
        throw book::BookError("the EPUB has no table of contents (neither a nav document nor an NCX)",
            archivePath + ":" + opfMember);
    }
    return package;
}

} // namespace book_tools
