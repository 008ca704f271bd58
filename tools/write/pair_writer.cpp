// SPDX-License-Identifier: GPL-3.0-or-later
#include "pair_writer.h"

#include "book_error.h"
#include "folder_lock.h"
#include "replace_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdlib.h>
#include <unistd.h>

namespace book_tools {

namespace {

namespace fs = std::filesystem;

// symlink_status counts a link whose target is missing, and the error_code overload keeps this
// from throwing.
bool exists(const std::string &path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// A second name for a file about to be replaced, so it can be put back.
// Removed when the object goes unless it was put back.
class KeptFile
{
public:
    // A hard link is the cheap way to keep the old file; the copy fallback holds it as a staged
    // file beside it, which putBack renames over the path.
    explicit KeptFile(const std::string &path)
        : m_path(path)
    {
        if (linkBeside())
            return;
        // No hard links on this file system: keep a copy instead.
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        // A file that cannot be opened or read leaves the stream failed.
        if (!file)
            throw book::BookError(std::string("cannot keep the old file while replacing it"), path);
        m_copy.emplace(path, std::move(bytes).str());
    }
    // The kept name is removed here unless putBack has already renamed it over the path and
    // cleared it.
    ~KeptFile()
    {
        if (!m_linked.empty())
            ::unlink(m_linked.c_str());
    }
    KeptFile(const KeptFile &) = delete;
    KeptFile &operator=(const KeptFile &) = delete;

    void putBack()
    {
        if (m_copy) {
            m_copy->replaceTarget();
        } else if (::rename(m_linked.c_str(), m_path.c_str()) == 0) {
            m_linked.clear();
        }
    }

private:
    // mkstemp only reserves a unique name, which is freed again for link to take; another process
    // can claim it in between, so EEXIST tries a fresh name, up to ten times, while any other
    // error means the copy is used.
    bool linkBeside()
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            std::string name = temporaryPattern(m_path);
            const int fd = ::mkstemp(name.data());
            if (fd < 0)
                return false;
            ::close(fd);
            ::unlink(name.c_str());
            if (::link(m_path.c_str(), name.c_str()) == 0) {
                m_linked = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    std::string m_path;
    std::string m_linked;
    std::optional<StagedFile> m_copy;
};

} // namespace

std::string joinedRawLines(const TextFile &file)
{
    // A file not in memory is read whole from where it is stored.
    return file.bytes ? *file.bytes : *loadTextFile(file.storedAt).bytes;
}

void writeBookPair(const TextFile &book, const TextFile &companion, PairWrite mode)
{
    // Files in memory are written without a copy.
    const auto staged = [](const TextFile &file) {
        // The string_view constructor writes in-memory bytes where they are.
        return file.bytes ? std::make_unique<StagedFile>(file.path, *file.bytes)
                          : std::make_unique<StagedFile>(file.path, joinedRawLines(file));
    };
    // Both files are staged before the lock is taken, so the slow writing happens without making
    // another run wait.
    const auto stagedCompanion = staged(companion);
    const auto stagedBook = staged(book);
    StagedFile &newCompanion = *stagedCompanion;
    StagedFile &newBook = *stagedBook;

    // The book's folder is locked, since the pair lies in one folder.
    const FolderLock lock(fs::path(book.path).parent_path().string());
    // createTarget links rather than renames, so a taken path fails; if the book's path is taken,
    // the companion just created is removed again.
    if (mode == PairWrite::CreateNew) {
        newCompanion.createTarget();
        try {
            newBook.createTarget();
        } catch (...) {
            ::unlink(companion.path.c_str());
            throw;
        }
        return;
    }
    // The old companion is kept under a second name before it is replaced, so a failure on the
    // book can restore it.
    std::optional<KeptFile> oldCompanion;
    if (exists(companion.path))
        oldCompanion.emplace(companion.path);
    newCompanion.replaceTarget();
    try {
        newBook.replaceTarget();
    } catch (...) {
        // Without an old companion, removing the new one leaves the folder as it was.
        if (oldCompanion)
            oldCompanion->putBack();
        else
            ::unlink(companion.path.c_str());
        throw;
    }
}

} // namespace book_tools
