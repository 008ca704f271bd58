// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostic.h"

#include <algorithm>

namespace book_tools {

Diagnostic makeError(std::string path, long line, std::string message)
{
    return { Severity::Error, std::move(path), line, std::move(message) };
}

Diagnostic makeWarning(std::string path, long line, std::string message)
{
    return { Severity::Warning, std::move(path), line, std::move(message) };
}

std::string formatDiagnostic(const Diagnostic &diagnostic)
{
    std::string text = diagnostic.path;
    if (diagnostic.line > 0)
        text += ":" + std::to_string(diagnostic.line);
    if (diagnostic.line > 0 && diagnostic.column > 0)
        text += ":" + std::to_string(diagnostic.column);
    text += diagnostic.severity == Severity::Error ? ": error: " : ": warning: ";
    return text + diagnostic.message;
}

void sortByLine(Diagnostics &diagnostics)
{
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
        [](const Diagnostic &a, const Diagnostic &b) { return a.line < b.line; });
}

long countErrors(const Diagnostics &diagnostics)
{
    return std::count_if(diagnostics.begin(), diagnostics.end(),
        [](const Diagnostic &d) { return d.severity == Severity::Error; });
}

} // namespace book_tools
