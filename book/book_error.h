// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <stdexcept>

namespace book {

// The one exception type of the book library. what() is the message the
// learner reads in the error box; path() and line() say where the fault
// was found, for tools that report it (empty and 0 when unknown).
class BookError : public std::runtime_error
{
public:
    explicit BookError(const std::string &message, std::string path = {}, long line = 0);

    const std::string &path() const noexcept { return m_path; }
    long line() const noexcept { return m_line; }

private:
    std::string m_path;
    long m_line = 0;
};

// The message for a failed open or read, from the system's error number:
// "File not found", "File access denied", "Too many open files",
// "Invalid filename", or "I/O error <n>".
std::string fileErrorMessage(int errorNumber);

} // namespace book
