// SPDX-License-Identifier: GPL-3.0-or-later
#include "book_error.h"

#include <cerrno>

namespace book {

// Builds the book library's one exception, keeping the learner's message for what() beside the
// path and line of the fault, and turns a system error number into that message.
BookError::BookError(const std::string &message, std::string path, long line)
    : std::runtime_error(message)
    , m_path(std::move(path))
    , m_line(line)
{
}

std::string fileErrorMessage(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        return "File not found";
    case EACCES:
    case EPERM:
    case EISDIR:
        return "File access denied";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return "Invalid filename";
    default:
        // Any number not grouped above, zero included, gives "I/O error n" with the number n
        // spelled out.
        return "I/O error " + std::to_string(errorNumber);
    }
}

} // namespace book
