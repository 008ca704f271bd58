// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_output.h"

#include <filesystem>

namespace book_tools {

void printFindings(const Diagnostics &found, std::ostream &out)
{
    for (const Diagnostic &diagnostic : found)
        out << formatDiagnostic(diagnostic) << '\n';
}

void printError(const std::string &path, const std::string &message, std::ostream &err, long line)
{
    err << formatDiagnostic(makeError(path, line, message)) << '\n';
}

bool nameIsTaken(const std::string &path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool refusedWithoutForce(
    const std::vector<std::string> &paths, bool force, const std::string &message, std::ostream &err)
{
    if (force)
        return false;
    bool refused = false;
    for (const std::string &path : paths) {
        if (nameIsTaken(path)) {
            printError(path, message, err);
            refused = true;
        }
    }
    return refused;
}

} // namespace book_tools
