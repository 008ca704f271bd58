#include "text_file.h"

#include "line_reader.h"

#include <algorithm>

namespace book_tools {

TextFile readTextFile(const std::string &path)
{
    book::LineReader reader(path);
    std::vector<std::string> rawLines;
    std::string raw;
    while (reader.readRawLine(raw))
        rawLines.push_back(raw);
    return textFileFromRawLines(path, std::move(rawLines));
}

TextFile textFileFromRawLines(std::string path, std::vector<std::string> rawLines)
{
    TextFile file { std::move(path), std::move(rawLines), {} };
    file.lines.reserve(file.rawLines.size());
    for (const std::string &raw : file.rawLines)
        file.lines.push_back(book::lineText(raw));
    return file;
}

std::string_view lineEnd(std::string_view raw)
{
    const auto last = raw.find_last_not_of("\r\n");
    return last == std::string_view::npos ? raw : raw.substr(last + 1);
}

} // namespace book_tools
