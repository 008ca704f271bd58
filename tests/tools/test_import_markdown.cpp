// SPDX-License-Identifier: GPL-3.0-or-later
#include "markdown_source.h"

#include <QFile>
#include <QTest>

using book_tools::SourceBook;
using book_tools::SourceReading;

// Markdown as pandoc reads it, down to the lines a learner types; the
// tool's plain format read as it always was.
class TestImportMarkdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reads_data();
    void reads();
    void keptNotesLineAParagraph();
    void plainFormatUnchanged_data();
    void plainFormatUnchanged();
    void placesFindings();
};

namespace {

// Turns the reader's UTF-32 text into a QString so rows can be built and compared with Qt strings.
QString shown(const std::u32string &text)
{
    return QString::fromStdU32String(text);
}

// "TITLE", then "front: LINE", then "NAME: LINE|LINE" per chapter, then
// "notes: N" when some were left out.
QStringList bookRows(const SourceBook &book)
{
    // The title row always comes first, even when the title is empty, so every expected list
    // starts with it.
    QStringList rows { shown(book.title.text) };
    for (const auto &line : book.frontLines)
        rows << "front: " + shown(line.text);
    for (const auto &chapter : book.chapters) {
        QStringList lines;
        for (const auto &line : chapter.lines)
            lines << shown(line.text);
        rows << shown(chapter.name.text) + ": " + lines.join('|');
    }
    // The notes row appears only when some notes were dropped, so rows that keep notes, or have
    // none, end at their last chapter.
    if (book.leftOut.notes > 0)
        rows << "notes: " + QString::number(book.leftOut.notes);
    return rows;
}

// Passes default options, so notes are dropped and only counted, which is what the notes rows in
// reads expect.
SourceReading readMarkdown(const QByteArray &source)
{
    return book_tools::readMarkdownSource("lezione.md", source.toStdString(), {});
}

// Gives an empty array when the file cannot be opened; plainFormatUnchanged checks for that before
// comparing.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(FIXTURES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestImportMarkdown::reads_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("book");

