// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace book_tools {

// An EPUB's ZIP container, read with libzip. Members are named by their
// full path inside the archive ("OEBPS/content.opf").
class EpubArchive
{
public:
    // Throws book::BookError (path: the archive) when the file cannot be
    // opened or is not a ZIP archive. With bytes, reads those in place
    // instead of the file (they must outlive the archive); path then only
    // names it in messages.
    explicit EpubArchive(const std::string &path, std::optional<std::string_view> bytes = std::nullopt);
    ~EpubArchive();
    EpubArchive(const EpubArchive &) = delete;
    EpubArchive &operator=(const EpubArchive &) = delete;

    bool has(const std::string &member) const;

    // The member's bytes. Throws book::BookError when it is missing, larger
    // than a book's page can sensibly be (a guard against ZIP bombs), or
    // cannot be read (encrypted with a ZIP password, damaged).
    std::string read(const std::string &member) const;

private:
    std::string m_path;
    zip *m_archive = nullptr;
};

} // namespace book_tools
