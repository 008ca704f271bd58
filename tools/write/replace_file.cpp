// SPDX-License-Identifier: GPL-3.0-or-later
#include "replace_file.h"

#include "book_error.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace book_tools {

namespace {

std::string systemMessage(int errorNumber)
{
    return std::strerror(errorNumber);
}

// The umask can only be read by setting it, so it is set to 0 and restored; with a mask of 022
// this gives 0644.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// write may take fewer bytes than offered, so the loop drops what was written and goes on; an
// interrupt before any byte is written is retried.
void writeAll(int fd, std::string_view bytes, const std::string &target)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throw book::BookError("cannot write: " + systemMessage(errno), target);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Closes the descriptor on every way out of the constructor.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closing reports write errors some file systems only give then.
    int close()
    {
        // The descriptor is marked closed even when close fails, so the destructor never closes it
        // twice.
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd = -1;
};

} // namespace

std::string temporaryPattern(const std::string &path)
{
    constexpr std::string_view kSuffix = ".XXXXXX";
    // One character goes to the leading dot and seven to the suffix; with NAME_MAX 255, a name is
    // cut to 247 bytes and the pattern comes to 255.
    constexpr std::size_t kLongestName = NAME_MAX - 1 - kSuffix.size();
    const std::filesystem::path target(path);
    const std::string name = target.filename().string().substr(0, kLongestName);
    return (target.parent_path() / ("." + name + std::string(kSuffix))).string();
}

StagedFile::StagedFile(std::string target, std::string_view bytes)
    : StagedFile(std::move(target), [bytes](const ByteSink &sink) { sink(bytes); })
{
}

StagedFile::StagedFile(std::string target, const std::function<void(const ByteSink &)> &produce)
    : m_target(std::move(target))
    , m_temporary(temporaryPattern(m_target))
{
    // mkstemp fills in the X's of m_temporary in place, so it then names the real file.
    Descriptor fd(::mkstemp(m_temporary.data()));
    if (fd.get() < 0) {
        throw book::BookError("cannot create a temporary file beside it: " + systemMessage(errno), m_target);
    }
    try {
        // mkstemp makes the file private; the result should look like any
        // file the user creates.
        if (::fchmod(fd.get(), newFileMode()) != 0)
            throw book::BookError("cannot set the permissions: " + systemMessage(errno), m_target);
        // Small pieces are gathered so that each write moves a large block.
        constexpr std::size_t kBlock = 1 << 20;
        std::string buffer;
        const auto flush = [&] {
            writeAll(fd.get(), buffer, m_target);
            buffer.clear();
        };
        // For example, a buffer of 900 KiB and a piece of 200 KiB would pass 1 MiB, so the buffer
        // is written first and the piece starts the next block.
        produce([&](std::string_view piece) {
            if (buffer.size() + piece.size() > kBlock)
                flush();
            if (piece.size() >= kBlock)
                writeAll(fd.get(), piece, m_target);
            else
                buffer += piece;
        });
        flush();
        // The sync comes before any rename, so the target never names a file whose bytes are not
        // yet on disk; when fsync fails, close is skipped and the descriptor's destructor closes
        // it.
        if (::fsync(fd.get()) != 0 || fd.close() != 0)
            throw book::BookError("cannot write: " + systemMessage(errno), m_target);
    } catch (...) {
        ::unlink(m_temporary.c_str());
        throw;
    }
}

StagedFile::~StagedFile()
{
    if (!m_placed)
        ::unlink(m_temporary.c_str());
}

void StagedFile::replaceTarget()
{
    // The temporary file lies in the target's folder, so rename replaces the target in one step,
    // without a moment where the path is missing.
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        throw book::BookError("cannot replace it: " + systemMessage(errno), m_target);
    m_placed = true;
}

void StagedFile::createTarget()
{
    // link fails when the name is taken, where rename would replace.
    if (::link(m_temporary.c_str(), m_target.c_str()) != 0) {
        if (errno == EEXIST)
            throw book::BookError("the file already exists; use --force to replace it", m_target);
        throw book::BookError("cannot create it: " + systemMessage(errno), m_target);
    }
    ::unlink(m_temporary.c_str());
    // After the link both names hold the file; only the temporary one was removed, and this stops
    // the destructor from removing it again.
    m_placed = true;
}

void replaceFile(const std::string &path, std::string_view bytes)
{
    // If the rename throws, the staged file's destructor removes the temporary file.
    StagedFile staged(path, bytes);
    staged.replaceTarget();
}

} // namespace book_tools
