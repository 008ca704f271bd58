// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_command.h"

#include "book_error.h"
#include "book_folder.h"
#include "diagnostic.h"
#include "pair_check.h"

#include <filesystem>

namespace book_tools {

namespace {

// Adds an "s" for every count but 1, giving "0 errors", "1 book" and "2 warnings".
std::string counted(long count, const std::string &noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The book files a command-line path stands for; a path that stands for
// none adds a finding instead.
std::vector<std::string> booksOfPath(const std::string &path, Diagnostics &found)
{
    namespace fs = std::filesystem;
    // The error_code form keeps fs::status from throwing. A path whose status cannot be read then
    // fails the exists test below, just like a missing one.
    std::error_code error;
    const auto status = fs::status(path, error);
    if (fs::is_directory(status)) {
        try {
            std::vector<std::string> books;
            for (const book::BookEntry &book : book::listBookFolder(path))
                books.push_back(book.path);
            // An empty folder is only a warning, so on its own it leaves the exit status at 0.
            if (books.empty())
                found.push_back(makeWarning(path, 0, "no book files (*.txt) in this folder"));
            return books;
        } catch (const book::BookError &e) {
            // A folder that cannot be listed gives an error finding and no books, and checking
            // goes on with the next path.
            found.push_back(makeError(path, 0, e.what()));
            return {};
        }
    }
    if (!fs::exists(status))
        found.push_back(makeError(path, 0, "no such file or folder"));
    else if (!fs::is_regular_file(status))
        found.push_back(makeError(path, 0, "not a regular file or folder"));
    else if (!book::hasBookExtension(path))
        found.push_back(makeError(path, 0, "not a book file: the name must end in .txt"));
    else
        return { path };
    return {};
}

} // namespace

namespace {

struct Tally
{
    long books = 0;
    long errors = 0;
    long warnings = 0;
};

void report(const Diagnostics &found, Tally &tally, std::ostream &out)
{
    for (const Diagnostic &diagnostic : found) {
        out << formatDiagnostic(diagnostic) << '\n';
        // Any severity other than Error is tallied as a warning.
        ++(diagnostic.severity == Severity::Error ? tally.errors : tally.warnings);
    }
}

int summarise(const Tally &tally, std::ostream &out)
{
    out << counted(tally.books, "book") << " checked: " << counted(tally.errors, "error") << ", "
        << counted(tally.warnings, "warning") << '\n';
    // Warnings alone still give status 0; any error gives 1.
    return tally.errors == 0 ? 0 : 1;
}

} // namespace

int reportCheckedBook(const Diagnostics &findings, std::ostream &out)
{
    Tally tally;
    tally.books = 1;
    report(findings, tally, out);
    return summarise(tally, out);
}

int runCheck(const std::vector<std::string> &paths, std::ostream &out)
{
    Tally tally;
    for (const std::string &path : paths) {
        Diagnostics pathFindings;
        // A path's own findings are printed before the findings of the books it stands for.
        const std::vector<std::string> bookPaths = booksOfPath(path, pathFindings);
        report(pathFindings, tally, out);
        for (const std::string &bookPath : bookPaths) {
            // Books are counted only as they are checked, so a missing path adds an error but no
            // book to the summary.
            ++tally.books;
            report(checkBookPair(bookPath), tally, out);
        }
    }
    return summarise(tally, out);
}

} // namespace book_tools
