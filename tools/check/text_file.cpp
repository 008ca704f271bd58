// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_file.h"

#include "line_reader.h"

#include <algorithm>

namespace book_tools {

namespace {

TextFile readAll(book::LineReader &reader)
{
    std::vector<std::string> rawLines;
    std::string raw;
    while (reader.readRawLine(raw))
        rawLines.push_back(raw);
    return textFileFromRawLines(reader.path(), std::move(rawLines));
}

} // namespace

TextFile readTextFile(const std::string &path)
{
    book::LineReader reader(path);
    return readAll(reader);
}

TextFile textFileFromBytes(std::string path, std::string_view bytes)
{
    book::LineReader reader(bytes, std::move(path));
    return readAll(reader);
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
