// SPDX-License-Identifier: GPL-3.0-or-later
#include "markdown_source.h"

namespace book_tools {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::vector<std::string_view> lineViews(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        lines.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos)
            break;
        const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        bytes.remove_prefix(end + (crlf ? 2 : 1));
    }
    return lines;
}

std::string_view trimmedStart(std::string_view line)
{
    const std::size_t start = line.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

bool isTitleLine(std::string_view line)
{
    const std::string_view text = trimmedStart(line);
    return text == "#" || text.starts_with("# ") || text.starts_with("#\t");
}

} // namespace

bool isPlainFormat(std::string_view bytes)
{
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    bool started = false;
    for (const std::string_view line : lineViews(bytes)) {
        if (!started) {
            if (trimmedStart(line).empty())
                continue;
            if (!isTitleLine(line))
                return false;
            started = true;
        } else if (isTitleLine(line)) {
            return false;
        }
    }
    return started;
}

SourceReading readMarkdownSource(
    const std::string &path, std::string_view bytes, const DocumentReadOptions &options)
{
    if (isPlainFormat(bytes))
        return readPlainTextSource(path, bytes);
    (void)options;
    SourceReading reading;
    reading.findings.push_back(makeError(path, 0, "Markdown cannot be read yet"));
    return reading;
}

} // namespace book_tools
