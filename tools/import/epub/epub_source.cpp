#include "epub_source.h"

#include "book_error.h"
#include "epub_archive.h"
#include "epub_package.h"
#include "epub_page_text.h"

#include <QString>

#include <algorithm>
#include <limits>

namespace book_tools {

namespace {

// Every page of the reading order, one after the other.
struct ReadingText
{
    std::vector<SourceText> lines; // raw: normalised later, per chapter
    std::vector<bool> headings;
    std::map<std::string, std::size_t> pageStarts;
    std::map<std::string, std::size_t> anchors; // "member#id"
};

ReadingText readPages(const EpubArchive &archive, const std::string &archivePath, const EpubPackage &package)
{
    std::map<std::string, std::set<std::string>> targetIds;
    for (const EpubEntry &entry : package.entries)
        targetIds[entry.target.member].insert(entry.target.fragment);
    ReadingText reading;
    for (const std::string &member : package.spine) {
        if (reading.pageStarts.contains(member))
            continue;
        const std::string where = archivePath + ":" + member;
        reading.pageStarts[member] = reading.lines.size();
        const PageText page = readPageText(archive.read(member), where, targetIds[member]);
        for (const auto &[id, index] : page.anchors)
            reading.anchors[member + "#" + id] = reading.lines.size() + index;
        for (const PageLine &line : page.lines) {
            reading.lines.push_back(normalisedText(line.text, where, line.line));
            reading.headings.push_back(line.heading);
        }
    }
    return reading;
}

constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();

std::size_t positionOf(const ReadingText &reading, const EpubTarget &target)
{
    if (!target.fragment.empty()) {
        const auto anchor = reading.anchors.find(target.member + "#" + target.fragment);
        if (anchor != reading.anchors.end())
            return anchor->second;
    }
    const auto start = reading.pageStarts.find(target.member);
    return start == reading.pageStarts.end() ? kNowhere : start->second;
}

bool sameText(const std::u32string &a, const std::u32string &b)
{
    return QString::fromStdU32String(a).compare(QString::fromStdU32String(b), Qt::CaseInsensitive) == 0;
}

bool isNotChapter(const EpubPackage &package, const EpubTarget &target)
{
    return std::any_of(package.notChapters.begin(), package.notChapters.end(), [&](const EpubTarget &other) {
        return other.member == target.member && (other.fragment.empty() || other.fragment == target.fragment);
    });
}

SourceText labelText(const std::string &archivePath, const EpubLabel &label)
{
    return normalisedText(
        QString::fromStdString(label.text).toStdU32String(), archivePath + ":" + label.member, label.line);
}

std::vector<SourceChapter> chapters(const std::string &archivePath, const EpubPackage &package,
    const ReadingText &reading, const SourceText &title)
{
    std::vector<std::size_t> positions;
    for (const EpubEntry &entry : package.entries)
        positions.push_back(positionOf(reading, entry.target));
    std::vector<std::size_t> sorted = positions;
    std::sort(sorted.begin(), sorted.end());

    std::vector<SourceChapter> chapters;
    std::set<std::size_t> taken;
    for (std::size_t i = 0; i < package.entries.size(); ++i) {
        const EpubEntry &entry = package.entries[i];
        const std::size_t start = positions[i];
        // Of entries sharing a target, the first takes the text.
        if (start == kNowhere || !taken.insert(start).second)
            continue;
        SourceChapter chapter { labelText(archivePath, entry.label), {} };
        if (isNotChapter(package, entry.target) || sameText(chapter.name.text, title.text))
            continue;
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), start);
        const std::size_t end
            = std::min(next == sorted.end() ? reading.lines.size() : *next, reading.lines.size());
        bool nameDropped = false;
        for (std::size_t k = start; k < end; ++k) {
            const SourceText &line = reading.lines[k];
            if (!nameDropped && reading.headings[k] && sameText(line.text, chapter.name.text)) {
                nameDropped = true;
                continue;
            }
            chapter.lines.push_back(line);
        }
        trimEmptyLines(chapter.lines);
        if (!chapter.lines.empty())
            chapters.push_back(std::move(chapter));
    }
    return chapters;
}

} // namespace

SourceReading readEpubSource(const std::string &path, std::optional<std::string_view> bytes)
{
    SourceReading result;
    try {
        const EpubArchive archive(path, bytes);
        const EpubPackage package = readEpubPackage(archive, path);
        const std::string opfPath = path + ":" + package.packageMember;
        SourceBook &book = result.book;
        if (package.title)
            book.title = labelText(path, *package.title);
        else
            result.findings.push_back(
                makeError(opfPath, 0, "no title: the package document has no dc:title"));
        for (const EpubLabel &creator : package.creators) {
            SourceText line = labelText(path, creator);
            if (!line.text.empty())
                book.frontLines.push_back(std::move(line));
        }
        const ReadingText reading = readPages(archive, path, package);
        book.chapters = chapters(path, package, reading, book.title);
        if (book.chapters.empty()) {
            result.findings.push_back(
                makeError(path, 0, "no chapter: no entry of the table of contents leads to text"));
        }
    } catch (const book::BookError &e) {
        result.book = {};
        result.findings.push_back(makeError(e.path().empty() ? path : e.path(), e.line(), e.what()));
    }
    return result;
}

} // namespace book_tools
