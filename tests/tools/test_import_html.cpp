// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML reader: the pages pandoc and LibreOffice write of the teaching
// text, and small pages for its title, title block and notes.

#include "book_error.h"
#include "document_fixture.h"
#include "html_source.h"

#include <QFile>
#include <QTest>

using document_fixture::linesOf;

namespace {

// Tests the HTML reader on whole pages written by pandoc and LibreOffice and on small pages built
// inline. Each test passes its bytes through read, which always names the page lezione.html, and
// checks the DocumentText it returns: title, front lines, body lines, notes, note count and
// left-out parts. Body lines are compared as linesOf strings of the form level|text, where an h1
// gives 1 (as contentsListLeftOut shows) and text lines give 0. Notes and front lines are compared
// as plain strings through textsOf.
book_tools::DocumentText read(const QByteArray &html)
{
    return book_tools::readHtmlDocument("lezione.html", std::string_view(html.constData(), html.size()));
}

// Keeps the order of the texts and turns each UTF-32 text into a QString, so a whole list can be
// checked with one QCOMPARE.
QStringList textsOf(const std::vector<book_tools::SourceText> &texts)
{
    QStringList written;
    for (const book_tools::SourceText &text : texts)
        written.append(QString::fromStdU32String(text.text));
    return written;
}

} // namespace

class TestImportHtml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void producersPages_data();
    void producersPages();
    void titleBlock_data();
    void titleBlock();
    void notesApart();
    void contentsListLeftOut();
    void placesLines();
    void refusesNothing();
};

// Both producers' pages must give the same title, author and lines; only the quotation marks
// differ, and the note is the same text once LibreOffice's leading number is dropped.
void TestImportHtml::producersPages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<QString>("note");
    // pandoc writes the quotation as <q> in an Italian page; LibreOffice
    // writes the marks themselves, and its note starts with its number, a
    // link back to its marker, which is no text of the note.
    QTest::newRow("pandoc") << "lezione.html"
                            << "«buongiorno a tutti»"
                            << "Ogni mattina, alle otto in punto.";
    QTest::newRow("LibreOffice") << "lezione-libreoffice.html"
                                 << "“buongiorno a tutti”"
                                 << "Ogni mattina, alle otto in punto.";
}

void TestImportHtml::producersPages()
{
    QFETCH(QString, file);
    QFETCH(QString, quoted);
    QFETCH(QString, note);
    QFile page(QStringLiteral(FIXTURES_DIR "/documents/") + file);
    // Stops the row when the fixture cannot be opened, rather than reading an empty array, which
    // the reader refuses with a BookError.
    QVERIFY(page.open(QIODevice::ReadOnly));
    const book_tools::DocumentText text = read(page.readAll());
    QCOMPARE(QString::fromStdU32String(text.title.text), "La prima lezione");
    // The author shown under the title becomes the only front line, not a body line.
    QCOMPARE(textsOf(text.frontLines), QStringList { "Anna Bellini" });
    // List items keep their a./b./c. or 1./2. markers, and a table row becomes one line with its
    // cells joined by an en dash.
    const QStringList expected {
        "1|Parte prima: le parole",
        "0|Questa parte presenta le parole della lezione.",
        "2|Il saluto",
        "0|Il maestro entrò in classe e disse " + quoted + " con un sorriso. Gli alunni risposero in coro.",
        "0|Leggete con calma e scrivete con cura; le regole sono sul sito della scuola.",
        "0|a. Leggere il testo ad alta voce.",
        "0|b. Copiare le parole nuove.",
        "0|c. Ripetere la frase senza guardare.",
        "2|La poesia",
        "0|Nel mezzo del cammin di nostra vita",
        "0|mi ritrovai per una selva oscura,",
        "0|ché la diritta via era smarrita.",
        "1|Parte seconda: gli esercizi",
        "2|La tabella",
        "0|Parola – Significato",
        "0|casa – il luogo dove si abita",
        "0|libro – un insieme di pagine scritte",
        "0|1. Scrivere tre parole.",
        "0|2. Dire che cosa significano.",
        "2|Il compito",
        "0|Per domani ripassate la lezione di oggi. Buon lavoro!",
    };
    QCOMPARE(linesOf(text.lines), expected);
    QCOMPARE(textsOf(text.notes), QStringList { note });
}

void TestImportHtml::titleBlock_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("authors");
    QTest::addColumn<QStringList>("lines");

    // Both the author and Author meta names count as authors. The h1 and the two paragraphs that
    // repeat the title and authors at the start are dropped, while the later paragraph that also
    // reads Il libro stays.
    QTest::newRow("title and author repeated at the start")
        << QByteArray(
               "<html><head><title>Il libro</title><meta name=\"author\" content=\"Anna\">"
               "<meta name=\"Author\" content=\"Bruno\"></head><body><h1>Il libro</h1><p>Anna</p><p>Bruno</p>"
               "<h2>Uno</h2><p>Il libro</p></body></html>")
        << "Il libro" << QStringList { "Anna", "Bruno" } << QStringList { "2|Uno", "0|Il libro" };
    // The repetition is dropped only at the very start: here Prima comes first, so the Il libro
    // paragraph is kept.
    QTest::newRow("text before the repetition is kept")
        << QByteArray(
               "<html><head><title>Il libro</title></head><body><p>Prima</p><p>Il libro</p></body></html>")
        << "Il libro" << QStringList() << QStringList { "0|Prima", "0|Il libro" };
    // A bare fragment with no head still reads; the title is then empty and there are no front
    // lines.
    QTest::newRow("no title") << QByteArray("<p>Solo testo</p>") << "" << QStringList()
                              << QStringList { "0|Solo testo" };
}

