#include "book_file.h"

namespace book {

namespace {

std::string withoutExtension(const std::string &path)
{
    return path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string();
}

} // namespace

std::string sectionMarker(std::int32_t section)
{
    return "[" + std::to_string(section) + "]";
}

std::string CompanionPath(const std::string &bookPath)
{
    return withoutExtension(bookPath) + ".tx2";
}

std::string bookTextPath(const std::string &bookPath)
{
    return withoutExtension(bookPath) + ".txt";
}

void FindSectionMarker(LineReader &reader, std::int32_t section)
{
    const std::string marker = sectionMarker(section);
    std::string line;
    while (reader.readLine(line)) {
        if (line == marker)
            return;
    }
    throw BookError("Section " + marker + " not found", reader.path(), reader.lineNumber());
}

bool ReadSectionLines(LineReader &reader, const LineSink &sink)
{
    std::string line;
    while (reader.readLine(line)) {
        if (line == kTerminatorLine)
            return true;
        sink(line);
    }
    return false;
}

std::int32_t readCountLine(LineReader &reader)
{
    std::string line;
    reader.readLine(line);
    reader.readLine(line);
    if (const auto count = parseInteger(line))
        return *count;
    throw BookError(notAnIntegerMessage(line), reader.path(), 2);
}

std::int32_t contentsEntrySection(std::string_view entry)
{
    return strToInt(TextBefore(TextAfter(entry, "("), ")"));
}

void loadSection(const std::string &path, std::int32_t section, const LineSink &sink)
{
    LineReader reader(path);
    FindSectionMarker(reader, section);
    ReadSectionLines(reader, sink);
}

void loadContents(const std::string &bookPath, const LineSink &sink)
{
    loadSection(bookTextPath(bookPath), 2, sink);
}

} // namespace book
