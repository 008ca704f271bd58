// SPDX-License-Identifier: GPL-3.0-or-later
#include "install_command.h"

#include "book_error.h"
#include "book_folder.h"
#include "command_output.h"
#include "pair_check.h"
#include "pair_writer.h"
#include "user_book_folder.h"

#include <filesystem>

namespace book_tools {

namespace {

namespace fs = std::filesystem;

// Why the folder could not be made, when a link on its way points at
// nothing: the system then says only "File exists".
std::string danglingLinkOn(const fs::path &folder)
{
    for (fs::path at = folder; at.has_relative_path(); at = at.parent_path()) {
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(at, error)) && !fs::exists(at, error)) {
            const fs::path target = fs::read_symlink(at, error);
            return shownText(at.string()) + " is a link to " + shownText(target.string())
                + ", which does not exist";
        }
    }
    return {};
}

} // namespace

int runInstall(const InstallOptions &options, std::ostream &out, std::ostream &err)
{
    const std::string &bookPath = options.bookPath;
    if (!book::hasBookExtension(bookPath)) {
        printError(bookPath, "not a book file: the name must end in .txt", err);
        return 1;
    }
    if (fs::path(bookPath).filename().string().starts_with('.')) {
        printError(
            bookPath, "a hidden name: the window does not list books whose name starts with a dot", err);
        return 1;
    }
    CheckedPair pair = readCheckedBookPair(bookPath);
    printFindings(pair.findings, err);
    if (countErrors(pair.findings) > 0 || !pair.book || !pair.companion) {
        printError(bookPath, "the book has errors; nothing installed", err);
        return 1;
    }

    const std::string folder = book::userBookFolder();
    if (folder.empty()) {
        printError(
            bookPath, "no user book folder: neither XDG_DATA_HOME nor HOME names an absolute folder", err);
        return 1;
    }
    const std::string bookName = fs::path(bookPath).filename().string();
    const fs::path bookTarget = fs::path(folder) / bookName;
    const fs::path companionTarget = fs::path(folder) / (bookName.substr(0, bookName.size() - 4) + ".tx2");
    if (refusedWithoutForce({ bookTarget.string(), companionTarget.string() }, options.force,
            "the file already exists; use --force to replace it", err))
        return 1;

    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        const std::string link = danglingLinkOn(folder);
        printError(
            folder, "the user book folder cannot be made: " + (link.empty() ? error.message() : link), err);
        return 1;
    }
    pair.book->path = bookTarget.string();
    pair.companion->path = companionTarget.string();
    try {
        writeBookPair(*pair.book, *pair.companion, options.force ? PairWrite::Replace : PairWrite::CreateNew);
    } catch (const book::BookError &e) {
        printError(e.path().empty() ? bookTarget.string() : e.path(), e.what(), err);
        return 1;
    }
    out << shownText(bookTarget.string()) << ", " << shownText(companionTarget.string())
        << ": book installed\n";
    return 0;
}

} // namespace book_tools