    // Markup in the YAML title is reduced to its text, a quoted author loses its quotes, and lang
    // gives no row.
    QTest::newRow("YAML metadata, a list of authors")
        << QByteArray(
               "---\ntitle: \"La *lezione*\"\nauthor:\n  - Anna Bianchi\n  - 'Luca Verdi'\nlang: it\n---\n\n"
               "# Uno\n\nTesto.\n")
        << QStringList { "La lezione", "front: Anna Bianchi", "front: Luca Verdi", "Uno: Testo." };
    QTest::newRow("YAML authors in one text, separated by semicolons")
        << QByteArray("---\ntitle: Lezione\nauthor: Anna Bianchi; Luca Verdi\n---\n# Uno\nTesto.\n")
        << QStringList { "Lezione", "front: Anna Bianchi", "front: Luca Verdi", "Uno: Testo." };
    // A YAML block closed by three dots reads like one closed by dashes, and a flow list splits
    // into two authors.
    QTest::newRow("YAML authors on one line")
        << QByteArray("---\ntitle: Lezione\nauthor: [Anna Bianchi, Luca Verdi]\n...\n# Uno\nTesto.\n")
        << QStringList { "Lezione", "front: Anna Bianchi", "front: Luca Verdi", "Uno: Testo." };
    // The first % line is the title and the second gives the authors split at semicolons. The
    // third line gives no front line.
    QTest::newRow("pandoc title block")
        << QByteArray("% Lezione\n% Anna Bianchi; Luca Verdi\n% 2026\n\n# Uno\n\nTesto.\n")
        << QStringList { "Lezione", "front: Anna Bianchi", "front: Luca Verdi", "Uno: Testo." };
    // With no heading, the chapter takes the title's name L. A term of two lines is no term, so
    // its colon line joins the paragraph as the text : resta unita. A definition marked by a
    // tilde, or separated by a blank line, is still a definition.
    QTest::newRow("definition lists: term and definitions each a line")
        << QByteArray(
               "% L\n\nTermine\n: la sua definizione\n  che continua\n: un'altra\n\nSecondo\n\n"
               "~ dopo una riga vuota\n\n: e ancora\n\nDue righe\nnon sono un termine\n: resta unita\n\n"
               "- voce\n: nella voce\n")
        << QStringList { "L",
               "L: Termine|la sua definizione che continua|un\u2019altra|Secondo|dopo una riga vuota|e "
               "ancora|"
               "Due righe non sono un termine : resta unita|voce|nella voce" };
    // Setext headings of both levels start chapters, as ATX headings do. Closing hashes and the
    // attribute block are removed from the chapter name.
    QTest::newRow("ATX and setext headings, closing hashes and attributes")
        << QByteArray("% Lezione\n\nParte\n=====\n\nIntro.\n\nCapitolo uno ##\n------------\n\nA.\n\n"
                      "## Capitolo due {#due .unnumbered}\n\nB.\n")
        << QStringList { "Lezione", "Parte: Intro.", "Capitolo uno: A.", "Capitolo due: B." };
    // Soft line breaks join with a space. A trailing backslash or two trailing spaces end a line,
    // so this paragraph gives three lines.
    QTest::newRow("a paragraph's lines joined, hard breaks kept")
        << QByteArray("% L\n\nuna riga\nla stessa\\\nuna nuova  \nultima\n\naltro paragrafo\n")
        << QStringList { "L", "L: una riga la stessa|una nuova|ultima|altro paragrafo" };
    // Code keeps its star, snake_case and a spaced star stay literal, and escaped stars lose their
    // backslashes. Entities are decoded, and the reference definition line gives no text.
    QTest::newRow("inline markup reduced to its text")
        << QByteArray(
               "% L\n\n*uno* **due** _tre_ ~~quattro~~ `c*d` [link](http://x.it \"t\") ![figura](f.png) "
               "[ref][r] <http://y.it> snake_case 2 * 3 \\*stelle\\* &amp; &#232;\n\n[r]: http://z.it\n")
        << QStringList { "L",
               "L: uno due tre quattro c*d link figura ref http://y.it snake_case 2 * 3 *stelle* & è" };
    // Straight quotes become curly ones, the apostrophe a right single mark, double and triple
    // hyphens en and em dashes, and three dots an ellipsis.
    QTest::newRow("smart punctuation")
        << QByteArray("% L\n\nL'acqua \"calda\" e 'fredda' -- poi --- e...\n")
        << QStringList { "L",
               "L: L\u2019acqua \u201Ccalda\u201D e \u2018fredda\u2019 \u2013 poi \u2014 e\u2026" };
    // lang it-IT, with its region, still gives Italian guillemets for q.
    QTest::newRow("<q> in Italian marks")
        << QByteArray("---\ntitle: L\nlang: it-IT\n---\n\nDisse <q>vieni</q>.\n")
        << QStringList { "L", "L: Disse \u00ABvieni\u00BB." };
    QTest::newRow("<q> in English marks") << QByteArray("---\ntitle: L\nlang: en\n---\n\nSaid <q>come</q>.\n")
                                          << QStringList { "L", "L: Said \u201Ccome\u201D." };
    // Both the reference note and the inline note are removed from the text and counted. The note
    // definition and its indented continuation give no line.
    QTest::newRow("footnotes dropped and counted") << QByteArray(
        "% L\n\nUno[^1] e due^[una nota *in linea*].\n\n[^1]: La nota,\n    su due righe.\n\nFine.\n")
                                                   << QStringList { "L", "L: Uno e due.|Fine.", "notes: 2" };
    // The indented second paragraph belongs to the same note, so the count stays 1.
    QTest::newRow("a footnote of two paragraphs is one note")
        << QByteArray(
               "% L\n\nUno[^1].\n\n[^1]: Primo paragrafo\n    che continua.\n\n    Secondo.\n\nFine.\n")
        << QStringList { "L", "L: Uno.|Fine.", "notes: 1" };
    // Spaces after the bar are dropped, and the indented line without a bar continues the line
    // above it: rientrata continua.
    QTest::newRow("a line block keeps its lines")
        << QByteArray(
               "% L\n\n| Nel mezzo del cammin\n| di nostra vita\n|    rientrata\n   continua\n\nProsa.\n")
        << QStringList { "L", "L: Nel mezzo del cammin|di nostra vita|rientrata continua|Prosa." };
    // The fence's language gives no text. The blank code line is kept as an empty line, shown as
    // the double bar, and leading spaces are removed from x = 1. The indented block gives its
    // lines as they stand.
    QTest::newRow("code blocks keep their lines")
        << QByteArray("% L\n\n```python\n# commento\n\n  x = 1\n```\n\n    [21]\n    fine\n\nTesto.\n")
        << QStringList { "L", "L: # commento||x = 1|[21]|fine|Testo." };
    // Each list keeps its own style and counts on from its first item: a. then b., 3) then 4). The
    // #. items are numbered 1. and 2., and B. Russell scrisse. comes out as written.
    QTest::newRow("ordered lists numbered from their first item")
        << QByteArray("% L\n\na. primo\na. secondo\n   continua\n\n3) tre\n4) quattro\n\n#. auto\n#. auto\n\n"
                      "B. Russell scrisse.\n")
        << QStringList { "L",
               "L: a. primo|b. secondo continua|3) tre|4) quattro|1. auto|2. auto|B. Russell scrisse." };
    // Bullet markers are dropped, nested ordered items keep their numbers, and the indented
    // paragraph inside an item is a line of its own.
    QTest::newRow("bullets and nested lists")
        << QByteArray("% L\n\n- uno\n- due\n  1. dentro\n  2. ancora\n\n  seguito\n\n* tre\n")
        << QStringList { "L", "L: uno|due|1. dentro|2. ancora|seguito|tre" };
    // The alignment row gives no line, a row without outer bars is still a row, and emphasis in a
    // cell is reduced to its text.
    QTest::newRow("a table row is one line")
        << QByteArray("% L\n\n| Parola | Significato |\n|:-------|------------:|\n| casa | *house* |\nlibro "
                      "| book\n")
        << QStringList { "L", "L: Parola \u2013 Significato|casa \u2013 house|libro \u2013 book" };
    // The quote's two lines join into one line. The rule, the div tags and the HTML comment give
    // no text.
    QTest::newRow("block quotes, rules and HTML") << QByteArray(
        "% L\n\n> citata\n> **forte**\n\n---\n\n<div class=\"x\">\n\n<!-- nascosto -->\n\nDopo.\n\n</div>\n")
                                                  << QStringList { "L", "L: citata forte|Dopo." };

