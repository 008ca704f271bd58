// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the book library as the window drives it: the count line, the
// contents, each entry's section number, finding and reading sections in
// both files, and the text rules, all from the bytes in memory. Besides
// crashes it checks that the marker search agrees with a plain
// line-by-line search.

#include "book_file.h"
#include "fuzz_input.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMostEntries = 4;
const std::string kBookName = "libro.txt";
const std::string kCompanionName = "libro.tx2";

// The reference: readLine until the line equals the text.
long lineOfFirst(std::string_view bytes, const std::string &text)
{
    book::LineReader reader(bytes, kBookName);
    std::string line;
    while (reader.readLine(line)) {
        if (line == text)
            return reader.lineNumber();
    }
    return 0;
}

void checkMarkerSearch(std::string_view bytes, const std::string &text)
{
    book::LineReader reader(bytes, kBookName);
    const bool found = reader.skipPastLine(text);
    const long expected = lineOfFirst(bytes, text);
    if (found != (expected != 0) || (found && reader.lineNumber() != expected))
        std::abort();
}

void loadBoth(const fuzz_input::BookPair &pair, std::int32_t section)
{
    std::size_t lines = 0;
    const book::LineSink count = [&lines](const std::string &) { ++lines; };
    try {
        book::loadSection(pair.book, kBookName, section, count);
        book::loadSection(pair.companion, kCompanionName, section, count);
    } catch (const book::BookError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzz_input::BookPair pair = fuzz_input::split(data, size);

    std::int32_t count = 0;
    try {
        book::LineReader reader(pair.book, kBookName);
        count = book::readCountLine(reader);
        book::FindSectionMarker(reader, 1);
        book::ReadSectionLines(reader, [](const std::string &) {});
    } catch (const book::BookError &) {
    }

    std::vector<std::string> entries;
    try {
        book::loadSection(pair.book, kBookName, 2, [&entries](const std::string &entry) {
            if (entries.size() < kMostEntries)
                entries.push_back(entry);
        });
    } catch (const book::BookError &) {
    }
    for (const std::string &entry : entries) {
        (void)book::IsInteger(entry);
        (void)book::isOutOfRange(entry);
        (void)book::TextBefore(entry, entry.substr(0, 2));
        (void)book::TextAfter(entry, entry.substr(entry.size() / 2));
        try {
            loadBoth(pair, book::contentsEntrySection(entry));
        } catch (const book::BookError &) {
        }
    }
    if (!entries.empty())
        checkMarkerSearch(pair.book, book::lineText(entries.front()));
    for (const std::int32_t section : { 1, 2, 3, count })
        loadBoth(pair, section);
    checkMarkerSearch(pair.book, book::sectionMarker(count));
    return 0;
}
