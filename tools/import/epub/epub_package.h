// SPDX-License-Identifier: GPL-3.0-or-later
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
    int depth = 1; // 1 for a top-level entry, 2 for its children, ...
};

// What the package document and the navigation say about the book.
struct EpubPackage
{
    std::string packageMember;
    std::optional<EpubLabel> title; // the first dc:title
    std::vector<EpubLabel> creators; // every dc:creator, in order
    std::vector<std::string> spine; // the pages in reading order
    std::vector<EpubEntry> entries; // every table of contents entry at every level, in document order
    // The cover, the title page and the table of contents, as the EPUB 3
    // landmarks or the EPUB 2 guide name them, and the navigation document.
    std::vector<EpubTarget> notChapters;
    // The same with their kind: "cover", "titlepage" or "toc".
    std::vector<std::pair<EpubTarget, std::string>> markedPages;
    std::string navMember; // the EPUB 3 navigation document, or empty
};

// Reads META-INF/container.xml, the package document it names, and the
// navigation: the EPUB 3 nav of type toc, else the EPUB 2 NCX. Throws
// book::BookError (path "ARCHIVE" or "ARCHIVE:MEMBER") when the EPUB is
// encrypted (DRM), misses its container or package document, or has no
// navigation, and (with the line) when its spine has more than 10,000
// items, its table of contents more than 50,000 entries or more than 32
// levels.
EpubPackage readEpubPackage(const EpubArchive &archive, const std::string &archivePath);

// The member a link in a member points at (QUrl::resolved): the href's
// path taken from the member's folder, "." and ".." resolved, escapes
// decoded, a query dropped; and its decoded fragment.
EpubTarget resolveHref(const std::string &fromMember, const std::string &href);

} // namespace book_tools