    // What pandoc's Markdown writer makes of web pages, EPUBs and Word files.
    QTest::newRow("fenced divs: the fences are no text, also right after a paragraph") << QByteArray(
        "% L\n\n::: {#ch1 .section}\n# Uno {number=\"1\"}\n\nTesto.\n:::\n\n::: nota\nAltro.\n"
        ":::\n\n:::\n") << QStringList { "L", "Uno: Testo.|Altro.|:::" };
    // The title block, contents and footer divs give no lines, so the authors come only from the
    // YAML.
    QTest::newRow("title block, contents and page footer divs left out")
        << QByteArray(
               "---\ntitle: L\nauthor: Anna Bianchi; Luca Verdi\n---\n\n::: {#title-block-header}\n"
               "# L {.title}\n\nAnna Bianchi\n:::\n\n::: {#TOC role=\"doc-toc\"}\n-   [Uno](#uno)\n:::\n\n"
               "# Uno\n\nTesto.\n\n::: {title=\"footer\"}\n[1]{style=\"background: #c0c0c0\"}\n:::\n")
        << QStringList { "L", "front: Anna Bianchi", "front: Luca Verdi", "Uno: Testo." };
    // The bold title and the author paragraph before the first heading repeat the metadata and are
    // dropped.
    QTest::newRow("the title and authors repeated before the first heading")
        << QByteArray("---\ntitle: L\nauthor: Anna\n---\n\n**L**\n\nAnna\n\n# Uno\n\nTesto.\n")
        << QStringList { "L", "front: Anna", "Uno: Testo." };
    // Note markers and back-links are dropped, even where their attributes run over two lines. The
    // count is one per inner div, so the second note's two paragraphs still count once.
    QTest::newRow("notes in a div: markers and links back dropped, a note per inner div") << QByteArray(
        "% L\n\nUno.[^1^](#fn1){#fnref1 .footnote-ref\nrole=\"doc-noteref\"} Due.[^2^](#fn2){.footnote-ref}"
        "\n\n::: {.section .footnotes role=\"doc-endnotes\"}\n\n------------------------------------\n\n"
        "1.  ::: {#fn1}\n    Prima nota.[↩︎](#fnref1){.footnote-back\n    role=\"doc-backlink\"}\n    "
        ":::\n\n"
        "2.  ::: {#fn2}\n    Seconda, due paragrafi.\n\n    Il secondo.\n    :::\n:::\n")
                                                                                          << QStringList {
                                                                                                 "L",
                                                                                                 "L: Uno. "
                                                                                                 "Due.",
                                                                                                 "notes: 2"
                                                                                             };
    // LibreOffice's anchor and the note's own number link are dropped, and its div counts as one
    // note.
    QTest::newRow("LibreOffice's notes, each a div") << QByteArray(
        "% L\n\nUno.[^1^](#sdfootnote1sym){#sdfootnote1anc .sdfootnoteanc}\n\n::: {#sdfootnote1}\n"
        "[1](#sdfootnote1anc){#sdfootnote1sym .sdfootnotesym}La nota.\n:::\n")
                                                     << QStringList { "L", "L: Uno.", "notes: 1" };
    // A contents heading followed only by links into the document is left out with those links, so
    // no chapter is made for it.
    QTest::newRow("contents page of links under a contents heading left out") << QByteArray(
        "% L\n\n# Table of Contents\n\n[[Uno]{.underline}](#uno)\n\n[Due](#due) [Tre](#tre)\n\n"
        "# Uno\n\nTesto.\n") << QStringList { "L", "Uno: Testo." };
    // Links into the document before the first heading are left out, but after a heading such a
    // link keeps its text, as in Due: Uno.
    QTest::newRow("links into the document before the first heading left out")
        << QByteArray("% L\n\n-   [Uno](#uno)\n-   [Due](#due)\n\n# Uno\n\nTesto.\n\n# Due\n\n[Uno](#uno)\n")
        << QStringList { "L", "Uno: Testo.", "Due: Uno" };
    QTest::newRow("links into the document before the first heading left out")
        << QByteArray("% L\n\n-   [Uno](#uno)\n-   [Due](#due)\n\n# Uno\n\nTesto.\n\n# Due\n\n[Uno](#uno)\n")
        << QStringList { "L", "Uno: Testo.", "Due: Uno" };
    // Both headings stay as chapters: Indice is followed by text beside its link, and Sommario by
    // a link outside the document.
    QTest::newRow("contents heading over text or outside links stays") << QByteArray(
        "% L\n\n# Indice\n\n[Uno](#uno) e altro\n\n# Sommario\n\n[Sito](http://x.it)\n\n# Uno\n\n"
        "Testo.\n") << QStringList { "L", "Indice: Uno e altro", "Sommario: Sito", "Uno: Testo." };
    // An empty span gives nothing, and raw HTML, inline or as a block, is dropped. Code with
    // attributes keeps its text, and the super- and subscript markers are removed, giving m2 and
    // H2O.
    QTest::newRow("spans, attributes, superscript, subscript and raw code")
        << QByteArray("% L\n\n[]{#a}Il [testo]{.smallcaps} di [un sito](http://x.it){.esterno} m^2^ H~2~O "
                      "`<br>`{=html}`x = 1`{.python}\n\n```{=html}\n<!-- -->\n```\nDopo.\n")
        << QStringList { "L", "L: Il testo di un sito m2 H2O x = 1|Dopo." };
    // Raw blocks right after a paragraph line end that paragraph and give no text, together with
    // the inline raw code between them.
    QTest::newRow("raw block right after a paragraph's line") << QByteArray(
        "% L\n\nTesto.\n```{=html}\n<svg>\n```\n`<image/>`{=html}\n```{=html}\n</svg>\n```\n\nDopo.\n")
                                                              << QStringList { "L", "L: Testo.|Dopo." };
    // The dashed line under the header gives no row, and the columns of each row are joined by an
    // en dash.
    QTest::newRow("simple table with a header")
        << QByteArray("% L\n\n  Parola   Significato\n  -------- ------------------------------\n"
                      "  casa     il luogo dove si abita\n  libro    un insieme\n\nDopo.\n")
        << QStringList { "L",
               "L: Parola \u2013 Significato|casa \u2013 il luogo dove si abita|libro \u2013 un "
               "insieme|Dopo." };
    // With no header, the dashed lines above and below bound the table, and neither gives a row.
    QTest::newRow("simple table without a header")
        << QByteArray("% L\n\n  ------ -------\n  casa   dove\n  libro  pagine\n  ------ -------\n\nDopo.\n")
        << QStringList { "L", "L: casa \u2013 dove|libro \u2013 pagine|Dopo." };
    // A row's lines are joined with a space, and a blank line separates rows, so casa's two lines
    // give one row.
    QTest::newRow("multiline table: a row's lines joined")
        << QByteArray(
               "% L\n\n  -----------------------------\n  Parola        Significato\n"
               "  ------------- ---------------\n  casa          il luogo dove\n                si abita\n\n"
               "  libro         pagine\n  -----------------------------\n\nDopo.\n")
        << QStringList { "L",
               "L: Parola \u2013 Significato|casa \u2013 il luogo dove si abita|libro \u2013 "
               "pagine|Dopo." };
}

