// SPDX-License-Identifier: GPL-3.0-or-later
#include "source_reader.h"

#include "book_error.h"
#include "docx_source.h"
#include "epub_archive.h"
#include "html_source.h"
#include "markdown_source.h"
#include "odt_source.h"

#include <QString>

#include <array>
#include <fstream>
#include <sstream>
#include <utility>

namespace book_tools {

namespace {

// The bytes a ZIP archive starts with. Only files starting with them are opened as archives.
constexpr std::string_view kZipStart = "PK\x03\x04";
// The most bytes read to judge a text by its start. The whole file is read only when the
// Markdown-or-plain question needs it.
constexpr std::size_t kSniffBytes = 4096;

bool hasExtension(const std::string &path, std::initializer_list<std::string_view> extensions)
{
    // Compared through QString so that case is ignored: "Book.MD" matches ".md".
    const QString name = QString::fromStdString(path);
    for (const std::string_view extension : extensions) {
        if (name.endsWith(QLatin1StringView(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// What the archive holds, when it is one; nothing when it cannot be read.
std::optional<SourceFormat> archiveFormat(const std::string &path, std::optional<std::string_view> bytes)
{
    // Word is tested before the mimetype, so an archive holding word/document.xml is Word whatever
    // its mimetype says. The mimetype is trimmed, so a trailing newline in it still matches.
    try {
        const EpubArchive archive(path, bytes);
        if (archive.has("word/document.xml"))
            return SourceFormat::Word;
        if (!archive.has("mimetype"))
            return std::nullopt;
        const QByteArray mimetype = QByteArray::fromStdString(archive.read("mimetype")).trimmed();
        if (mimetype == "application/epub+zip")
            return SourceFormat::Epub;
        if (mimetype == "application/vnd.oasis.opendocument.text" && archive.has("content.xml"))
            return SourceFormat::OpenDocument;
    } catch (const book::BookError &) {
        // The reader chosen by the name says what is wrong.
    }
    return std::nullopt;
}

bool startsAsHtml(std::string_view head)
{
    // Only the first kSniffBytes are decoded. A byte-order mark is still a character after
    // decoding, so it is stripped, and the text is trimmed again after it.
    QString text = QString::fromUtf8(head.substr(0, kSniffBytes)).trimmed();
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1).trimmed();
    if (!text.startsWith('<'))
        return false;
    // An XML declaration counts only when "<html" appears somewhere in the decoded start, as in
    // XHTML.
    return text.startsWith("<!doctype html", Qt::CaseInsensitive)
        || text.startsWith("<html", Qt::CaseInsensitive)
        || (text.startsWith("<?xml") && text.contains("<html", Qt::CaseInsensitive));
}

SourceFormat formatByName(const std::string &path)
{
    if (hasExtension(path, { ".md", ".markdown" }))
        return SourceFormat::Markdown;
    if (hasExtension(path, { ".docx" }))
        return SourceFormat::Word;
    if (hasExtension(path, { ".odt" }))
        return SourceFormat::OpenDocument;
    if (hasExtension(path, { ".html", ".htm", ".xhtml" }))
        return SourceFormat::Html;
    if (hasExtension(path, { ".epub" }))
        return SourceFormat::Epub;
    // An unknown or absent extension gives plain text.
    return SourceFormat::PlainText;
}

// The format by name, then by a text's start; the whole text is needed
// only to tell the plain format from other Markdown.
template <typename WholeText>
SourceFormat textFormat(const std::string &path, std::string_view head, WholeText wholeText)
{
    // Content beats the name, so a ".md" file starting with "<html" is HTML.
    if (startsAsHtml(head))
        return SourceFormat::Html;
    const SourceFormat byName = formatByName(path);
    // wholeText is called only for a Markdown name, which keeps sourceFormat from reading the
    // whole file in every other case.
    if (byName == SourceFormat::Markdown && isPlainFormat(wholeText()))
        return SourceFormat::PlainText;
    return byName;
}

// The book of a document a reader gives, or the error that stops it.
template <typename Read>
SourceReading readWith(const std::string &path, const DocumentReadOptions &options, Read read)
{
    // A BookError from reading or from sourceFromDocument becomes a single error finding. It falls
    // back to the source path when the error names none.
    try {
        return sourceFromDocument(read(), options);
    } catch (const book::BookError &e) {
        SourceReading failed;
        failed.findings.push_back(makeError(e.path().empty() ? path : e.path(), e.line(), e.what()));
        return failed;
    }
}

std::string readAll(std::istream &file)
{
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

} // namespace

SourceFormat sourceFormatOf(const std::string &path, std::string_view bytes)
{
    // When the archive cannot be read or holds nothing known, the extension decides, without
    // looking at the start as text.
    if (bytes.starts_with(kZipStart)) {
        if (const std::optional<SourceFormat> format = archiveFormat(path, bytes))
            return *format;
        return formatByName(path);
    }
    return textFormat(path, bytes, [&] { return bytes; });
}

SourceFormat sourceFormat(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    // Reads up to kSniffBytes, and gcount gives the real count. A missing or unreadable file
    // leaves head empty.
    std::string head(kSniffBytes, '\0');
    file.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(file.gcount()));
    if (head.empty())
        return formatByName(path) == SourceFormat::Markdown ? SourceFormat::PlainText : formatByName(path);
    if (std::string_view(head).starts_with(kZipStart)) {
        // Passing nullopt makes the archive be opened from the path, not from the short head.
        if (const std::optional<SourceFormat> format = archiveFormat(path, std::nullopt))
            return *format;
        return formatByName(path);
    }
    std::string whole;
    return textFormat(path, head, [&]() -> std::string_view {
        // The first read may have hit end of file and set eofbit and failbit. Without clear, seekg
        // and the second read would fail and give an empty text.
        file.clear();
        file.seekg(0);
        whole = readAll(file);
        return whole;
    });
}

std::string formatName(SourceFormat format)
{
    switch (format) {
    case SourceFormat::PlainText:
        return "plain text";
    case SourceFormat::Markdown:
        return "Markdown";
    case SourceFormat::Epub:
        return "EPUB";
    case SourceFormat::Word:
        return "Word";
    case SourceFormat::OpenDocument:
        return "OpenDocument";
    case SourceFormat::Html:
        return "HTML";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

SourceReading readDocumentSource(
    const std::string &path, std::string_view bytes, SourceFormat format, const DocumentReadOptions &options)
{
    switch (format) {
    case SourceFormat::Markdown:
        return readMarkdownSource(path, bytes, options);
    case SourceFormat::Word:
        return readWith(path, options, [&] { return readDocxDocument(path, bytes); });
    case SourceFormat::OpenDocument:
        return readWith(path, options, [&] { return readOdtDocument(path, bytes); });
    case SourceFormat::Html:
        return readWith(path, options, [&] { return readHtmlDocument(path, bytes); });
    // PlainText and Epub have their own readers elsewhere. Here they get the single error below.
    default:
        break;
    }
    SourceReading reading;
    reading.findings.push_back(
        makeError(path, 0, formatName(format) + " sources cannot be read by this reader"));
    return reading;
}

} // namespace book_tools