void TestImportHtml::titleBlock()
{
    QFETCH(QByteArray, html);
    QFETCH(QString, title);
    QFETCH(QStringList, authors);
    QFETCH(QStringList, lines);
    const book_tools::DocumentText text = read(html);
    QCOMPARE(QString::fromStdU32String(text.title.text), title);
    QCOMPARE(textsOf(text.frontLines), authors);
    QCOMPARE(linesOf(text.lines), lines);
}

void TestImportHtml::notesApart()
{
    // pandoc's marker sup is removed from the text, so Testo and the full stop join into one line.
    // The back-link arrow is not part of the note, and the notes section with its rule gives no
    // body line.
    const book_tools::DocumentText text = read(
        "<html><body><p>Testo<a href=\"#fn1\" class=\"footnote-ref\" role=\"doc-noteref\"><sup>1</sup></a>."
        "</p><section class=\"footnotes\" role=\"doc-endnotes\"><hr/><ol><li id=\"fn1\"><p>La nota."
        "<a href=\"#fnref1\" class=\"footnote-back\" role=\"doc-backlink\">↩︎</a></p></li></ol></section>"
        "</body></html>");
    QCOMPARE(linesOf(text.lines), QStringList { "0|Testo." });
    QCOMPARE(textsOf(text.notes), QStringList { "La nota." });
    // noteCount counts notes, not their paragraphs; compare the LibreOffice case below, which has
    // two note texts and a count of 1.
    QCOMPARE(text.noteCount, 1);

    // LibreOffice's page: the note's own number links back, and a note of
    // two paragraphs is one note; the footer's page number is no text.
    const book_tools::DocumentText office = read(
        "<html><body><p>Testo<a class=\"sdfootnoteanc\" name=\"sdfootnote1anc\" href=\"#sdfootnote1sym\">"
        "<sup>1</sup></a>.</p><div id=\"sdfootnote1\"><p class=\"sdfootnote\"><a class=\"sdfootnotesym\" "
        "name=\"sdfootnote1sym\" href=\"#sdfootnote1anc\">1</a>Primo.</p><p class=\"sdfootnote\">Secondo.</p>"
        "</div><div title=\"footer\"><p>2</p></div></body></html>");
    QCOMPARE(linesOf(office.lines), QStringList { "0|Testo." });
    // notes holds one entry per paragraph of a note, so the single two-paragraph note gives two
    // texts.
    QCOMPARE(textsOf(office.notes), QStringList({ "Primo.", "Secondo." }));
    QCOMPARE(office.noteCount, 1);
}

// pandoc's --toc writes the contents as a nav of role doc-toc.
void TestImportHtml::contentsListLeftOut()
{
    // Only the navs marked as contents, by role doc-toc or epub:type toc, are left out. The plain
    // nav keeps its Vai line.
    const book_tools::DocumentText text = read(
        "<html><body><nav id=\"TOC\" role=\"doc-toc\"><ul><li><a href=\"#uno\">Uno</a></li></ul></nav>"
        "<nav epub:type=\"toc\" xmlns:epub=\"http://www.idpf.org/2007/ops\"><ol><li>Uno</li></ol></nav>"
        "<nav><a href=\"#uno\">Vai</a></nav><h1 id=\"uno\">Uno</h1><p>Testo.</p></body></html>");
    QCOMPARE(linesOf(text.lines), QStringList({ "0|Vai", "1|Uno", "0|Testo." }));
    // The two contents navs give a single contents entry in leftOut.pages.
    QCOMPARE(text.leftOut.pages, std::vector<std::string> { "contents" });
}

void TestImportHtml::placesLines()
{
    const book_tools::DocumentText text = read("<html>\n<body>\n<p>Uno</p>\n\n<p>\nDue</p></body></html>");
    QCOMPARE(text.lines.size(), 2U);
    // The path is the name that read passes, not taken from the page.
    QCOMPARE(text.lines[0].text.path, "lezione.html");
    QCOMPARE(text.lines[0].text.line, 3L);
    QCOMPARE(text.lines[1].text.line, 6L);
}

void TestImportHtml::refusesNothing()
{
    // An empty page must throw a BookError that carries the path. If read returns, QFAIL ends the
    // test; an exception of any other type escapes the test.
    try {
        read("");
        QFAIL("read an empty page");
    } catch (const book::BookError &e) {
        QCOMPARE(QString::fromStdString(e.path()), "lezione.html");
    }
}

QTEST_GUILESS_MAIN(TestImportHtml)
#include "test_import_html.moc"
