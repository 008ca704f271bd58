// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_tool.h"

#include "check_command.h"
#include "command_line.h"
#include "diagnostic.h"
#include "failure_message.h"
#include "import_command.h"
#include "install_command.h"
#include "scramble_command.h"
#include "usage_error.h"

#include <exception>

namespace book_tools {

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

int run(const Request &request, std::ostream &out, std::ostream &err)
{
    if (const auto *check = std::get_if<CheckRequest>(&request))
        return runCheck(check->paths, out);
    if (const auto *scramble = std::get_if<ScrambleOptions>(&request))
        return runScramble(*scramble, out, err);
    if (const auto *import = std::get_if<ImportOptions>(&request))
        return runImport(*import, out, err);
    if (const auto *install = std::get_if<InstallOptions>(&request))
        return runInstall(*install, out, err);
    if (std::holds_alternative<VersionRequest>(request)) {
        out << versionText();
        return 0;
    }
    out << usageText();
    return 0;
}

} // namespace

int runTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    Request request;
    try {
        request = parseCommandLine(args);
    } catch (const UsageError &e) {
        err << "frasorio-libro: " << shownText(e.what()) << "\nTry 'frasorio-libro --help'.\n";
        return kUsageError;
    }
    try {
        return run(request, out, err);
    } catch (...) {
        // The commands report bad input themselves; this is the last guard
        // against running out of memory and the like. Files are only put in
        // place once whole, so nothing half written is left.
        err << "frasorio-libro: " << failureMessage(std::current_exception()) << '\n';
        return kFailure;
    }
}

} // namespace book_tools
