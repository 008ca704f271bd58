#include "install_command.h"

#include "book_error.h"
#include "book_listing.h"
#include "diagnostic.h"
#include "pair_check.h"
#include "pair_writer.h"
#include "user_book_folder.h"

#include <filesystem>

namespace book_tools {

namespace {

namespace fs = std::filesystem;

void fail(const std::string &path, const std::string &message, std::ostream &err)
{
    err << formatDiagnostic(makeError(path, 0, message)) << '\n';
}

bool nameIsTaken(const fs::path &path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

} // namespace

int runInstall(const InstallOptions &options, std::ostream &out, std::ostream &err)
{
    const std::string &bookPath = options.bookPath;
    if (!hasBookExtension(bookPath)) {
        fail(bookPath, "not a book file: the name must end in .txt", err);
        return 1;
    }
    if (fs::path(bookPath).filename().string().starts_with('.')) {
        fail(bookPath, "a hidden name: the window does not list books whose name starts with a dot", err);
        return 1;
    }
    CheckedPair pair = readCheckedBookPair(bookPath);
    for (const Diagnostic &finding : pair.findings)
        err << formatDiagnostic(finding) << '\n';
    if (countErrors(pair.findings) > 0 || !pair.book || !pair.companion) {
        fail(bookPath, "the book has errors; nothing installed", err);
        return 1;
    }

    const std::string folder = book::userBookFolder();
    if (folder.empty()) {
        fail(bookPath, "no user book folder: neither XDG_DATA_HOME nor HOME names an absolute folder", err);
        return 1;
    }
    const std::string bookName = fs::path(bookPath).filename().string();
    const fs::path bookTarget = fs::path(folder) / bookName;
    const fs::path companionTarget = fs::path(folder) / (bookName.substr(0, bookName.size() - 4) + ".tx2");
    if (!options.force) {
        bool refused = false;
        for (const fs::path &target : { bookTarget, companionTarget }) {
            if (nameIsTaken(target)) {
                fail(target.string(), "the file already exists; use --force to replace it", err);
                refused = true;
            }
        }
        if (refused)
            return 1;
    }

    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        fail(folder, "the user book folder cannot be made: " + error.message(), err);
        return 1;
    }
    pair.book->path = bookTarget.string();
    pair.companion->path = companionTarget.string();
    try {
        writeBookPair(*pair.book, *pair.companion, options.force ? PairWrite::Replace : PairWrite::CreateNew);
    } catch (const book::BookError &e) {
        fail(e.path().empty() ? bookTarget.string() : e.path(), e.what(), err);
        return 1;
    }
    out << shownText(bookTarget.string()) << ", " << shownText(companionTarget.string())
        << ": book installed\n";
    return 0;
}

} // namespace book_tools
