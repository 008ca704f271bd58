// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_tool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

bool isOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// The report is the command's result: losing it must not look like success.
int outputFailed(int error)
{
    std::cerr << "frasorio-libro: cannot write to standard output"
              << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool inputOpen = isOpen(STDIN_FILENO);
    const bool errorOpen = isOpen(STDERR_FILENO);
    if (!isOpen(STDOUT_FILENO))
        return outputFailed(EBADF);
    // A closed standard stream would lend its number to the next file opened,
    // and what is meant for the stream would go into that file.
    if (!inputOpen)
        ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (!errorOpen)
        ::open("/dev/null", O_WRONLY | O_CLOEXEC);

    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = book_tools::runTool(args, std::cout, std::cerr);
    // A long report fails while it is written; its errno is the reason.
    const int writeError = std::ferror(stdout) ? errno : 0;
    errno = 0;
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout))
        return outputFailed(writeError != 0 ? writeError : errno);
    return status;
}
