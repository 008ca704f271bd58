#pragma once

#include "epub_archive.h"

#include <optional>
#include <string>
#include <vector>

namespace book_tools {

// A place in a target or a text of the EPUB: a member of the archive and,
// for a target, an element id inside it.
struct EpubTarget
{
    std::string member;
    std::string fragment; // empty: the start of the member

    bool operator==(const EpubTarget &) const = default;
};

// A text from an EPUB's package or navigation, with where it was read.
struct EpubLabel
{
    std::string text; // UTF-8, as written
    std::string member;
    long line = 0;
};

struct EpubEntry
{
    EpubLabel label;
    EpubTarget target;
};

// What the package document and the navigation say about the book.
struct EpubPackage
{
    std::string packageMember;
    std::optional<EpubLabel> title; // the first dc:title
    std::vector<EpubLabel> creators; // every dc:creator, in order
    std::vector<std::string> spine; // the pages in reading order
    std::vector<EpubEntry> entries; // top-level table of contents entries, in order
    // The cover, the title page and the table of contents, as the EPUB 3
    // landmarks or the EPUB 2 guide name them, and the navigation document.
    std::vector<EpubTarget> notChapters;
};

// Reads META-INF/container.xml, the package document it names, and the
// navigation: the EPUB 3 nav of type toc, else the EPUB 2 NCX. Throws
// book::BookError (path "ARCHIVE" or "ARCHIVE:MEMBER") when the EPUB is
// encrypted (DRM), misses its container or package document, or has no
// navigation.
EpubPackage readEpubPackage(const EpubArchive &archive, const std::string &archivePath);

// The member a link in a member points at (QUrl::resolved): the href's
// path taken from the member's folder, "." and ".." resolved, escapes
// decoded, a query dropped; and its decoded fragment.
EpubTarget resolveHref(const std::string &fromMember, const std::string &href);

} // namespace book_tools
