#include "book_file.h"

namespace book {

namespace {

std::string WithoutExtension(const std::string &path)
{
    return path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string();
}

} // namespace

std::string SectionMarker(std::int32_t section)
{
    return "[" + std::to_string(section) + "]";
}

std::string CompanionPath(const std::string &bookPath)
{
    return WithoutExtension(bookPath) + ".tx2";
}

std::string BookTextPath(const std::string &bookPath)
{
    return WithoutExtension(bookPath) + ".txt";
}

void FindSectionMarker(LineReader &reader, std::int32_t section)
{
    const std::string marker = SectionMarker(section);
    std::string line;
    while (reader.ReadLine(line)) {
        if (line == marker)
            return;
    }
    throw BookError("Section " + marker + " not found", reader.Path(), reader.LineNumber());
}

bool ReadSectionLines(LineReader &reader, const LineSink &sink)
{
    std::string line;
    while (reader.ReadLine(line)) {
        if (line == kTerminatorLine)
            return true;
        sink(line);
    }
    return false;
}

std::int32_t ReadCountLine(LineReader &reader)
{
    std::string line;
    reader.ReadLine(line);
    reader.ReadLine(line);
    if (const auto count = ParseInteger(line))
        return *count;
    throw BookError(NotAnIntegerMessage(line), reader.Path(), 2);
}

std::int32_t ContentsEntrySection(std::string_view entry)
{
    return StrToInt(TextBefore(TextAfter(entry, "("), ")"));
}

void LoadSection(const std::string &path, std::int32_t section, const LineSink &sink)
{
    LineReader reader(path);
    FindSectionMarker(reader, section);
    ReadSectionLines(reader, sink);
}

void LoadContents(const std::string &bookPath, const LineSink &sink)
{
    LoadSection(BookTextPath(bookPath), 2, sink);
}

} // namespace book
