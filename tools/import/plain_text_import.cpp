// SPDX-License-Identifier: GPL-3.0-or-later
#include "plain_text_import.h"

#include "book_writer.h"
#include "character_repair.h"
#include "plain_text_source.h"
#include "sentence_lines.h"
#include "source_check.h"

#include <algorithm>
#include <filesystem>

namespace book_tools {

namespace {

// Each part of the text checked, cut, repaired and written as it comes.
class PlainBookMaker : public PlainTextSink
{
public:
    // m_path and m_options are references, so path and options must outlive the maker. A given
    // title or author is set here, and the source's own title or front lines are then checked but
    // not kept.
    PlainBookMaker(const std::string &path, const PlainImportOptions &options, std::size_t expectedBytes)
        : m_path(path)
        , m_options(options)
        , m_repair(path, options.replace)
        , m_book(expectedBytes)
    {
        if (options.title)
            m_title = *options.title;
        if (options.author)
            m_frontLines.push_back(*options.author);
    }

    void title(SourceText title) override
    {
        // A title taken from a source line but empty after its "# " is an error.
        if (title.text.empty() && title.line > 0)
            m_faults.push_back(sourceError(title, 0, "the title is empty"));
        checkSourceLine(title, m_faults);
        if (!m_options.title)
            m_title = std::move(title);
    }

    void frontLine(SourceText line) override
    {
        checkSourceLine(line, m_faults);
        if (!m_options.author)
            m_frontLines.push_back(std::move(line));
    }

    void chapter(SourceText name) override
    {
        checkChapterName(name, m_faults);
        // The title and front lines are repaired before the first chapter name, so repairs run in
        // the book's order. Later calls return at once.
        repairHead();
        repairChapterName(name, m_path, m_nameRepairs);
        m_repair.repair(name);
        // The chapter goes into the book and into m_chapters. addLine writes to m_chapters.back(),
        // so a chapter line needs a chapter before it, as the sink's order guarantees.
        m_book.addChapter(name.text);
        m_chapters.emplace_back().name = name.text;
    }

    void chapterLine(SourceText line) override
    {
        checkSourceLine(line, m_faults);
        if (!m_options.sentences) {
            addLine(line);
            return;
        }
        // m_sentences is reused for each line. Each sentence then gets its own long-line check,
        // repair and book line.
        m_sentences.clear();
        splitIntoSentences(std::move(line), m_sentences);
        for (SourceText &sentence : m_sentences)
            addLine(sentence);
    }

    PlainImport finish(Diagnostics readerFindings)
    {
        PlainImport result;
        Diagnostics &found = result.findings;
        found = std::move(readerFindings);
        found.insert(found.end(), m_faults.begin(), m_faults.end());
        // One path: the findings read best in line order.
        std::stable_sort(found.begin(), found.end(), [](const Diagnostic &a, const Diagnostic &b) {
            return std::pair(a.line, a.column) < std::pair(b.line, b.column);
        });
        // Errors with no chapter give only this sorted group: no book bytes, and no repair
        // findings.
        if (countErrors(found) > 0 && m_chapters.empty())
            return result;
        // When no chapter arrived, the head is repaired here. Otherwise this call does nothing.
        repairHead();
        found.insert(found.end(), m_longLines.begin(), m_longLines.end());
        found.insert(found.end(), m_nameRepairs.begin(), m_nameRepairs.end());
        const Diagnostics characters = m_repair.findings();
        // Only errors among the character findings set this flag; warnings do not.
        result.unwritableCharacters = countErrors(characters) > 0;
        found.insert(found.end(), characters.begin(), characters.end());
        // title() and frontLine() check only the source's texts, so a given title or author is
        // checked here, as a book holding just those.
        if (m_options.title || m_options.author) {
            // The given texts have faults of their own.
            SourceBook given { m_title, m_frontLines, {}, {}, -1 };
            const Diagnostics faults = checkSourceBook(given);
            found.insert(found.end(), faults.begin(), faults.end());
        }
        result.chapters = std::move(m_chapters);
        // The book is finished with the repaired title and front lines.
        result.bookBytes = m_book.finish(m_title.text, m_frontLines);
        return result;
    }

private:
    // The title and the front lines come before every chapter in the
    // book's order of repairs.
    void repairHead()
    {
        if (m_headRepaired)
            return;
        m_headRepaired = true;
        m_repair.repair(m_title);
        for (SourceText &line : m_frontLines)
            m_repair.repair(line);
    }

    void addLine(SourceText &line)
    {
        // The warning suggests sentence lines only when they are not already in use. In sentence
        // mode, each sentence is measured on its own.
        addLongLineWarning(line, !m_options.sentences, m_longLines);
        m_repair.repair(line);
        m_book.addLine(line.text);
        m_chapters.back().add(line.text);
    }

    const std::string &m_path;
    const PlainImportOptions &m_options;
    Diagnostics m_faults; // checkSourceBook's, on the source's own texts
    Diagnostics m_longLines;
    Diagnostics m_nameRepairs;
    CharacterRepair m_repair;
    bool m_headRepaired = false;
    SourceText m_title;
    std::vector<SourceText> m_frontLines;
    std::vector<ChapterOutline> m_chapters;
    std::vector<SourceText> m_sentences;
    BookFileBuilder m_book;
};

} // namespace

PlainImport importPlainText(const std::string &path, const PlainImportOptions &options)
{
    std::error_code error;
    // The error_code overload does not throw. An unreadable size leaves the expected size at 0.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // Room for the whole book: about the text's size, a little more for a
    // few marks (what is not used costs no memory).
    const std::size_t expected = error ? 0 : std::size_t(size + size / 64 + 65536);
    PlainBookMaker maker(path, options, expected);
    PlainTextReader reader(path, maker);
    if (!readPlainTextFile(path, reader)) {
        PlainImport failed;
        failed.findings.push_back(makeError(path, 0, "source cannot be read"));
        return failed;
    }
    // The reader's findings are taken once the whole file has been passed through, and handed to
    // the maker to join with its own.
    return maker.finish(reader.finish());
}

} // namespace book_tools
