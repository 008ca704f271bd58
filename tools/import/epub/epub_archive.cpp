// SPDX-License-Identifier: GPL-3.0-or-later
#include "epub_archive.h"

#include "book_error.h"

#include <zip.h>

namespace book_tools {

namespace {

constexpr zip_uint64_t kLargestMember = 64 * 1024 * 1024;

} // namespace

namespace {

zip *openInMemory(std::string_view bytes, int &error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    zip *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
    if (!archive) {
        zip_source_free(source);
        error = zip_error_code_zip(&zipError);
    }
    zip_error_fini(&zipError);
    return archive;
}

} // namespace

EpubArchive::EpubArchive(const std::string &path, std::optional<std::string_view> bytes)
    : m_path(path)
{
    int error = 0;
    m_archive = bytes ? openInMemory(*bytes, error) : zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (m_archive)
        return;
    if (error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS)
        throw book::BookError("not an EPUB: the file is not a ZIP archive", path);
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, error);
    const std::string message = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    throw book::BookError("cannot open the EPUB: " + message, path);
}

EpubArchive::~EpubArchive()
{
    zip_discard(m_archive);
}

bool EpubArchive::has(const std::string &member) const
{
    return zip_name_locate(m_archive, member.c_str(), 0) >= 0;
}

std::string EpubArchive::read(const std::string &member) const
{
    const std::string where = m_path + ":" + member;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_archive, member.c_str(), 0, &stat) != 0)
        throw book::BookError("not in the archive", where);
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > kLargestMember)
        throw book::BookError("too large for a page of a book", where);
    zip_file_t *file = zip_fopen(m_archive, member.c_str(), 0);
    if (!file)
        throw book::BookError(std::string("cannot be read: ") + zip_strerror(m_archive), where);
    std::string bytes(stat.size, '\0');
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    const std::string message = read < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (read < 0 || zip_uint64_t(read) != stat.size)
        throw book::BookError(
            "cannot be read: " + (message.empty() ? "the archive is damaged" : message), where);
    return bytes;
}

} // namespace book_tools
