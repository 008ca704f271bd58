// SPDX-License-Identifier: GPL-3.0-or-later
#include "replace_file.h"

#include "book_error.h"

#include <cerrno>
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

// The temporary file until it is renamed: closed and removed when the
// writing stops early.
class TemporaryFile
{
public:
    explicit TemporaryFile(const std::string &target)
    {
        const std::filesystem::path targetPath(target);
        m_path = (targetPath.parent_path() / ("." + targetPath.filename().string() + ".XXXXXX")).string();
        m_fd = ::mkstemp(m_path.data());
        if (m_fd < 0)
            throw book::BookError(
                "cannot create a temporary file beside it: " + systemMessage(errno), target);
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_renamed)
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int descriptor() const { return m_fd; }
    const std::string &path() const { return m_path; }

    // Closing reports write errors some file systems only give then.
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }
    void markRenamed() { m_renamed = true; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_renamed = false;
};

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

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

} // namespace

void replaceFile(const std::string &path, std::string_view bytes)
{
    TemporaryFile temporary(path);
    // mkstemp makes the file private; the result should look like any file
    // the user creates.
    if (::fchmod(temporary.descriptor(), newFileMode()) != 0)
        throw book::BookError("cannot set the permissions: " + systemMessage(errno), path);
    writeAll(temporary.descriptor(), bytes, path);
    if (::fsync(temporary.descriptor()) != 0)
        throw book::BookError("cannot write: " + systemMessage(errno), path);
    if (temporary.close() != 0)
        throw book::BookError("cannot write: " + systemMessage(errno), path);
    if (::rename(temporary.path().c_str(), path.c_str()) != 0)
        throw book::BookError("cannot replace it: " + systemMessage(errno), path);
    temporary.markRenamed();
}

} // namespace book_tools
