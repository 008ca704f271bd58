// SPDX-License-Identifier: GPL-3.0-or-later
#include "source_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using book_tools::SourceFormat;

// Which reader a source goes to: by what it holds first, by its name only
// when its content does not tell.
class TestSourceReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a file name, either the members of a ZIP archive or the raw bytes, and the
    // SourceFormat expected. Several names are chosen to contradict the content, so a pass shows
    // the content won.
    void format_data();
    void format();
};

namespace {

using Members = QList<QPair<QString, QByteArray>>;

// Creates or truncates the archive at path. Each member is added from its QByteArray's own buffer
// with freep 0, so libzip does not free it; the bytes must stay alive until zip_close, which the
// caller's members do. On any failure the source is freed, the archive discarded, and false
// returned.
bool writeZip(const QString &path, const Members &members)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto &[name, bytes] : members) {
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // libzip writes the archive only at zip_close, so this result decides whether the file exists.
    return zip_close(archive) == 0;
}

// The mimetype of an OpenDocument text; the spreadsheet row shows that other OpenDocument types do
// not count.
const QByteArray kOdfText = "application/vnd.oasis.opendocument.text";

} // namespace

// Needed so SourceFormat can be a QTest data column.
Q_DECLARE_METATYPE(SourceFormat)

void TestSourceReader::format_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Members>("members"); // a ZIP archive when not empty
    QTest::addColumn<QByteArray>("text"); // else the file's bytes
    QTest::addColumn<SourceFormat>("format");

    // A Word package is recognised by these members even in a file named .zip.
    const Members word { { "[Content_Types].xml", "<Types/>" }, { "word/document.xml", "<w:document/>" } };
    const Members odt { { "mimetype", kOdfText }, { "content.xml", "<office:document-content/>" } };
    const Members epub { { "mimetype", "application/epub+zip" },
        { "META-INF/container.xml", "<container/>" } };
    QTest::newRow("Word by content") << "lezione.zip" << word << QByteArray() << SourceFormat::Word;
    QTest::newRow("OpenDocument by content")
        << "lezione" << odt << QByteArray() << SourceFormat::OpenDocument;
    // An EPUB inside a file named .odt: the mimetype member decides, not the extension.
    QTest::newRow("EPUB by content") << "lezione.odt" << epub << QByteArray() << SourceFormat::Epub;
    // An OpenDocument archive that is not text leaves the content inconclusive, so the .docx name
    // gives Word.
    QTest::newRow("an ODF spreadsheet is no text: by name")
        << "lezione.docx" << Members { { "mimetype", "application/vnd.oasis.opendocument.spreadsheet" } }
        << QByteArray() << SourceFormat::Word;
    // The bytes open like a ZIP but are no archive, so the .epub name decides.
    QTest::newRow("a damaged archive: by name")
        << "lezione.epub" << Members {} << QByteArray("PK\x03\x04rotto") << SourceFormat::Epub;
    // A byte-order mark, a blank line and leading spaces before the doctype still count as an HTML
    // start, overriding the .txt name.
    QTest::newRow("HTML by its start")
        << "lezione.txt" << Members {} << QByteArray("\xEF\xBB\xBF\n <!DOCTYPE html>\n<html><body/></html>")
        << SourceFormat::Html;
    QTest::newRow("XHTML by its start")
        << "lezione" << Members {} << QByteArray("<?xml version=\"1.0\"?>\n<html xmlns=\"x\"/>")
        << SourceFormat::Html;
    // The extension is matched regardless of case, and "testo" gives no content clue.
    QTest::newRow("HTML by name") << "lezione.HTM" << Members {} << QByteArray("testo") << SourceFormat::Html;
    QTest::newRow("Markdown") << "lezione.md" << Members {} << QByteArray("---\ntitle: Lezione\n---\n# Uno\n")
                              << SourceFormat::Markdown;
    QTest::newRow("Markdown, long extension")
        << "lezione.Markdown" << Members {} << QByteArray("# Uno\ntesto\n# Due\n") << SourceFormat::Markdown;
    // Content in the plain format (a leading blank line, then a '#' title, an author and '##'
    // chapters) is plain text even under a .md name.
    QTest::newRow("Markdown in the plain format: plain text")
        << "lezione.md" << Members {} << QByteArray("\n# Lezione\nautore\n## Uno\ntesto\n")
        << SourceFormat::PlainText;
    // A leading '<' alone is not enough for HTML; markup must follow.
    QTest::newRow("a line starting with '<' is no HTML")
        << "lezione.txt" << Members {} << QByteArray("<3 ciao\n") << SourceFormat::PlainText;
    // '#' headings without a Markdown name do not make Markdown.
    QTest::newRow("any other name: plain text")
        << "lezione.txt" << Members {} << QByteArray("# Uno\n## Due\n") << SourceFormat::PlainText;
}

void TestSourceReader::format()
{
    QFETCH(QString, name);
    QFETCH(Members, members);
    QFETCH(QByteArray, text);
    QFETCH(SourceFormat, format);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // An empty member list means the row's bytes are written as a plain file; otherwise an archive
    // is built from the members.
    if (members.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    } else {
        QVERIFY(writeZip(path, members));
    }
    // Both entry points must agree: sourceFormat reads the file at the path, and sourceFormatOf is
    // given the bytes already read.
    QCOMPARE(book_tools::sourceFormat(path.toStdString()), format);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(book_tools::sourceFormatOf(path.toStdString(), bytes.toStdString()), format);
}

QTEST_GUILESS_MAIN(TestSourceReader)
#include "test_source_reader.moc"
