// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace book_tools {

enum class Severity
{
    Error,
    Warning
};

// One finding about a book, printed compiler style.
struct Diagnostic
{
    Severity severity = Severity::Error;
    std::string path;
    long line = 0; // 1-based; 0 when the finding concerns the file as a whole
    std::string message;
    long column = 0; // 1-based; 0 when unknown or not wanted
};

using Diagnostics = std::vector<Diagnostic>;

Diagnostic makeError(std::string path, long line, std::string message);
Diagnostic makeWarning(std::string path, long line, std::string message);

// The text with control characters and the characters that turn or break
// the writing direction or the line shown escaped ("\\n", "\\t", "U+202E"),
// so a name or a line cannot rearrange the output it is printed in. Other
// bytes, valid UTF-8 or not, are kept.
std::string shownText(std::string_view text);

// "FILE:LINE: error: message", "FILE:LINE:COLUMN: error: message" when the
// column is known, or "FILE: error: message" when the line is 0; shown
// with shownText.
std::string formatDiagnostic(const Diagnostic &diagnostic);

// Orders the findings by line, keeping the order of findings on one line.
void sortByLine(Diagnostics &diagnostics);

long countErrors(const Diagnostics &diagnostics);

} // namespace book_tools
