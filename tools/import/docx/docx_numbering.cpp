// SPDX-License-Identifier: GPL-3.0-or-later
#include "docx_numbering.h"

#include "epub_xml.h"

#include <QString>

namespace book_tools {

namespace {

using namespace epub_xml;

std::string valueOf(const xmlNode *parent, std::string_view child)
{
    const std::vector<xmlNode *> found = childElements(parent, child);
    // The "val" attribute of the first child with that name, or empty when there is no such child
    // or attribute.
    return found.empty() ? std::string() : attribute(found.front(), "val").value_or("");
}

ListNumbering numberingOf(const std::string &format)
{
    // decimalZero is counted like decimal. Bullets, unknown formats and a missing numFmt all give
    // None, which makes nextLabel return empty.
    if (format == "decimal" || format == "decimalZero")
        return ListNumbering::Decimal;
    if (format == "lowerLetter")
        return ListNumbering::LowerLetter;
    if (format == "upperLetter")
        return ListNumbering::UpperLetter;
    if (format == "lowerRoman")
        return ListNumbering::LowerRoman;
    if (format == "upperRoman")
        return ListNumbering::UpperRoman;
    return ListNumbering::None;
}

long numberOf(const std::string &text, long otherwise)
{
    bool ok = false;
    const long value = QString::fromStdString(text).toLong(&ok);
    // An empty or non-numeric text gives the fallback, so a level without start begins at 1.
    return ok ? value : otherwise;
}

} // namespace

DocxNumbering::Level DocxNumbering::levelOf(const xmlNode *lvl)
{
    return Level { numberingOf(valueOf(lvl, "numFmt")), numberOf(valueOf(lvl, "start"), 1),
        valueOf(lvl, "lvlText") };
}

DocxNumbering::DocxNumbering(xmlDoc *numbering)
{
    if (!numbering)
        return;
    xmlNode *root = xmlDocGetRootElement(numbering);
    // Levels are kept by abstractNumId, and an abstract without one is filed under "". lvl
    // elements whose ilvl is missing or outside 0 to 8 are ignored, and their levels keep the
    // default None.
    std::map<std::string, std::array<Level, kLevels>> abstracts;
    for (xmlNode *abstract : childElements(root, "abstractNum")) {
        auto &levels = abstracts[attribute(abstract, "abstractNumId").value_or("")];
        for (xmlNode *lvl : childElements(abstract, "lvl")) {
            const long index = numberOf(attribute(lvl, "ilvl").value_or(""), -1);
            if (index >= 0 && index < kLevels)
                levels[std::size_t(index)] = levelOf(lvl);
        }
    }
    // Each w:num copies its abstract's levels, so overrides and counts stay per num even when
    // several share one abstract. An unknown abstractNumId leaves every level None.
    for (xmlNode *num : childElements(root, "num")) {
        List list;
        const auto abstract = abstracts.find(valueOf(num, "abstractNumId"));
        if (abstract != abstracts.end())
            list.levels = abstract->second;
        for (xmlNode *levelOverride : childElements(num, "lvlOverride")) {
            const long index = numberOf(attribute(levelOverride, "ilvl").value_or(""), -1);
            if (index < 0 || index >= kLevels)
                continue;
            // A list may define a level anew (LibreOffice's bullets over a
            // numbered list's definition), or only start it elsewhere.
            const std::vector<xmlNode *> lvl = childElements(levelOverride, "lvl");
            if (!lvl.empty())
                list.levels[std::size_t(index)] = levelOf(lvl.front());
            // Applied after a redefined lvl, so startOverride wins over that level's own start.
            const std::string start = valueOf(levelOverride, "startOverride");
            if (!start.empty())
                list.levels[std::size_t(index)].start = numberOf(start, 1);
        }
        // A later w:num with the same numId replaces the earlier one.
        m_lists[attribute(num, "numId").value_or("")] = std::move(list);
    }
}

std::u32string DocxNumbering::nextLabel(const DocxNumberingRef &ref)
{
    const auto found = m_lists.find(ref.numId);
    // Unknown lists and out-of-range levels give no label and advance no count.
    if (found == m_lists.end() || ref.level < 0 || ref.level >= kLevels)
        return {};
    List &list = found->second;
    const auto level = std::size_t(ref.level);
    // The count advances and the deeper levels reset before the None check, so a bulleted item
    // still restarts the numbered levels below it.
    ++list.counts[level];
    for (std::size_t deeper = level + 1; deeper < kLevels; ++deeper)
        list.counts[deeper] = 0;
    if (list.levels[level].numbering == ListNumbering::None)
        return {};
    // "%N" is the number of level N, counted from its start.
    const std::u32string text = QString::fromStdString(list.levels[level].text).toStdU32String();
    std::u32string label;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only '%' followed by 1 to 9 is replaced. Any other '%' is copied as it stands.
        if (text[i] == U'%' && i + 1 < text.size() && text[i + 1] >= U'1' && text[i + 1] <= U'9') {
            // %N refers to level N-1, clamped to the current level, so "%3" on level 1 shows level
            // 1's number.
            const auto shown = std::min(std::size_t(text[++i] - U'1'), level);
            const Level &of = list.levels[shown];
            // max(count, 1) makes a level not yet reached show its start. Example: with counts [0,
            // 1], starts 1 and text "%1.%2)" decimal, the label is "1.1)". After two level-0 items
            // the same text gives "2.1)".
            label += listNumber(of.start + std::max(list.counts[shown], 1L) - 1, of.numbering);
        } else {
            label += text[i];
        }
    }
    return label;
}

} // namespace book_tools