// Only the book's shape is compared; findings are checked in plainFormatUnchanged and
// placesFindings.
void TestImportMarkdown::reads()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, book);

    const SourceReading reading = readMarkdown(source);
    QCOMPARE(bookRows(reading.book), book);
}

// Kept notes are a line a paragraph, as in the other formats; an inline
// note is taken when its paragraph ends, before the definitions below.
void TestImportMarkdown::keptNotesLineAParagraph()
{
    book_tools::DocumentReadOptions options;
    options.keepNotes = true;
    const SourceReading reading = book_tools::readMarkdownSource("lezione.md",
        "% L\n\nUno[^1] e due^[In linea.].\n\n[^1]: Primo paragrafo\n    che continua.\n\n    Secondo.\n",
        options);
    // The reference note's two paragraphs give two lines in the Note chapter. There is no notes
    // row, because kept notes are not counted as left out.
    QCOMPARE(bookRows(reading.book),
        QStringList({ "L", "L: Uno e due.", "Note: In linea.|Primo paragrafo che continua.|Secondo." }));
}

void TestImportMarkdown::plainFormatUnchanged_data()
{
    QTest::addColumn<QByteArray>("source");

    // A whole story in the plain format, read from the fixtures directory.
    QTest::newRow("racconto.md") << fixture("racconto.md");
    QTest::newRow("front lines, empty lines kept in chapters") << QByteArray(
        "\xEF\xBB\xBF\n# Titolo\nMario Rossi\n\nda *un* manoscritto\n## Uno\nuno\nsegue\n\n\ndue  \n");
    // Each line here must be read exactly as the plain reader reads it.
    QTest::newRow("literal lines") << QByteArray("# Titolo\n## Uno\n\\# commento\n[03]\n### non un titolo\n");
    // Each of these lines must give the same findings as the plain reader, compared by message.
    QTest::newRow("errors of the plain format") << QByteArray("# Titolo\n## \n[4]\n");
}

