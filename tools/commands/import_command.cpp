// SPDX-License-Identifier: GPL-3.0-or-later
#include "import_command.h"

#include "book_check.h"
#include "book_file.h"
#include "book_folder.h"
#include "book_writer.h"
#include "character_repair.h"
#include "check_command.h"
#include "command_output.h"
#include "companion_builder.h"
#include "companion_check.h"
#include "epub_source.h"
#include "import_summary.h"
#include "pair_check.h"
#include "pair_writer.h"
#include "plain_text_source.h"
#include "sentence_lines.h"
#include "source_check.h"
#include "source_reader.h"
#include "text_file.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace book_tools {

namespace {

namespace fs = std::filesystem;

// One file under two names (links, "./", "..") counts as the same.
bool isSameFile(const std::string &a, const std::string &b)
{
    std::error_code error;
    if (fs::equivalent(a, b, error))
        return true;
    const fs::path first = fs::weakly_canonical(a, error);
    return !error && first == fs::weakly_canonical(b, error) && !error;
}

// A missing source or one that is no regular file becomes a finding.
bool isReadableSource(const std::string &path, Diagnostics &found)
{
    std::error_code error;
    const auto status = fs::status(path, error);
    if (!fs::exists(status))
        found.push_back(makeError(path, 0, "source not found"));
    else if (!fs::is_regular_file(status))
        found.push_back(makeError(path, 0, "source is not a regular file"));
    return found.empty();
}

SourceReading readPlainText(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    if (file)
        bytes << file.rdbuf();
    if (!file || file.bad()) {
        SourceReading failed;
        failed.findings.push_back(makeError(path, 0, "source cannot be read"));
        return failed;
    }
    SourceReading reading = readPlainTextSource(path, std::move(bytes).str());
    Diagnostics textFaults = checkSourceBook(reading.book);
    reading.findings.insert(reading.findings.end(), textFaults.begin(), textFaults.end());
    // One path: the findings read best in line order.
    std::stable_sort(
        reading.findings.begin(), reading.findings.end(), [](const Diagnostic &a, const Diagnostic &b) {
            return std::pair(a.line, a.column) < std::pair(b.line, b.column);
        });
    return reading;
}

SourceText givenText(const std::string &text, const std::string &option)
{
    return normalisedText(QString::fromStdString(text).toStdU32String(), option, 0);
}

// A source without a title of its own names its chapters by the title,
// and so by the one given when there is none.
void nameChaptersByGivenTitle(SourceBook &book, const ImportOptions &options)
{
    if (!options.title)
        return;
    for (SourceChapter &chapter : book.chapters) {
        if (chapter.name.text.empty())
            chapter.name = givenText(*options.title, "--title");
    }
}

// An EPUB's findings come in the order of the book, page after page.
SourceReading readEpub(const std::string &path, const ImportOptions &options)
{
    SourceReading reading
        = readEpubSource(path, { options.level, options.keepNotes, options.title.has_value() });
    nameChaptersByGivenTitle(reading.book, options);
    Diagnostics textFaults = checkSourceBook(reading.book);
    reading.findings.insert(reading.findings.end(), textFaults.begin(), textFaults.end());
    return reading;
}

// A document's findings come in the order of the document.
SourceReading readDocument(const std::string &path, SourceFormat format, const ImportOptions &options)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    if (file)
        bytes << file.rdbuf();
    if (!file || file.bad()) {
        SourceReading failed;
        failed.findings.push_back(makeError(path, 0, "source cannot be read"));
        return failed;
    }
    SourceReading reading = readDocumentSource(path, std::move(bytes).str(), format,
        { options.level, options.keepNotes, options.title.has_value() });
    nameChaptersByGivenTitle(reading.book, options);
    Diagnostics textFaults = checkSourceBook(reading.book);
    reading.findings.insert(reading.findings.end(), textFaults.begin(), textFaults.end());
    return reading;
}

