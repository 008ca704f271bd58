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

void print(const Diagnostics &found, std::ostream &err)
{
    for (const Diagnostic &diagnostic : found)
        err << formatDiagnostic(diagnostic) << '\n';
}

void fail(const std::string &path, const std::string &message, std::ostream &err)
{
    err << formatDiagnostic(makeError(path, 0, message)) << '\n';
}

bool nameIsTaken(const std::string &path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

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

bool isEpubName(std::string_view path)
{
    constexpr std::string_view kExtension = ".epub";
    return path.size() >= kExtension.size()
        && QString::fromUtf8(path.substr(path.size() - kExtension.size()))
               .compare(QLatin1StringView(kExtension), Qt::CaseInsensitive)
        == 0;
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

// An EPUB's findings come in the order of the book, page after page.
SourceReading readEpub(const std::string &path)
{
    SourceReading reading = readEpubSource(path);
    Diagnostics textFaults = checkSourceBook(reading.book);
    reading.findings.insert(reading.findings.end(), textFaults.begin(), textFaults.end());
    return reading;
}

SourceReading readSource(const std::string &path)
{
    SourceReading reading;
    if (!isReadableSource(path, reading.findings))
        return reading;
    return isEpubName(path) ? readEpub(path) : readPlainText(path);
}

// Both files in memory, checked as "check" would check them on disk.
struct BookPair
{
    TextFile book;
    TextFile companion;
};

BookPair buildPair(const SourceBook &source, const std::string &bookPath, std::uint32_t seed)
{
    BookPair pair { textFileFromRawLines(bookPath, bookFileLines(source)), {} };
    pair.companion
        = textFileFromRawLines(book::CompanionPath(bookPath), buildCompanionLines(pair.book, seed));
    return pair;
}

} // namespace

int runImport(const ImportOptions &options, std::ostream &out, std::ostream &err)
{
    const std::string &bookPath = options.bookPath;
    // The companion's name comes from replacing the last four characters.
    if (!hasBookExtension(bookPath)) {
        fail(bookPath, "not a book file: the name must end in .txt", err);
        return 1;
    }
    const std::string companionPath = book::CompanionPath(bookPath);
    if (isSameFile(options.sourcePath, bookPath) || isSameFile(options.sourcePath, companionPath)) {
        fail(bookPath,
            std::string("the output would replace the source")
                + (isSameFile(options.sourcePath, bookPath) ? "" : " with the book's companion")
                + "; nothing written",
            err);
        return 1;
    }
    if (!options.force) {
        bool refused = false;
        for (const std::string &path : { bookPath, companionPath }) {
            if (nameIsTaken(path)) {
                fail(path, "the file already exists; use --force to replace it", err);
                refused = true;
            }
        }
        if (refused)
            return 1;
    }

    const SourceReading reading = readSource(options.sourcePath);
    print(reading.findings, err);
    if (countErrors(reading.findings) > 0) {
        fail(bookPath, "the source has errors; nothing written", err);
        return 1;
    }

    try {
        const BookPair pair = buildPair(reading.book, bookPath, options.seed);
        Diagnostics pairFindings = checkBookText(pair.book);
        const Diagnostics companionFindings = checkCompanionText(pair.book, pair.companion);
        pairFindings.insert(pairFindings.end(), companionFindings.begin(), companionFindings.end());
        if (countErrors(pairFindings) > 0) {
            print(pairFindings, err);
            fail(bookPath,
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
    out << shownText(bookPath) << ", " << shownText(companionPath) << ": book written, "
        << reading.book.chapters.size() << (reading.book.chapters.size() == 1 ? " chapter\n" : " chapters\n");
    return runCheck({ bookPath }, out);
}

} // namespace book_tools
