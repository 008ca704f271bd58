// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_command.h"

#include "book_error.h"
#include "book_folder.h"
#include "diagnostic.h"
#include "pair_check.h"

#include <filesystem>

namespace book_tools {

namespace {

std::string counted(long count, const std::string &noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The book files a command-line path stands for; a path that stands for
// none adds a finding instead.
std::vector<std::string> booksOfPath(const std::string &path, Diagnostics &found)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const auto status = fs::status(path, error);
    if (fs::is_directory(status)) {
        try {
            std::vector<std::string> books;
            for (const book::BookEntry &book : book::listBookFolder(path))
                books.push_back(book.path);
            if (books.empty())
                found.push_back(makeWarning(path, 0, "no book files (*.txt) in this folder"));
            return books;
        } catch (const book::BookError &e) {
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

int runCheck(const std::vector<std::string> &paths, std::ostream &out)
{
    long books = 0;
    long errors = 0;
    long warnings = 0;
    auto report = [&](const Diagnostics &found) {
        for (const Diagnostic &diagnostic : found) {
            out << formatDiagnostic(diagnostic) << '\n';
            ++(diagnostic.severity == Severity::Error ? errors : warnings);
        }
    };
    for (const std::string &path : paths) {
        Diagnostics pathFindings;
        const std::vector<std::string> bookPaths = booksOfPath(path, pathFindings);
        report(pathFindings);
        for (const std::string &bookPath : bookPaths) {
            ++books;
            report(checkBookPair(bookPath));
        }
    }
    out << counted(books, "book") << " checked: " << counted(errors, "error") << ", "
        << counted(warnings, "warning") << '\n';
    return errors == 0 ? 0 : 1;
}

} // namespace book_tools
