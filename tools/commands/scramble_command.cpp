// SPDX-License-Identifier: GPL-3.0-or-later
#include "scramble_command.h"

#include "book_check.h"
#include "book_file.h"
#include "book_folder.h"
#include "companion_builder.h"
#include "command_output.h"
#include "companion_check.h"
#include "diagnostic.h"
#include "folder_lock.h"
#include "line_layout.h"
#include "pair_writer.h"
#include "replace_file.h"
#include "text_file.h"

#include <filesystem>

namespace book_tools {

int runScramble(const ScrambleOptions &options, std::ostream &out, std::ostream &err)
{
    const std::string &bookPath = options.bookPath;
    // The companion's name comes from replacing the last four characters;
    // for any other name it could be the book file itself.
    if (!book::hasBookExtension(bookPath)) {
        printError(bookPath, "not a book file: the name must end in .txt", err);
        return 1;
    }
    const std::string companionPath = book::CompanionPath(bookPath);
    if (refusedWithoutForce({ companionPath }, options.force,
            "the companion file already exists; use --force to replace it", err))
        return 1;
    std::error_code error;
    if (!std::filesystem::is_regular_file(bookPath, error)) {
        printError(bookPath,
            std::filesystem::exists(bookPath, error) ? "book file is not a regular file"
                                                     : "book file not found",
            err);
        return 1;
    }

    try {
        // The book is read under the lock too, so the companion matches the
        // book that is there when it appears.
        const FolderLock lock(std::filesystem::path(bookPath).parent_path().string());
        // Both files are walked line by line: a book of any size costs a
        // buffer of memory.
        const TextFile book = readTextFile(bookPath);
        const LineLayout bookLayout(book);
        const Diagnostics bookFindings = checkBookText(book, bookLayout);
        printFindings(bookFindings, err);
        if (countErrors(bookFindings) > 0) {
            printError(bookPath, "the book has errors; no companion file written", err);
            return 1;
        }

        // The companion's layout is learnt from the lines as they are
        // written; its lines are read back from the staged file, which must
        // hold every byte written, and compared with the book's.
        LineLayout companionLayout;
        std::uintmax_t written = 0;
        StagedFile staged(companionPath, [&](const StagedFile::ByteSink &sink) {
            writeCompanionLines(book, bookLayout, options.seed, [&](std::string_view raw) {
                companionLayout.addRawLine(raw);
                written += raw.size();
                sink(raw);
            });
        });
        companionLayout.finish(companionPath);
        const TextFile companion { companionPath, std::nullopt, staged.temporary() };
        const Diagnostics companionFindings
            = checkCompanionText(book, bookLayout, companion, companionLayout);
        if (countErrors(companionFindings) > 0
            || std::filesystem::file_size(staged.temporary(), error) != written) {
            printFindings(companionFindings, err);
            printError(companionPath,
                "internal fault: the scrambled text does not match the book; not written", err);
            return 1;
        }
        if (options.force)
            staged.replaceTarget();
        else
            staged.createTarget();
    } catch (const book::BookError &e) {
        printError(e.path().empty() ? bookPath : e.path(), e.what(), err, e.line());
        return 1;
    }
    out << shownText(companionPath) << ": companion file written\n";
    return 0;
}

} // namespace book_tools
