/*
 * Runs the import command: turns a source into a book file and its companion, writing nothing
 * unless every check passes. Existing outputs are refused first unless forced. The source is then
 * read (EPUB by its name, anything else as plain text), its text faults are added to the reader's
 * findings, and any error stops the command. Both files are built in memory from the source, and
 * CheckBookText and CheckCompanionText are run on them before WriteBookPair. The command ends by
 * running the check command on the written book and returns its status.
 */
#include "import_command.h"

#include "book_check.h"
#include "book_file.h"
#include "book_listing.h"
#include "book_writer.h"
#include "check_command.h"
#include "companion_builder.h"
#include "companion_check.h"
#include "epub_source.h"
#include "pair_writer.h"
#include "plain_text_source.h"
#include "source_check.h"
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

void Print(const Diagnostics &found, std::ostream &err)
{
    for (const Diagnostic &diagnostic : found)
        err << FormatDiagnostic(diagnostic) << '\n';
}

void Fail(const std::string &path, const std::string &message, std::ostream &err)
{
    err << FormatDiagnostic(MakeError(path, 0, message)) << '\n';
}

// symlink_status does not follow the link, so a dangling symlink counts as existing. A status
// error counts as not existing.
bool Exists(const std::string &path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// A missing source or one that is no regular file becomes a finding.
bool IsReadableSource(const std::string &path, Diagnostics &found)
{
    std::error_code error;
    const auto status = fs::status(path, error);
    if (!fs::exists(status))
        found.push_back(MakeError(path, 0, "source not found"));
    else if (!fs::is_regular_file(status))
        found.push_back(MakeError(path, 0, "source is not a regular file"));
    return found.empty();
}

bool IsEpubName(std::string_view path)
{
    // Names shorter than ".epub" are never EPUB. The last five characters are compared ignoring
    // case.
    constexpr std::string_view kExtension = ".epub";
    return path.size() >= kExtension.size()
        && QString::fromUtf8(path.substr(path.size() - kExtension.size()))
               .compare(QLatin1StringView(kExtension), Qt::CaseInsensitive)
        == 0;
}

SourceReading ReadPlainText(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    if (file)
        bytes << file.rdbuf();
    // A file that fails to open, or a stream that goes bad while copying, gives one error and no
    // book.
    if (!file || file.bad()) {
        SourceReading failed;
        failed.findings.push_back(MakeError(path, 0, "source cannot be read"));
        return failed;
    }
    SourceReading reading = ReadPlainTextSource(path, std::move(bytes).str());
    Diagnostics textFaults = CheckSourceBook(reading.book);
    reading.findings.insert(reading.findings.end(), textFaults.begin(), textFaults.end());
    // One path: the findings read best in line order.
    std::stable_sort(
        reading.findings.begin(), reading.findings.end(), [](const Diagnostic &a, const Diagnostic &b) {
            return std::pair(a.line, a.column) < std::pair(b.line, b.column);
        });
    return reading;
}

// An EPUB's findings come in the order of the book, page after page.
SourceReading ReadEpub(const std::string &path)
{
    SourceReading reading = ReadEpubSource(path);
    Diagnostics textFaults = CheckSourceBook(reading.book);
    reading.findings.insert(reading.findings.end(), textFaults.begin(), textFaults.end());
    return reading;
}

SourceReading ReadSource(const std::string &path)
{
    SourceReading reading;
    if (!IsReadableSource(path, reading.findings))
        return reading;
    return IsEpubName(path) ? ReadEpub(path) : ReadPlainText(path);
}

// Both files in memory, checked as "check" would check them on disk.
struct BookPair
{
    TextFile book;
    TextFile companion;
};

BookPair BuildPair(const SourceBook &source, const std::string &bookPath, std::uint32_t seed)
{
    // The companion is built from the book file's lines, not from the source, so it matches what
    // is written. The same seed gives the same companion.
    BookPair pair { TextFileFromRawLines(bookPath, BookFileLines(source)), {} };
    pair.companion
        = TextFileFromRawLines(book::CompanionPath(bookPath), BuildCompanionLines(pair.book, seed));
    return pair;
}

} // namespace

int RunImport(const ImportOptions &options, std::ostream &out, std::ostream &err)
{
    const std::string &bookPath = options.bookPath;
    // The companion's name comes from replacing the last four characters.
    if (!HasBookExtension(bookPath)) {
        Fail(bookPath, "not a book file: the name must end in .txt", err);
        return 1;
    }
    const std::string companionPath = book::CompanionPath(bookPath);
    if (!options.force) {
        bool refused = false;
        // Both paths are tested before returning, so both refusals are printed at once.
        for (const std::string &path : { bookPath, companionPath }) {
            if (Exists(path)) {
                Fail(path, "the file already exists; use --force to replace it", err);
                refused = true;
            }
        }
        if (refused)
            return 1;
    }

    const SourceReading reading = ReadSource(options.sourcePath);
    Print(reading.findings, err);
    // Only errors stop the import; warnings are printed and the import goes on.
    if (CountErrors(reading.findings) > 0) {
        Fail(bookPath, "the source has errors; nothing written", err);
        return 1;
    }

    try {
        const BookPair pair = BuildPair(reading.book, bookPath, options.seed);
        Diagnostics pairFindings = CheckBookText(pair.book);
        const Diagnostics companionFindings = CheckCompanionText(pair.book, pair.companion);
        pairFindings.insert(pairFindings.end(), companionFindings.begin(), companionFindings.end());
        // The pair's findings are printed only when they hold an error. Clean warnings stay silent
        // here, because the final check reports them.
        if (CountErrors(pairFindings) > 0) {
            Print(pairFindings, err);
            Fail(bookPath,
                "internal fault: the book made from the source does not pass the check; nothing written",
                err);
            return 1;
        }
        // Any BookError thrown while building, checking or writing the pair is reported by the
        // handler below, with exit status 1.
        WriteBookPair(pair.book, pair.companion);
    } catch (const book::BookError &e) {
        err << FormatDiagnostic(MakeError(e.path().empty() ? bookPath : e.path(), e.line(), e.what()))
            << '\n';
        return 1;
    }
    out << bookPath << ", " << companionPath << ": book written, " << reading.book.chapters.size()
        << (reading.book.chapters.size() == 1 ? " chapter\n" : " chapters\n");
    // The import's status is the check's status, so a failing check is reported as failure even
    // though the files were written.
    return RunCheck({ bookPath }, out);
}

} // namespace book_tools
