// SPDX-License-Identifier: GPL-3.0-or-later
#include "pair_check.h"

#include "book_check.h"
#include "book_file.h"
#include "companion_check.h"
#include "text_file.h"

#include <filesystem>

namespace book_tools {

namespace {

// Reading a folder or a FIFO would fail late or block, so the kind of file
// is looked at before it is opened.
std::optional<TextFile> readRegularFile(
    const std::string &path, const std::string &role, bool whole, Diagnostics &found)
{
    // The error_code form does not throw. A lookup that fails leaves a status for which exists is
    // false, reported as not found.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        found.push_back(makeError(path, 0, role + " not found"));
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        found.push_back(makeError(path, 0, role + " is not a regular file"));
        return std::nullopt;
    }
    try {
        // With whole, the bytes are loaded into memory. Otherwise the file is only opened once, so
        // that an unreadable file throws here.
        return whole ? loadTextFile(path) : readTextFile(path);
    } catch (const book::BookError &e) {
        found.push_back(makeError(path, e.line(), role + " cannot be read: " + e.what()));
        return std::nullopt;
    }
}

} // namespace

Diagnostics checkPairText(const TextFile &book, const TextFile &companion)
{
    // The book's layout is built once and passed to the companion check as well.
    const LineLayout bookLayout(book);
    Diagnostics found = checkBookText(book, bookLayout);
    const Diagnostics companionFindings
        = checkCompanionText(book, bookLayout, companion, LineLayout(companion));
    found.insert(found.end(), companionFindings.begin(), companionFindings.end());
    return found;
}

namespace {

// A file read whole (whole) or walked from disk section by section.
CheckedPair checkedPair(const std::string &bookPath, bool whole)
{
    CheckedPair pair;
    Diagnostics &found = pair.findings;
    pair.book = readRegularFile(bookPath, "book file", whole, found);
    // Without a readable book there is nothing to check the companion against, so the companion is
    // not looked for.
    if (!pair.book)
        return pair;
    // A file walked from disk can fail to read after it opened.
    const auto unreadable = [&found](const book::BookError &e, const std::string &role) {
        // The path comes from the error, since a check may read either file.
        found.push_back(makeError(e.path(), e.line(), role + " cannot be read: " + e.what()));
    };
    std::optional<LineLayout> bookLayout;
    try {
        bookLayout.emplace(*pair.book);
        const Diagnostics bookFindings = checkBookText(*pair.book, *bookLayout);
        found.insert(found.end(), bookFindings.begin(), bookFindings.end());
    } catch (const book::BookError &e) {
        unreadable(e, "book file");
        // Dropping the book tells the caller it could not be read, and the companion is then not
        // read.
        pair.book.reset();
        return pair;
    }

    // The companion's path is derived from the book's path.
    pair.companion = readRegularFile(book::CompanionPath(bookPath), "companion file", whole, found);
    if (!pair.companion)
        return pair;
    try {
        const Diagnostics companionFindings
            = checkCompanionText(*pair.book, *bookLayout, *pair.companion, LineLayout(*pair.companion));
        found.insert(found.end(), companionFindings.begin(), companionFindings.end());
    } catch (const book::BookError &e) {
        // checkCompanionText can read the book too, so the error's path decides which role is
        // named. The companion is dropped either way, and the earlier findings stay.
        unreadable(e, e.path() == pair.book->path ? "book file" : "companion file");
        pair.companion.reset();
    }
    return pair;
}

} // namespace

Diagnostics checkBookPair(const std::string &bookPath)
{
    // The files are walked from disk, so only the findings are kept.
    return checkedPair(bookPath, false).findings;
}

CheckedPair readCheckedBookPair(const std::string &bookPath)
{
    // The files are read whole, so the returned files hold the bytes that were checked.
    return checkedPair(bookPath, true);
}

} // namespace book_tools
