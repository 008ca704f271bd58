// SPDX-License-Identifier: GPL-3.0-or-later
#include "pair_writer.h"

#include "replace_file.h"

#include <filesystem>

namespace book_tools {

std::string joinedRawLines(const TextFile &file)
{
    std::string bytes;
    for (const std::string &line : file.rawLines)
        bytes += line;
    return bytes;
}

void writeBookPair(const TextFile &book, const TextFile &companion)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const bool companionExisted = fs::exists(fs::symlink_status(companion.path, error));
    replaceFile(companion.path, joinedRawLines(companion));
    try {
        replaceFile(book.path, joinedRawLines(book));
    } catch (...) {
        // A new companion without its book would be a pair no one asked for.
        if (!companionExisted) {
            std::error_code ignored;
            fs::remove(companion.path, ignored);
        }
        throw;
    }
}

} // namespace book_tools
