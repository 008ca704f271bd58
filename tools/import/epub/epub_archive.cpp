// SPDX-License-Identifier: GPL-3.0-or-later
#include "epub_archive.h"

#include "book_error.h"

#include <zip.h>

namespace book_tools {

namespace {

// Closes the member's stream on every way out.
class MemberStream
{
public:
    // The error text is libzip's last error for the whole archive.
    MemberStream(zip_t *archive, const std::string &member, const std::string &where)
        : m_file(zip_fopen(archive, member.c_str(), 0))
    {
        if (!m_file)
            throw book::BookError(std::string("cannot be read: ") + zip_strerror(archive), where);
    }
    // Copying is deleted, so each stream is closed exactly once.
    ~MemberStream() { zip_fclose(m_file); }
    MemberStream(const MemberStream &) = delete;
    MemberStream &operator=(const MemberStream &) = delete;

    // The bytes read into the buffer; 0 at the end.
    std::size_t read(char *buffer, std::size_t size, const std::string &where)
    {
        // libzip may return fewer bytes than asked, and -1 on error.
        const zip_int64_t read = zip_fread(m_file, buffer, size);
        if (read < 0)
            throw book::BookError(std::string("cannot be read: ") + zip_file_strerror(m_file), where);
        return std::size_t(read);
    }

private:
    zip_file_t *m_file;
};

// Exact multiples of a MiB read as such: 64 << 20 gives "64 MiB", 1000 gives "1000 bytes".
std::string inUnits(unsigned long long bytes)
{
    constexpr unsigned long long kMebibyte = 1ULL << 20;
    if (bytes % kMebibyte == 0)
        return std::to_string(bytes / kMebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

namespace {

zip *openInMemory(std::string_view bytes, int &error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    // Freeing flag 0: libzip does not free the bytes, which must outlive the archive.
    zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    zip *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
    if (!archive) {
        // On failure the source is still the caller's; on success the archive owns it.
        zip_source_free(source);
        error = zip_error_code_zip(&zipError);
    }
    zip_error_fini(&zipError);
    return archive;
}

} // namespace

EpubArchive::EpubArchive(
    const std::string &path, std::optional<std::string_view> bytes, const ArchiveLimits &limits)
    : m_path(path)
    , m_limits(limits)
{
    int error = 0;
    m_archive = bytes ? openInMemory(*bytes, error) : zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!m_archive) {
        // These two codes mean the bytes are not a ZIP at all; other codes keep libzip's own
        // message.
        if (error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS)
            throw book::BookError("not an EPUB: the file is not a ZIP archive", path);
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, error);
        const std::string message = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        throw book::BookError("cannot open the EPUB: " + message, path);
    }
    // Checked before any member is read; zip_discard is needed here because a throwing constructor
    // runs no destructor.
    if (zip_get_num_entries(m_archive, 0) > m_limits.members) {
        zip_discard(m_archive);
        throw book::BookError(
            "the archive has more than " + std::to_string(m_limits.members) + " members; not read", path);
    }
}

EpubArchive::~EpubArchive()
{
    // Discards rather than closes: nothing is ever written back.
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
    // The size is needed both for the limits below and to size the buffer.
    if (!(stat.valid & ZIP_STAT_SIZE))
        throw book::BookError("cannot be read: the archive does not give its size", where);
    if (stat.size > m_limits.memberBytes)
        throw book::BookError("inflates to more than " + inUnits(m_limits.memberBytes) + "; not read", where);
    // Only members over ratioFreeBytes whose packed size is known are checked. Dividing avoids
    // overflow: with ratio 100, 2097152 bytes packed to 20000 gives 20971 > 20000 and is refused.
    if (stat.size > m_limits.ratioFreeBytes && (stat.valid & ZIP_STAT_COMP_SIZE)
        && stat.size / m_limits.ratio > stat.comp_size)
        throw book::BookError(
            "inflates to more than " + std::to_string(m_limits.ratio) + " times its packed size; not read",
            where);
    // A member read again passes the total check and is not counted twice.
    const bool readBefore = m_read.contains(member);
    // With the defaults, after 250 MiB read, a new member of 7 MiB is refused.
    if (!readBefore && m_inflated + stat.size > m_limits.archiveBytes)
        throw book::BookError(
            "inflates the archive to more than " + inUnits(m_limits.archiveBytes) + "; not read", where);

    // Read on past the stated size: a stream that goes on is a fault, not
    // text to drop in silence, and the reading stops a byte later.
    MemberStream stream(m_archive, member, where);
    // Allocated to the stated size, already capped by memberBytes above.
    std::string bytes(stat.size, '\0');
    std::size_t filled = 0;
    // Loops because one read may return less than asked.
    while (filled < bytes.size()) {
        const std::size_t read = stream.read(bytes.data() + filled, bytes.size() - filled, where);
        if (read == 0)
            throw book::BookError(
                "the archive is damaged: the member holds less than its directory says; not read", where);
        filled += read;
    }
    // A one-byte probe: any further byte means the stream holds more than the stated size.
    char extra[1];
    if (stream.read(extra, sizeof extra, where) != 0)
        throw book::BookError(
            "the archive is damaged: the member holds more than its directory says; not read", where);
    // Counted only after a read that fully succeeded.
    if (!readBefore) {
        m_inflated += stat.size;
        m_read.insert(member);
    }
    return bytes;
}

} // namespace book_tools
