// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

struct zip;

namespace book_tools {

// How much an archive may hold before it is taken for a ZIP bomb.
struct ArchiveLimits
{
    long long members = 10000;
    unsigned long long memberBytes = 64ULL << 20; // inflated, one member
    unsigned long long archiveBytes = 256ULL << 20; // inflated, all members read
    // Text packs to a third or a quarter; far beyond 100:1 is a bomb.
    // Members up to ratioFreeBytes may pack better (a page of spaces) and
    // cost little anyway.
    unsigned long long ratio = 100;
    unsigned long long ratioFreeBytes = 1ULL << 20;
};

// An EPUB's ZIP container, read with libzip. Members are named by their
// full path inside the archive ("OEBPS/content.opf").
class EpubArchive
{
public:
    // Throws book::BookError (path: the archive) when the file cannot be
    // opened, is not a ZIP archive or has more members than any book. With
    // bytes, reads those in place instead of the file (they must outlive the
    // archive); path then only names it in messages.
    explicit EpubArchive(const std::string &path, std::optional<std::string_view> bytes = std::nullopt,
        const ArchiveLimits &limits = {});
    ~EpubArchive();
    EpubArchive(const EpubArchive &) = delete;
    EpubArchive &operator=(const EpubArchive &) = delete;

    bool has(const std::string &member) const;

    // The member's bytes. Throws book::BookError (path: "ARCHIVE:MEMBER")
    // when it is missing, would inflate beyond what a book's page can
    // sensibly be (by its size or its packing ratio; also when all members
    // read so far would), holds more or less than the archive's directory
    // says, or cannot be read (encrypted with a ZIP password, damaged).
    // Memory stays within the member's stated size and a small chunk. A
    // member read again counts once towards all members.
    std::string read(const std::string &member) const;

private:
    std::string m_path;
    zip *m_archive = nullptr;
    ArchiveLimits m_limits;
    mutable unsigned long long m_inflated = 0; // bytes of all members read
    mutable std::set<std::string> m_read;
};

} // namespace book_tools
