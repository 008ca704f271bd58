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
#include "plain_text_import.h"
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

// A source as the book will hold it: every finding (what the reader found,
// the repairs, the faults that remain), and what the listing, the summary
// and the book file are made of.
struct ImportedSource
{
    Diagnostics findings;
    bool unwritableCharacters = false;
    std::vector<ChapterOutline> chapters;
    SourceLeftOut leftOut;
    std::string bookBytes; // the book file, when the source has no error
};

// A plain text is read, repaired and written in one pass, never held whole.
ImportedSource importPlain(const ImportOptions &options)
{
    PlainImportOptions plain;
    if (options.title)
        plain.title = givenText(*options.title, "--title");
    if (options.author)
        plain.author = givenText(*options.author, "--author");
    plain.sentences = options.sentences;
    plain.replace = options.replace;
    PlainImport imported = importPlainText(options.sourcePath, plain);
    ImportedSource source { std::move(imported.findings), imported.unwritableCharacters,
        std::move(imported.chapters), {}, {} };
    if (countErrors(source.findings) == 0)
        source.bookBytes = std::move(imported.bookBytes);
    return source;
}

// The book of a document (EPUB or another format), read whole.
ImportedSource importDocument(const ImportOptions &options, SourceFormat format)
{
    const std::string &path = options.sourcePath;
    ImportedSource source;
    SourceReading reading
        = format == SourceFormat::Epub ? readEpub(path, options) : readDocument(path, format, options);
    source.findings = std::move(reading.findings);
    if (countErrors(source.findings) > 0 && reading.book.chapters.empty())
        return source;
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
    source.unwritableCharacters = countErrors(characters) > 0;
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
    source.findings.insert(source.findings.end(), repairs.begin(), repairs.end());
    source.chapters = chapterOutlines(book);
    source.leftOut = book.leftOut;
    if (countErrors(source.findings) == 0)
        source.bookBytes = bookFileBytes(book);
    return source;
}

ImportedSource importSource(const ImportOptions &options)
{
    ImportedSource source;
    if (!isReadableSource(options.sourcePath, source.findings))
        return source;
    const SourceFormat format = sourceFormat(options.sourcePath);
    return format == SourceFormat::PlainText ? importPlain(options) : importDocument(options, format);
}

// Both files in memory, checked as "check" would check them on disk.
struct BookPair
{
    TextFile book;
    TextFile companion;
};

BookPair buildPair(std::string bookBytes, const std::string &bookPath, std::uint32_t seed)
{
    // Each file is made as one string: a list of lines would cost a string each.
    BookPair pair { { bookPath, std::move(bookBytes), bookPath }, {} };
    std::string companion;
    companion.reserve(pair.book.bytes->size());
    writeCompanionLines(
        pair.book, LineLayout(pair.book), seed, [&companion](std::string_view raw) { companion += raw; });
    pair.companion = { book::CompanionPath(bookPath), std::move(companion), book::CompanionPath(bookPath) };
    return pair;
}

long lineCount(const std::vector<ChapterOutline> &chapters)
{
    long lines = 0;
    for (const ChapterOutline &chapter : chapters)
        lines += chapter.lines;
    return lines;
}

} // namespace

int runImport(const ImportOptions &options, std::ostream &out, std::ostream &err)
{
    if (options.list) {
        const ImportedSource source = importSource(options);
        printFindings(source.findings, err);
        if (!source.chapters.empty())
            out << chapterListing(source.chapters, source.leftOut);
        return countErrors(source.findings) > 0 ? 1 : 0;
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

    ImportedSource source = importSource(options);
    printFindings(source.findings, err);
    if (countErrors(source.findings) > 0) {
        printError(bookPath,
            source.unwritableCharacters
                ? "the source has errors; nothing written (--replace writes the characters "
                  "without a Windows-1252 form as close ones)"
                : "the source has errors; nothing written",
            err);
        return 1;
    }

    Diagnostics pairFindings;
    try {
        const BookPair pair = buildPair(std::move(source.bookBytes), bookPath, options.seed);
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
    out << shownText(bookPath) << ", " << shownText(companionPath) << ": book written: "
        << bookSummary(long(source.chapters.size()), lineCount(source.chapters), source.leftOut) << '\n';
    return reportCheckedBook(pairFindings, out);
}

} // namespace book_tools
