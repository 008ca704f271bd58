// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion_builder.h"

#include "book_check.h"
#include "book_file.h"
#include "line_scrambler.h"
#include "section_index.h"

namespace book_tools {

namespace {

constexpr std::size_t kFreeLines = 2; // line 1 and the count line

std::vector<bool> contentLines(const TextFile &book, std::int32_t count)
{
    std::vector<bool> content(book.lines.size(), false);
    const SectionIndex index(book.lines);
    for (const std::int32_t section : index.presentSections(count)) {
        const SectionSpan span = *index.find(section);
        for (std::size_t i = std::max(span.firstLine, kFreeLines); i < span.endLine; ++i)
            content[i] = true;
    }
    return content;
}

bool readsAsStructure(const std::string &text)
{
    return text == book::kTerminatorLine || markerSection(text).has_value();
}

} // namespace

std::vector<std::string> buildCompanionLines(const TextFile &book, std::uint32_t seed)
{
    const auto count = validSectionCount(book);
    if (!count)
        throw book::BookError("the count line is not an integer of at least 1", book.path, 2);

    const std::vector<bool> content = contentLines(book, *count);
    std::vector<std::string> lines;
    lines.reserve(book.rawLines.size());
    for (std::size_t i = 0; i < book.rawLines.size(); ++i) {
        const std::string &raw = book.rawLines[i];
        const std::string scrambled = content[i] ? scrambleWords(book.lines[i], seed) : std::string();
        if (!content[i] || readsAsStructure(scrambled))
            lines.push_back(raw);
        else
            lines.push_back(scrambled + std::string(lineEnd(raw)));
    }
    return lines;
}

} // namespace book_tools