void TestImportMarkdown::plainFormatUnchanged()
{
    QFETCH(QByteArray, source);
    // Catches a fixture that could not be read, since fixture then returns an empty array.
    QVERIFY(!source.isEmpty());
    // The source must be detected as the plain format, otherwise the row would not test that path
    // through readMarkdown.
    QVERIFY(book_tools::isPlainFormat(source.toStdString()));

    const SourceReading plain = book_tools::readPlainTextSource("lezione.md", source.toStdString());
    const SourceReading markdown = readMarkdown(source);
    QCOMPARE(bookRows(markdown.book), bookRows(plain.book));
    // Findings must match in number and then in order by message; their places are not compared
    // here.
    QCOMPARE(markdown.findings.size(), plain.findings.size());
    for (std::size_t i = 0; i < plain.findings.size(); ++i)
        QCOMPARE(markdown.findings[i].message, plain.findings[i].message);
}

void TestImportMarkdown::placesFindings()
{
    const SourceReading reading = readMarkdown("% L\n\nbuono\n\ncattivo \xE9\n");
    QCOMPARE(reading.findings.size(), std::size_t(1));
    QCOMPARE(reading.findings[0].line, 5L);
    QCOMPARE(reading.findings[0].message, std::string("not UTF-8 text; save the file as UTF-8"));
    // The line with the bad byte is still read as the chapter's second line, and it starts at
    // column 1.
    QCOMPARE(reading.book.chapters.at(0).lines.at(1).startColumn, 1L);
}

QTEST_GUILESS_MAIN(TestImportMarkdown)
#include "test_import_markdown.moc"
