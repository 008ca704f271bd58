/*
 * Lists a folder's ".txt" files as full paths sorted by name. It walks the folder once with
 * std::filesystem, using error codes rather than exceptions. It skips hidden names, names without
 * the extension, and entries whose status is not a regular file. It sorts the bare names and only
 * then joins each one to the folder. A failure to open or advance the listing becomes a BookError.
 */
#include "book_listing.h"

#include "book_error.h"

#include <algorithm>
#include <filesystem>

namespace book_tools {

namespace {

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), asciiLower);
    return text;
}

// Names equal but for case still get a fixed order.
bool lessIgnoringCase(const std::string &a, const std::string &b)
{
    // The lowered copy decides the order, and the raw bytes break ties: "B.txt" and "b.txt" both
    // lower to "b.txt", and 'B' (0x42) sorts before 'b'. Bytes outside A–Z are compared unchanged.
    return std::pair(lowerCase(a), a) < std::pair(lowerCase(b), b);
}

} // namespace

bool hasBookExtension(std::string_view name)
{
    constexpr std::string_view kExtension = ".txt";
    if (name.size() < kExtension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - kExtension.size());
    // kExtension is already lower case, so only the name's byte is lowered: "NOTE.TXT" matches.
    return std::equal(
        tail.begin(), tail.end(), kExtension.begin(), [](char c, char e) { return asciiLower(c) == e; });
}

std::vector<std::string> listBookFiles(const std::string &folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    std::vector<std::string> names;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        std::error_code statusError;
        // With statusError, a failed status check (a dangling link, say) makes is_regular_file
        // return false, so that entry is skipped rather than ending the listing.
        if (name.starts_with('.') || !hasBookExtension(name) || !entries->is_regular_file(statusError))
            continue;
        names.push_back(name);
    }
    // This also covers a folder that could not be opened, since the loop never runs then.
    if (error)
        throw book::BookError("the folder cannot be read: " + error.message(), folder);
    std::sort(names.begin(), names.end(), lessIgnoringCase);

    std::vector<std::string> paths;
    for (const std::string &name : names)
        paths.push_back((fs::path(folder) / name).string());
    return paths;
}

} // namespace book_tools
