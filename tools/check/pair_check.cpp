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
std::optional<TextFile> readRegularFile(const std::string &path, const std::string &role, Diagnostics &found)
{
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
        return readTextFile(path);
    } catch (const book::BookError &e) {
        found.push_back(makeError(path, e.line(), role + " cannot be read: " + e.what()));
        return std::nullopt;
    }
}

} // namespace

Diagnostics checkPairText(const TextFile &book, const TextFile &companion)
{
    Diagnostics found = checkBookText(book);
    const Diagnostics companionFindings = checkCompanionText(book, companion);
    found.insert(found.end(), companionFindings.begin(), companionFindings.end());
    return found;
}

Diagnostics checkBookPair(const std::string &bookPath)
{
    return readCheckedBookPair(bookPath).findings;
}

CheckedPair readCheckedBookPair(const std::string &bookPath)
{
    CheckedPair pair;
    Diagnostics &found = pair.findings;
    pair.book = readRegularFile(bookPath, "book file", found);
    if (!pair.book)
        return pair;
    const Diagnostics bookFindings = checkBookText(*pair.book);
    found.insert(found.end(), bookFindings.begin(), bookFindings.end());

    pair.companion = readRegularFile(book::CompanionPath(bookPath), "companion file", found);
    if (!pair.companion)
        return pair;
    const Diagnostics companionFindings = checkCompanionText(*pair.book, *pair.companion);
    found.insert(found.end(), companionFindings.begin(), companionFindings.end());
    return pair;
}

} // namespace book_tools
