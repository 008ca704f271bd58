// SPDX-License-Identifier: GPL-3.0-or-later
#include "import_fixture.h"

#include <QTest>

using namespace tool_fixture;
using namespace import_fixture;

// Teaching texts written as Markdown, and the Word, Writer, web page and
// EPUB files pandoc, LibreOffice and calibre make of them: every reader
// gives the same book.
class TestImportSameBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameBook_data();
    void sameBook();
    void givenTitleNamesUntitledText_data();
    void givenTitleNamesUntitledText();
};

namespace {

QByteArray importedBook(const QString &source)
{
    BookPairFolder dir;
    const ToolRun run = tool_fixture::runCommand(
        { "import", fixturePath("documents/" + source), dir.filePath("libro.txt") });
    if (run.status != 0)
        return run.err.join('\n');
    QByteArray book = dir.read("libro.txt");
    // pandoc writes a quotation as <q> in HTML and EPUB, where it takes the
    // Italian marks, but as curly quotes in Word and Writer.
    book.replace('\xAB', '\x93').replace('\xBB', '\x94');
    return book;
}

} // namespace

void TestImportSameBook::sameBook_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("source");

    QTest::newRow("Word") << "lezione.md"
                          << "lezione-pandoc.docx";
    QTest::newRow("Writer") << "lezione.md"
                            << "lezione-pandoc.odt";
    QTest::newRow("web page") << "lezione.md"
                              << "lezione.html";
    QTest::newRow("EPUB") << "lezione.md"
                          << "lezione.epub";
    // pandoc's Markdown of its EPUB (divs, spans, attributes, a simple
    // table, notes in a div) and of its Word file (a multiline table).
    QTest::newRow("Markdown of the EPUB") << "lezione.md"
                                          << "lezione-pandoc-epub.md";
    QTest::newRow("Markdown of the Word file") << "lezione.md"
                                               << "lezione-pandoc-docx.md";
    // calibre's EPUB of the Writer file: the letters of a list in its
    // style sheet.
    QTest::newRow("calibre EPUB") << "lezione.md"
                                  << "lezione-calibre.epub";
    // Two authors, definition lists and a code block.
    QTest::newRow("glossary, Word") << "glossario.md"
                                    << "glossario.docx";
    QTest::newRow("glossary, Writer") << "glossario.md"
                                      << "glossario.odt";
    QTest::newRow("glossary, web page") << "glossario.md"
                                        << "glossario.html";
    QTest::newRow("glossary, EPUB") << "glossario.md"
                                    << "glossario.epub";
    // Two authors in one field, a page footer, list items and code lines in
    // paragraphs of one style, notes in a list of terms.
    QTest::newRow("notebook, Writer") << "quaderno.md"
                                      << "quaderno.odt";
    QTest::newRow("notebook, LibreOffice EPUB") << "quaderno.md"
                                                << "quaderno-libreoffice.epub";
    QTest::newRow("notebook, LibreOffice page") << "quaderno.md"
                                                << "quaderno-libreoffice.html";
    QTest::newRow("notebook, calibre EPUB") << "quaderno.md"
                                            << "quaderno-calibre.epub";
    QTest::newRow("notebook, web page with its contents") << "quaderno.md"
                                                          << "quaderno-toc.html";
    // pandoc's Markdown of LibreOffice's page: its notes, footer and raw
    // HTML.
    QTest::newRow("notebook, Markdown of LibreOffice's page") << "quaderno.md"
                                                              << "quaderno-pandoc-html.md";
    // calibre's Word files of EPUBs: the contents as a field, the title
    // page as a heading and paragraphs, the notes as links, the authors
    // joined by " & ".
    QTest::newRow("notebook, calibre Word") << "quaderno.md"
                                            << "quaderno-calibre.docx";
    QTest::newRow("glossary, calibre Word") << "glossario.md"
                                            << "glossario-calibre.docx";
}

void TestImportSameBook::sameBook()
{
    QFETCH(QString, markdown);
    QFETCH(QString, source);
    const QByteArray expected = importedBook(markdown);
    QVERIFY2(expected.count("\n----------\n") >= 3, expected.constData());
    QCOMPARE(importedBook(source), expected);
}

// A text with neither a title nor a heading is one chapter named by the
// title, so by the one given with --title.
void TestImportSameBook::givenTitleNamesUntitledText_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("Markdown") << "testo.md" << QByteArray("Una riga.\n\nDue righe.\n");
    QTest::newRow("web page") << "testo.html"
                              << QByteArray("<html><body><p>Una riga.</p><p>Due righe.</p></body></html>\n");
}

void TestImportSameBook::givenTitleNamesUntitledText()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, text);
    BookPairFolder dir;
    QVERIFY(dir.write(source, text));

    const ToolRun run = importSource(dir, source, { "--title", "Prova" });

    QCOMPARE(run.err, QByteArrayList());
    QCOMPARE(run.status, 0);
    QCOMPARE(dir.read("libro.txt"),
        QByteArray("Prova\n3\n[1]\nProva\n----------\n[2]\nProva (3)\n----------\n[3]\nUna riga.\nDue "
                   "righe.\n----------\n"));
}

QTEST_GUILESS_MAIN(TestImportSameBook)
#include "test_import_same_book.moc"
