// SPDX-License-Identifier: GPL-3.0-or-later
// The import of a large EPUB (400 chapters in 40 parts, notes, over 5 MB of
// text) beside pandoc turning the same file into plain text: the floor of
// reading an EPUB at all. Without pandoc the row says so.

#include "bench_support.h"
#include "run_tool.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zip.h>

#include <sstream>

namespace {

// 40 parts of 10 chapters give the 400 chapters named in the printed row; each chapter has 200
// paragraphs.
constexpr int kParts = 40;
constexpr int kChaptersPerPart = 10;
constexpr int kLinesPerChapter = 200;

// Wraps a body in a complete XHTML document whose root declares the epub prefix, so the epub:type
// attributes in chapters and on the contents page are namespaced.
QByteArray page(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
           "xmlns:epub=\"http://www.idpf.org/2007/ops\"><head><title>Libro</title></head><body>\n"
        + body + "</body></html>\n";
}

// textBytes grows by the UTF-8 length of each paragraph's text only; headings, note references and
// footnote bodies are not counted.
QByteArray chapterPage(int part, int chapter, qint64 &textBytes)
{
    QByteArray body = "<section id=\"c\"><h2>Capitolo " + QByteArray::number(part) + "."
        + QByteArray::number(chapter) + "</h2>\n";
    for (int i = 0; i < kLinesPerChapter; ++i) {
        // chapterLine with two extra phrases is read as Latin-1 and re-encoded as UTF-8, so each
        // accented byte becomes two bytes.
        const QByteArray line = QString::fromLatin1(bench::chapterLine(i, 2)).toUtf8();
        textBytes += line.size();
        // Note references go on paragraphs 0, 50, 100 and 150, each pointing at the matching
        // footnote id n0, n50, n100 or n150.
        body += "<p>" + line
            + (i % 50 == 0 ? "<a epub:type=\"noteref\" href=\"#n" + QByteArray::number(i) + "\">1</a>" : "")
            + "</p>\n";
    }
    // Uses the same step of 50 to emit four footnotes, so each reference above has a target in the
    // same file.
    for (int i = 0; i < kLinesPerChapter; i += 50)
        body += "<aside epub:type=\"footnote\" id=\"n" + QByteArray::number(i)
            + "\"><p>Una nota.</p></aside>\n";
    // Every chapter's section uses the id "c". Ids only need to be unique within a file, and the
    // contents page links to name.xhtml#c.
    return page(body + "</section>\n");
}

bool add(zip_t *archive, const QByteArray &name, const QByteArray &bytes)
{
    // Passing 0 as the last argument leaves the buffer owned by the caller, so bytes must stay
    // alive until zip_close. The function returns false when either the source or the entry cannot
    // be created.
    zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    return source && zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
}

// Writes the EPUB; returns the bytes of its text.
qint64 writeEpub(const QString &path)
{
    int error = 0;
    // ZIP_TRUNCATE empties any existing archive at the path before writing.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        qFatal("cannot write %s", qPrintable(path));
    // libzip reads the buffers when it closes the archive.
    std::vector<QByteArray> kept;
    // Moves each buffer into kept and returns a reference to the stored copy, whose data libzip
    // then reads.
    const auto keep
        = [&](QByteArray bytes) -> const QByteArray & { return kept.emplace_back(std::move(bytes)); };
    // Room for 448 buffers covers the 444 added (mimetype, container, 40 part pages, 400 chapters,
    // nav and package). So emplace_back never reallocates, and the stored arrays stay in place
    // while the archive refers to them.
    kept.reserve(kParts * (kChaptersPerPart + 1) + 8);
    // The mimetype entry goes first, as the EPUB container format expects.
    add(archive, "mimetype", keep("application/epub+zip"));
    add(archive, "META-INF/container.xml",
        keep("<?xml version=\"1.0\"?><container version=\"1.0\" "
             "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
             "full-path=\"OEBPS/content.opf\" "
             "media-type=\"application/oebps-package+xml\"/></rootfiles></container>"));
    QByteArray manifest, spine, nav;
    qint64 textBytes = 0;
    // Manifest, spine and contents grow in step with the files, so the reading order is each part
    // page followed by its ten chapters.
    for (int p = 1; p <= kParts; ++p) {
        const QByteArray partName = "p" + QByteArray::number(p);
        add(archive, "OEBPS/" + partName + ".xhtml",
            keep(page("<h1>Parte " + QByteArray::number(p) + "</h1>\n<p>Introduzione alla parte.</p>\n")));
        manifest += "<item id=\"" + partName + "\" href=\"" + partName
            + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
        spine += "<itemref idref=\"" + partName + "\"/>";
        // Each part's entry opens a nested list that is closed after its chapters.
        nav += "<li><a href=\"" + partName + ".xhtml\">Parte " + QByteArray::number(p) + "</a><ol>";
        for (int c = 1; c <= kChaptersPerPart; ++c) {
            const QByteArray name = partName + "c" + QByteArray::number(c);
            add(archive, "OEBPS/" + name + ".xhtml", keep(chapterPage(p, c, textBytes)));
            manifest += "<item id=\"" + name + "\" href=\"" + name
                + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
            spine += "<itemref idref=\"" + name + "\"/>";
            nav += "<li><a href=\"" + name + ".xhtml#c\">Capitolo " + QByteArray::number(p) + "."
                + QByteArray::number(c) + "</a></li>";
        }
        nav += "</ol></li>";
    }
    add(archive, "OEBPS/nav.xhtml", keep(page("<nav epub:type=\"toc\"><ol>" + nav + "</ol></nav>")));
    // The package lists the contents page with the nav property, then every part and chapter in
    // the same order in both manifest and spine.
    add(archive, "OEBPS/content.opf",
        keep("<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
             "version=\"3.0\"><metadata "
             "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Libro "
             "grande</dc:title></metadata><manifest>"
             "<item id=\"nav\" href=\"nav.xhtml\" properties=\"nav\" media-type=\"application/xhtml+xml\"/>"
            + manifest + "</manifest><spine>" + spine + "</spine></package>"));
    // libzip reads all the kept buffers here, which is why kept must outlive this call.
    if (zip_close(archive) != 0)
        qFatal("cannot write %s", qPrintable(path));
    return textBytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString epub = folder.filePath(QStringLiteral("grande.epub"));
    const qint64 textBytes = writeEpub(epub);
    const QString book = folder.filePath(QStringLiteral("Grande.txt"));
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));

    // floors gets at most one time. Without pandoc it stays empty, median returns 0, and printRow
    // prints a ratio of 0.
    std::vector<double> imports, floors;
    for (int i = 0; i < 3; ++i) {
        imports.push_back(bench::timeMs([&] {
            std::ostringstream out, err;
            // Runs the import in this process; any non-zero status ends the benchmark with the
            // tool's error text.
            if (book_tools::runTool({ "import", "--force", epub.toStdString(), book.toStdString() }, out, err)
                != 0)
                qFatal("import failed: %s", err.str().c_str());
        }));
        // pandoc takes minutes on this file; once is enough for a floor.
        if (!pandoc.isEmpty() && i == 0) {
            floors.push_back(bench::timeMs([&] {
                QProcess::execute(pandoc,
                    { QStringLiteral("-f"), QStringLiteral("epub"), QStringLiteral("-t"),
                        QStringLiteral("plain"), QStringLiteral("-o"),
                        folder.filePath(QStringLiteral("grande.plain")), epub });
            }));
        }
    }
    // Text size in decimal megabytes with one decimal place; for example, a textBytes of 5,400,000
    // prints as 5.4.
    const QString figure = QStringLiteral("import of a %1-chapter, %2 MB EPUB (vs pandoc -t plain)")
                               .arg(kParts * kChaptersPerPart)
                               .arg(double(textBytes) / 1e6, 0, 'f', 1);
    // The row name itself records when pandoc was missing.
    bench::printRow(pandoc.isEmpty() ? figure + QStringLiteral(" [no pandoc]") : figure,
        bench::median(imports), bench::median(floors), "ms", QStringLiteral("≤ 0.2×"));
    return 0;
}
