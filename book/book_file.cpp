// SPDX-License-Identifier: GPL-3.0-or-later
#include "book_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace book {

namespace {

// Section reads over a LineReader. FindSectionMarker must run first to move the reader past "[n]";
// ReadSectionLines then hands lines on from there, which is the pair loadSection runs.
// CompanionPath pairs a book with its ".tx2" file, and readCountLine and contentsEntrySection read
// the chapter count and a contents entry's section number.
std::string withoutExtension(const std::string &path)
{
    return path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string();
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

} // namespace

std::string sectionMarker(std::int32_t section)
{
    return "[" + std::to_string(section) + "]";
}

std::string CompanionPath(const std::string &bookPath)
{
    namespace fs = std::filesystem;
    // "dir/c.TXT" gives "dir/c.tx2"; a path under four characters gives just ".tx2".
    const std::string exact = withoutExtension(bookPath) + ".tx2";
    // Anything but a plain "no such name" (a dangling link, an unreadable
    // folder) is left for the open to report.
    struct stat status;
    // lstat does not follow links, so a dangling link counts as present; errno is read only when
    // lstat failed.
    if (::lstat(exact.c_str(), &status) == 0 || errno != ENOENT)
        return exact;

    // Names are compared as bytes: they need not be valid in any encoding.
    const auto slash = exact.rfind('/');
    // The prefix keeps its slash so that prefix plus the found name rebuilds the path; with no
    // slash, the current folder is searched.
    const std::string folderPrefix = slash == std::string::npos ? std::string() : exact.substr(0, slash + 1);
    const std::string name = exact.substr(folderPrefix.size());
    std::string found;
    std::error_code error;
    fs::directory_iterator entries(folderPrefix.empty() ? "." : folderPrefix, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string candidate = entries->path().filename().native();
        // Keeping the smallest match makes the choice independent of the folder's listing order.
        if (equalIgnoringCase(candidate, name) && (found.empty() || candidate < found))
            found = candidate;
    }
    return found.empty() ? exact : folderPrefix + found;
}

void FindSectionMarker(LineReader &reader, std::int32_t section)
{
    const std::string marker = sectionMarker(section);
    if (!reader.skipPastLine(marker))
        throw BookError("Section " + marker + " not found", reader.path(), reader.lineNumber());
}

bool ReadSectionLines(LineReader &reader, const LineSink &sink)
{
    std::string line;
    while (reader.readLine(line)) {
        // Only an exact ten-hyphen line stops the section; a following "[n]" marker is handed on
        // as content.
        if (line == kTerminatorLine)
            return true;
        sink(line);
    }
    return false;
}

std::int32_t readCountLine(LineReader &reader)
{
    std::string line;
    reader.skipLine();
    reader.readLine(line);
    if (const auto count = parseInteger(line))
        return *count;
    throw BookError(notAnIntegerMessage(line), reader.path(), 2);
}

std::int32_t contentsEntrySection(std::string_view entry)
{
    // "Primo (3)" gives "3)" after the "(", then "3" before the ")", then 3.
    return strToInt(TextBefore(TextAfter(entry, "("), ")"));
}

void loadSection(const std::string &path, std::int32_t section, const LineSink &sink)
{
    LineReader reader(path);
    FindSectionMarker(reader, section);
    // A missing terminator is not an error here: the section simply ends at the end of the file.
    ReadSectionLines(reader, sink);
}

void loadSection(std::string_view bytes, const std::string &name, std::int32_t section, const LineSink &sink)
{
    LineReader reader(bytes, name);
    FindSectionMarker(reader, section);
    ReadSectionLines(reader, sink);
}

void loadContents(const std::string &bookPath, const LineSink &sink)
{
    loadSection(bookPath, 2, sink);
}

} // namespace book