// The source as the book will hold it, with every finding: what the reader
// found, the repairs, the faults that remain.
SourceReading readSource(const ImportOptions &options, bool &unwritableCharacters)
{
    const std::string &path = options.sourcePath;
    SourceReading reading;
    if (!isReadableSource(path, reading.findings))
        return reading;
    switch (const SourceFormat format = sourceFormat(path)) {
    case SourceFormat::PlainText:
        reading = readPlainText(path);
        break;
    case SourceFormat::Epub:
        reading = readEpub(path, options);
        break;
    default:
        reading = readDocument(path, format, options);
    }
    if (countErrors(reading.findings) > 0 && reading.book.chapters.empty())
        return reading;
    SourceBook &book = reading.book;
    if (options.title)
        book.title = givenText(*options.title, "--title");
    if (options.author)
        book.frontLines = { givenText(*options.author, "--author") };
    if (options.sentences)
        splitIntoSentences(book);
    Diagnostics repairs = longLineWarnings(book, !options.sentences);
    const Diagnostics names = repairChapterNames(book, path);
    repairs.insert(repairs.end(), names.begin(), names.end());
    const Diagnostics characters = repairCharacters(book, path, options.replace);
    unwritableCharacters = countErrors(characters) > 0;
    repairs.insert(repairs.end(), characters.begin(), characters.end());
    if (options.title || options.author) {
        // The given texts have faults of their own.
        SourceBook given { book.title, book.frontLines, {}, {}, -1 };
        const Diagnostics faults = checkSourceBook(given);
        repairs.insert(repairs.end(), faults.begin(), faults.end());
    }
    if (!options.force) {
        if (const std::optional<Diagnostic> missing = missingWordsError(book, path))
            repairs.push_back(*missing);
    }
    reading.findings.insert(reading.findings.end(), repairs.begin(), repairs.end());
    return reading;
}

// Both files in memory, checked as "check" would check them on disk.
struct BookPair
{
    TextFile book;
    TextFile companion;
};

BookPair buildPair(const SourceBook &source, const std::string &bookPath, std::uint32_t seed)
{
    // Each file is made as one string: a list of lines would cost a string each.
    BookPair pair { { bookPath, bookFileBytes(source), bookPath }, {} };
    std::string companion;
    companion.reserve(pair.book.bytes->size());
    writeCompanionLines(
        pair.book, LineLayout(pair.book), seed, [&companion](std::string_view raw) { companion += raw; });
    pair.companion = { book::CompanionPath(bookPath), std::move(companion), book::CompanionPath(bookPath) };
    return pair;
}

} // namespace

int runImport(const ImportOptions &options, std::ostream &out, std::ostream &err)
{
    if (options.list) {
        bool unwritableCharacters = false;
        const SourceReading reading = readSource(options, unwritableCharacters);
        printFindings(reading.findings, err);
        if (!reading.book.chapters.empty())
            out << chapterListing(reading.book);
        return countErrors(reading.findings) > 0 ? 1 : 0;
    }
    const std::string &bookPath = options.bookPath;
    // The companion's name comes from replacing the last four characters.
    if (!book::hasBookExtension(bookPath)) {
        printError(bookPath, "not a book file: the name must end in .txt", err);
        return 1;
    }
    const std::string companionPath = book::CompanionPath(bookPath);
    if (isSameFile(options.sourcePath, bookPath) || isSameFile(options.sourcePath, companionPath)) {
        printError(bookPath,
            std::string("the output would replace the source")
                + (isSameFile(options.sourcePath, bookPath) ? "" : " with the book's companion")
                + "; nothing written",
            err);
        return 1;
    }
    if (refusedWithoutForce({ bookPath, companionPath }, options.force,
            "the file already exists; use --force to replace it", err))
        return 1;

    bool unwritableCharacters = false;
    const SourceReading reading = readSource(options, unwritableCharacters);
    printFindings(reading.findings, err);
    if (countErrors(reading.findings) > 0) {
        printError(bookPath,
            unwritableCharacters ? "the source has errors; nothing written (--replace writes the characters "
                                   "without a Windows-1252 form as close ones)"
                                 : "the source has errors; nothing written",
            err);
        return 1;
    }

    Diagnostics pairFindings;
    try {
        const BookPair pair = buildPair(reading.book, bookPath, options.seed);
        pairFindings = checkPairText(pair.book, pair.companion);
        if (countErrors(pairFindings) > 0) {
            printFindings(pairFindings, err);
            printError(bookPath,
                "internal fault: the book made from the source does not pass the check; nothing written",
                err);
            return 1;
        }
        writeBookPair(pair.book, pair.companion, options.force ? PairWrite::Replace : PairWrite::CreateNew);
    } catch (const book::BookError &e) {
        err << formatDiagnostic(makeError(e.path().empty() ? bookPath : e.path(), e.line(), e.what()))
            << '\n';
        return 1;
    }
    out << shownText(bookPath) << ", " << shownText(companionPath)
        << ": book written: " << bookSummary(reading.book) << '\n';
    return reportCheckedBook(pairFindings, out);
}

} // namespace book_tools
