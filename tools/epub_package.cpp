#include "epub_package.h"

#include "book_error.h"
#include "epub_xml.h"

#include <cctype>
#include <map>

namespace book_tools {

namespace {

using namespace epub_xml;

// Font obfuscation is allowed in books without DRM and hides no text.
bool IsFontObfuscation(const std::string &algorithm)
{
    return algorithm == "http://www.idpf.org/2008/embedding" || algorithm == "http://ns.adobe.com/pdf/enc#RC";
}

void RefuseDrm(const EpubArchive &archive, const std::string &archivePath)
{
    const std::string drm = "the EPUB is encrypted (DRM); only EPUBs without DRM can be imported";
    if (archive.Has("META-INF/rights.xml"))
        throw book::BookError(drm, archivePath);
    if (!archive.Has("META-INF/encryption.xml"))
        return;
    const std::string member = "META-INF/encryption.xml";
    const Document encryption = ParseXml(archive.Read(member), archivePath + ":" + member);
    for (xmlNode *method : FindAll(xmlDocGetRootElement(encryption.get()), "EncryptionMethod")) {
        if (!IsFontObfuscation(Attribute(method, "Algorithm").value_or("")))
            throw book::BookError(drm, archivePath);
    }
}

std::string PackageMember(const EpubArchive &archive, const std::string &archivePath)
{
    const std::string member = "META-INF/container.xml";
    if (!archive.Has(member))
        throw book::BookError("not an EPUB: the archive has no " + member, archivePath);
    const Document container = ParseXml(archive.Read(member), archivePath + ":" + member);
    const xmlNode *rootfile = FindFirst(xmlDocGetRootElement(container.get()), "rootfile");
    const std::optional<std::string> path = rootfile ? Attribute(rootfile, "full-path") : std::nullopt;
    if (!path || path->empty())
        throw book::BookError("not an EPUB: no package document named", archivePath + ":" + member);
    if (!archive.Has(*path))
        throw book::BookError("not an EPUB: the package document " + *path + " is missing", archivePath);
    return *path;
}

EpubLabel LabelOf(const xmlNode *node, const std::string &member)
{
    return { TextOf(node), member, LineOf(node) };
}

// The top-level entries of an EPUB 3 nav: the links (or their stand-ins)
// of the first list's items.
void ReadNavEntries(xmlNode *nav, const std::string &member, std::vector<EpubEntry> &entries)
{
    xmlNode *list = FindFirst(nav, "ol");
    if (!list)
        return;
    for (xmlNode *item : ChildElements(list, "li")) {
        // An item whose heading is a span has no target of its own.
        const std::vector<xmlNode *> links = ChildElements(item, "a");
        const std::optional<std::string> href
            = links.empty() ? std::nullopt : Attribute(links.front(), "href");
        if (!href)
            continue;
        xmlNode *link = links.front();
        entries.push_back({ LabelOf(link, member), ResolveHref(member, *href) });
    }
}

bool ReadNav(const EpubArchive &archive, const std::string &archivePath, const std::string &member,
    EpubPackage &package)
{
    const Document nav = ParseHtml(archive.Read(member), archivePath + ":" + member);
    bool found = false;
    for (xmlNode *element : FindAll(xmlDocGetRootElement(nav.get()), "nav")) {
        if (AttributeHasWord(element, "type", "toc") && !found) {
            ReadNavEntries(element, member, package.entries);
            found = true;
        } else if (AttributeHasWord(element, "type", "landmarks")) {
            for (xmlNode *link : FindAll(element, "a")) {
                const bool skipped = AttributeHasWord(link, "type", "cover")
                    || AttributeHasWord(link, "type", "titlepage") || AttributeHasWord(link, "type", "toc");
                if (skipped && Attribute(link, "href"))
                    package.notChapters.push_back(ResolveHref(member, *Attribute(link, "href")));
            }
        }
    }
    return found;
}

bool ReadNcx(const EpubArchive &archive, const std::string &archivePath, const std::string &member,
    EpubPackage &package)
{
    const Document ncx = ParseXml(archive.Read(member), archivePath + ":" + member);
    xmlNode *navMap = FindFirst(xmlDocGetRootElement(ncx.get()), "navMap");
    if (!navMap)
        return false;
    for (xmlNode *point : ChildElements(navMap, "navPoint")) {
        xmlNode *label = FindFirst(point, "text");
        xmlNode *content = FindFirst(point, "content");
        const std::optional<std::string> source = content ? Attribute(content, "src") : std::nullopt;
        if (label && source)
            package.entries.push_back({ LabelOf(label, member), ResolveHref(member, *source) });
    }
    return true;
}

std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

} // namespace

EpubTarget ResolveHref(const std::string &fromMember, const std::string &href)
{
    const std::size_t hash = href.find('#');
    const std::string path = PercentDecoded(href.substr(0, hash));
    EpubTarget target;
    target.fragment = hash == std::string::npos ? "" : PercentDecoded(href.substr(hash + 1));
    if (path.empty()) {
        target.member = fromMember;
        return target;
    }
    std::vector<std::string> parts;
    std::string joined
        = path.front() == '/' ? path.substr(1) : fromMember.substr(0, fromMember.rfind('/') + 1) + path;
    std::size_t start = 0;
    while (start <= joined.size()) {
        const std::size_t slash = std::min(joined.find('/', start), joined.size());
        const std::string part = joined.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    for (const std::string &part : parts)
        target.member += (target.member.empty() ? "" : "/") + part;
    return target;
}

EpubPackage ReadEpubPackage(const EpubArchive &archive, const std::string &archivePath)
{
    RefuseDrm(archive, archivePath);
    EpubPackage package;
    package.packageMember = PackageMember(archive, archivePath);
    const std::string &opfMember = package.packageMember;
    const Document opf = ParseXml(archive.Read(opfMember), archivePath + ":" + opfMember);
    xmlNode *root = xmlDocGetRootElement(opf.get());

    if (xmlNode *metadata = FindFirst(root, "metadata")) {
        if (xmlNode *title = FindFirst(metadata, "title"))
            package.title = LabelOf(title, opfMember);
        for (xmlNode *creator : FindAll(metadata, "creator"))
            package.creators.push_back(LabelOf(creator, opfMember));
    }

    std::map<std::string, std::string> manifest; // id to member
    std::string navMember;
    for (xmlNode *item : FindAll(FindFirst(root, "manifest"), "item")) {
        const std::string id = Attribute(item, "id").value_or("");
        const std::string member = ResolveHref(opfMember, Attribute(item, "href").value_or("")).member;
        if (navMember.empty() && AttributeHasWord(item, "properties", "nav"))
            navMember = member;
        manifest[id] = member;
    }

    xmlNode *spine = FindFirst(root, "spine");
    for (xmlNode *itemref : FindAll(spine, "itemref")) {
        const auto item = manifest.find(Attribute(itemref, "idref").value_or(""));
        if (item != manifest.end())
            package.spine.push_back(item->second);
    }
    for (xmlNode *reference : FindAll(FindFirst(root, "guide"), "reference")) {
        const std::string type = Attribute(reference, "type").value_or("");
        if (type == "cover" || type == "title-page" || type == "toc")
            package.notChapters.push_back(ResolveHref(opfMember, Attribute(reference, "href").value_or("")));
    }

    bool haveNavigation = false;
    if (!navMember.empty() && archive.Has(navMember)) {
        package.notChapters.push_back({ navMember, "" });
        haveNavigation = ReadNav(archive, archivePath, navMember, package);
    }
    const auto ncx = spine ? manifest.find(Attribute(spine, "toc").value_or("")) : manifest.end();
    if (!haveNavigation && ncx != manifest.end() && archive.Has(ncx->second))
        haveNavigation = ReadNcx(archive, archivePath, ncx->second, package);
    if (!haveNavigation) {
        throw book::BookError("the EPUB has no table of contents (neither a nav document nor an NCX)",
            archivePath + ":" + opfMember);
    }
    return package;
}

} // namespace book_tools
