// SPDX-License-Identifier: GPL-3.0-or-later
#include "folder_lock.h"

#include "book_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace book_tools {

FolderLock::FolderLock(const std::string &folder)
{
    // An empty folder, as parent_path gives for a bare file name, means the working directory;
    // O_DIRECTORY makes the open fail on anything else.
    m_fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        throw book::BookError(std::string("cannot lock the folder: ") + std::strerror(errno), folder);
    int result = 0;
    // Retried only when a signal cuts the wait short.
    do {
        result = ::flock(m_fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
}

FolderLock::~FolderLock()
{
    ::close(m_fd); // releases the lock
}

} // namespace book_tools
