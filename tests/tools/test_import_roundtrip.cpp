// SPDX-License-Identifier: GPL-3.0-or-later
#include "import_fixture.h"

#include <QTest>

using namespace tool_fixture;
using namespace import_fixture;

// A book imported from each kind of source passes "check" and loads through
// the section operations the window uses, with the same line count in the
// book and the companion for every section.
class TestImportRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importedBookLoads_data();
    void importedBookLoads();
};

using import_fixture::fixturePath;
using import_fixture::sectionLines;

// Each row names a fixture file and the title, contents entries and first chapter line that its
// import must give. The entries read "Name (section)". Chapters start at section 3 because section
// 1 is the title page and section 2 is the contents.
void TestImportRoundTrip::importedBookLoads_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("contents");
    QTest::addColumn<QString>("firstLine"); // of the first chapter

    const QString title = QStringLiteral("La bottega sul canale");
    const QStringList contents { "Il mattino (3)", "La visita (4)", "La sera (5)" };
    const QString firstLine = QStringLiteral("Ogni mattina Nino apriva la bottega alle sette in punto.");
    QTest::newRow("plain text") << "racconto.md" << title << contents << firstLine;
    // Written by pandoc from the same text (scripts/make-import-fixtures.sh).
    QTest::newRow("EPUB 2 by pandoc") << "racconto-epub2.epub" << title << contents << firstLine;
    QTest::newRow("EPUB 3 by pandoc") << "racconto-epub3.epub" << title << contents << firstLine;
    QTest::newRow("EPUB 3 by pandoc: cover, contents page, nested contents")
        << "lanterna-pandoc-epub3.epub" << QStringLiteral("La lanterna")
        << QStringList { "La lanterna (3)", "Il molo (4)", "La tempesta (5)", "Il mattino (6)" }
        << QStringLiteral("Questa storia si racconta ancora al porto.");
}

// The book must come through both the command line ("import", then "check") and the library calls
// the window uses to load a book.
void TestImportRoundTrip::importedBookLoads()
{
    QFETCH(QString, source);
    QFETCH(QString, title);
    QFETCH(QStringList, contents);
    QFETCH(QString, firstLine);
    BookPairFolder dir;
    QVERIFY(dir.isValid());
    const QString bookPath = dir.filePath("libro.txt");
    const QString companionPath = dir.filePath("libro.tx2");

    const ToolRun import = runCommand({ "import", fixturePath(source), bookPath });
    QCOMPARE(import.status, 0);
    // Besides a zero status, the import must print nothing on stderr, so that warnings also fail
    // the row.
    QVERIFY2(import.err.isEmpty(), import.err.join('\n').constData());
    const ToolRun check = runCommand({ "check", bookPath });
    QCOMPARE(check.out, QByteArrayList { "1 book checked: 0 errors, 0 warnings" });
    QCOMPARE(check.status, 0);

    book::LineReader reader(bookPath.toStdString());
    // The count line counts every section: the title page, the contents and one per chapter. For
    // example, three chapters give 2 + 3 = 5.
    QCOMPARE(book::readCountLine(reader), std::int32_t(2 + contents.size()));
    // The title is the last line of section 1, because any front lines come before it.
    QCOMPARE(sectionLines(bookPath, 1).last(), title);
    QStringList entries;
    book::loadContents(
        bookPath.toStdString(), [&](const std::string &line) { entries.append(windows1252::decode(line)); });
    QCOMPARE(entries, contents);
    for (const QString &entry : entries) {
        // The section number is taken from the entry itself, for example 4 from "La visita (4)".
        const std::int32_t section = book::contentsEntrySection(entry.toStdString());
        const QStringList lines = sectionLines(bookPath, section);
        QVERIFY2(!lines.isEmpty(), qPrintable(entry));
        // The companion must hold exactly as many lines in each section as the book, or the two
        // could not be shown side by side.
        QCOMPARE(sectionLines(companionPath, section).size(), lines.size());
    }
    // Section 3 is the first chapter, whatever the source kind.
    QCOMPARE(sectionLines(bookPath, 3).first(), firstLine);
}

QTEST_GUILESS_MAIN(TestImportRoundTrip)
#include "test_import_roundtrip.moc"
