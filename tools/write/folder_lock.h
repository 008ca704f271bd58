// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace book_tools {

// An exclusive flock on a folder, held for the object's life, so two runs
// writing a pair into the same folder take turns. A second run waits.
// The folder itself is locked rather than a lock file beside the books, so
// nothing is left in the user's folders. On a file system without flock
// (some network mounts) the writing goes on unlocked.
class FolderLock
{
public:
    // Throws book::BookError (path: the folder) when it cannot be opened.
    explicit FolderLock(const std::string &folder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int m_fd = -1;
};

} // namespace book_tools
