#include "scramble_command.h"

#include "book_check.h"
#include "book_file.h"
#include "book_listing.h"
#include "companion_builder.h"
#include "companion_check.h"
#include "diagnostic.h"
#include "folder_lock.h"
#include "replace_file.h"
#include "text_file.h"

#include <filesystem>

namespace book_tools {

namespace {

void print(const Diagnostics &found, std::ostream &err)
{
    for (const Diagnostic &diagnostic : found)
        err << formatDiagnostic(diagnostic) << '\n';
}

void fail(const std::string &path, long line, const std::string &message, std::ostream &err)
{
    err << formatDiagnostic(makeError(path, line, message)) << '\n';
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string bytes;
    for (const std::string &line : lines)
        bytes += line;
    return bytes;
}

} // namespace

int runScramble(const ScrambleOptions &options, std::ostream &out, std::ostream &err)
{
    const std::string &bookPath = options.bookPath;
    // The companion's name comes from replacing the last four characters;
    // for any other name it could be the book file itself.
    if (!hasBookExtension(bookPath)) {
        fail(bookPath, 0, "not a book file: the name must end in .txt", err);
        return 1;
    }
    const std::string companionPath = book::CompanionPath(bookPath);
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(companionPath, error)) && !options.force) {
        fail(companionPath, 0, "the companion file already exists; use --force to replace it", err);
        return 1;
    }
    if (!std::filesystem::is_regular_file(bookPath, error)) {
        fail(bookPath, 0,
            std::filesystem::exists(bookPath, error) ? "book file is not a regular file"
                                                     : "book file not found",
            err);
        return 1;
    }

    try {
        // The book is read under the lock too, so the companion matches the
        // book that is there when it appears.
        const FolderLock lock(std::filesystem::path(bookPath).parent_path().string());
        const TextFile book = readTextFile(bookPath);
        const Diagnostics bookFindings = checkBookText(book);
        print(bookFindings, err);
        if (countErrors(bookFindings) > 0) {
            fail(bookPath, 0, "the book has errors; no companion file written", err);
            return 1;
        }

        const TextFile companion
            = textFileFromRawLines(companionPath, buildCompanionLines(book, options.seed));
        const Diagnostics companionFindings = checkCompanionText(book, companion);
        if (countErrors(companionFindings) > 0) {
            print(companionFindings, err);
            fail(companionPath, 0, "internal fault: the scrambled text does not match the book; not written",
                err);
            return 1;
        }
        StagedFile staged(companionPath, joined(companion.rawLines));
        if (options.force)
            staged.replaceTarget();
        else
            staged.createTarget();
    } catch (const book::BookError &e) {
        fail(e.path().empty() ? bookPath : e.path(), e.line(), e.what(), err);
        return 1;
    }
    out << shownText(companionPath) << ": companion file written\n";
    return 0;
}

} // namespace book_tools
