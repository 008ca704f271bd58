/*
 * Runs the scramble command: writes the companion file for an existing book file. Checks run in
 * order: the name must end in .txt, an existing companion is refused unless forced, and the book
 * must be a regular file. The book is then read and checked, and any error stops the command. The
 * companion is built from the book with the given seed and checked against it, and only a clean
 * companion replaces the file on disk.
 */
#include "scramble_command.h"

#include "book_check.h"
#include "book_file.h"
#include "book_listing.h"
#include "companion_builder.h"
#include "companion_check.h"
#include "diagnostic.h"
#include "replace_file.h"
#include "text_file.h"

#include <filesystem>

namespace book_tools {

namespace {

void Print(const Diagnostics &found, std::ostream &err)
{
    for (const Diagnostic &diagnostic : found)
        err << FormatDiagnostic(diagnostic) << '\n';
}

void Fail(const std::string &path, long line, const std::string &message, std::ostream &err)
{
    err << FormatDiagnostic(MakeError(path, line, message)) << '\n';
}

// No separator is added, so the bytes are the raw lines exactly as they stand.
std::string Joined(const std::vector<std::string> &lines)
{
    std::string bytes;
    for (const std::string &line : lines)
        bytes += line;
    return bytes;
}

} // namespace

int RunScramble(const ScrambleOptions &options, std::ostream &out, std::ostream &err)
{
    const std::string &bookPath = options.bookPath;
    // The companion's name comes from replacing the last four characters;
    // for any other name it could be the book file itself.
    if (!HasBookExtension(bookPath)) {
        Fail(bookPath, 0, "not a book file: the name must end in .txt", err);
        return 1;
    }
    const std::string companionPath = book::CompanionPath(bookPath);
    std::error_code error;
    // symlink_status makes a dangling symlink at the companion's name count as existing.
    if (std::filesystem::exists(std::filesystem::symlink_status(companionPath, error)) && !options.force) {
        Fail(companionPath, 0, "the companion file already exists; use --force to replace it", err);
        return 1;
    }
    // is_regular_file follows links. When it is false, exists tells "not found" from "not a
    // regular file".
    if (!std::filesystem::is_regular_file(bookPath, error)) {
        Fail(bookPath, 0,
            std::filesystem::exists(bookPath, error) ? "book file is not a regular file"
                                                     : "book file not found",
            err);
        return 1;
    }

    try {
        const TextFile book = ReadTextFile(bookPath);
        const Diagnostics bookFindings = CheckBookText(book);
        // The book's findings are printed even without errors, so warnings reach the user.
        Print(bookFindings, err);
        if (CountErrors(bookFindings) > 0) {
            Fail(bookPath, 0, "the book has errors; no companion file written", err);
            return 1;
        }

        const TextFile companion
            = TextFileFromRawLines(companionPath, BuildCompanionLines(book, options.seed));
        const Diagnostics companionFindings = CheckCompanionText(book, companion);
        // Companion findings are printed only on error. An error here means the builder and the
        // check disagree, not that the book is at fault.
        if (CountErrors(companionFindings) > 0) {
            Print(companionFindings, err);
            Fail(companionPath, 0, "internal fault: the scrambled text does not match the book; not written",
                err);
            return 1;
        }
        ReplaceFile(companionPath, Joined(companion.rawLines));
    } catch (const book::BookError &e) {
        // The error's own path and line are used when it names a path, else the book path.
        Fail(e.path().empty() ? bookPath : e.path(), e.line(), e.what(), err);
        return 1;
    }
    out << companionPath << ": companion file written\n";
    return 0;
}

} // namespace book_tools
