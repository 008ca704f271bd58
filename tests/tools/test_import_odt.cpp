// SPDX-License-Identifier: GPL-3.0-or-later
// The OpenDocument reader: the files pandoc and LibreOffice write of the
// teaching text, and one small content.xml per rule.

#include "book_error.h"
#include "document_fixture.h"
#include "odt_source.h"

#include <QTest>

using document_fixture::linesOf;

namespace {

// Namespace declarations pasted onto the root element of both content.xml and meta.xml, so the
// prefixed names in every test body resolve; xlink is not among them, which is why the link row
// declares it on its own element.
const QByteArray kNamespaces = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                               "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                               "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                               "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\"";

// Builds one numbered list-level style. With the defaults a level starts at 1 and shows only its
// own number; numberLevel(2, "1", ".", 1, 2) makes level 2 show its parent's number too, giving
// labels such as "4.1." in the start-value row.
QByteArray numberLevel(
    int level, const QByteArray &format, const QByteArray &suffix, int start = 1, int displayLevels = 1)
{
    return "<text:list-level-style-number text:level=\"" + QByteArray::number(level)
        + "\" style:num-format=\"" + format + "\" style:num-suffix=\"" + suffix + "\" text:start-value=\""
        + QByteArray::number(start) + "\" text:display-levels=\"" + QByteArray::number(displayLevels)
        + "\"/>";
}

// Styles the rows refer to by name: L1 numbers level 1 with letters and "." and level 2 with roman
// numerals and ")"; L2 starts level 1 at 3 and shows two levels at level 2; L3 is a bullet list;
// P1 is a paragraph style whose parent is Title, so the title test can check that a derived style
// counts as a title.
const QByteArray kAutomaticStyles = "<office:automatic-styles><text:list-style style:name=\"L1\">"
    + numberLevel(1, "a", ".") + numberLevel(2, "i", ")")
    + "</text:list-style><text:list-style style:name=\"L2\">" + numberLevel(1, "1", ".", 3)
    + numberLevel(2, "1", ".", 1, 2)
    + "</text:list-style><text:list-style style:name=\"L3\">"
      "<text:list-level-style-bullet text:level=\"1\" text:bullet-char=\"•\"/></text:list-style>"
      "<style:style style:name=\"P1\" style:family=\"paragraph\" style:parent-style-name=\"Title\"/>"
      "</office:automatic-styles>";

QByteArray contentXml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content " + kNamespaces + ">"
        + kAutomaticStyles + "<office:body><office:text>" + body
        + "</office:text></office:body></office:document-content>";
}

// Builds the archive in memory with mimetype and content.xml. meta.xml is added only when meta is
// non-empty, so the rows without metadata read a document that has no meta.xml at all.
QByteArray odt(const QByteArray &body, const QByteArray &meta = {})
{
    document_fixture::Members members { { "mimetype", "application/vnd.oasis.opendocument.text" },
        { "content.xml", contentXml(body) } };
    if (!meta.isEmpty())
        members.append({ "meta.xml",
            "<office:document-meta " + kNamespaces + "><office:meta>" + meta
                + "</office:meta></office:document-meta>" });
    return document_fixture::zipArchive(members);
}

// One list item holding one paragraph; rows that need a nested list inside an item write that item
// out by hand.
QByteArray item(const QByteArray &text)
{
    return "<text:list-item><text:p>" + text + "</text:p></text:list-item>";
}

// Reads an in-memory archive under the name "lezione.odt"; that name is what appears in note paths
// and error paths such as "lezione.odt:content.xml".
book_tools::DocumentText read(const QByteArray &archive)
{
    return book_tools::readOdtDocument("lezione.odt", std::string_view(archive.constData(), archive.size()));
}

} // namespace

class TestImportOdt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void producersFiles_data();
    void producersFiles();
    void paragraphs_data();
    void paragraphs();
    void title_data();
    void title();
    void notes();
    void refuses_data();
    void refuses();
};

void TestImportOdt::producersFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("pandoc") << "lezione-pandoc.odt";
    QTest::newRow("LibreOffice") << "lezione-libreoffice.odt";
}

// Reads the real files from FIXTURES_DIR through the overload taking a path; both producers must
// yield the same title, author, lines and note.
void TestImportOdt::producersFiles()
{
    QFETCH(QString, file);
    const book_tools::DocumentText text
        = book_tools::readOdtDocument((QStringLiteral(FIXTURES_DIR "/documents/") + file).toStdString());
    // Title and author come out as separate fields, so neither appears among the expected lines.
    QCOMPARE(QString::fromStdU32String(text.title.text), "La prima lezione");
    QCOMPARE(text.frontLines.size(), 1U);
    QCOMPARE(QString::fromStdU32String(text.frontLines.front().text), "Anna Bellini");
    // Expected lines as level, bar, text: headings at 1 or 2, other paragraphs at 0. List items
    // carry their generated labels as text, each verse is its own paragraph, and each table row is
    // one line with its cells joined by " – ".
    const QStringList expected {
        "1|Parte prima: le parole",
        "0|Questa parte presenta le parole della lezione.",
        "2|Il saluto",
        "0|Il maestro entrò in classe e disse “buongiorno a tutti” con un sorriso. Gli alunni risposero in "
        "coro.",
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
    // The footnote's text is collected apart from the lines, and the line it was anchored in shows
    // no citation mark.
    QCOMPARE(text.notes.size(), 1U);
    QCOMPARE(QString::fromStdU32String(text.notes.front().text), "Ogni mattina, alle otto in punto.");
}

void TestImportOdt::paragraphs_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("lines");

    // A heading without text:outline-level counts as level 1, and outline level 8 comes out as 6,
    // so deeper headings are held at 6.
    QTest::newRow("headings by outline level")
        << QByteArray("<text:h text:outline-level=\"2\">Due</text:h><text:h>Senza livello</text:h>"
                      "<text:h text:outline-level=\"8\">Profondo</text:h><text:p>Testo</text:p>")
        << QStringList { "2|Due", "1|Senza livello", "6|Profondo", "0|Testo" };
    // The three-space text:s gives a single blank here, text:tab gives a blank, and
    // text:line-break ends the line so "seconda" starts a new level 0 line.
    QTest::newRow("line break splits, blanks and tabs") << QByteArray(
        "<text:p>Prima<text:s text:c=\"3\"/>riga<text:tab/>qui<text:line-break/>seconda</text:p>")
                                                        << QStringList { "0|Prima riga qui", "0|seconda" };
    // Inside a heading a line break becomes a blank, so the heading stays one line at its level.
    QTest::newRow("line break in a heading is a blank")
        << QByteArray("<text:h text:outline-level=\"1\">Parte<text:line-break/>prima</text:h>")
        << QStringList { "1|Parte prima" };
    // A newline followed by spaces, and a tab, inside the XML text each collapse to one blank.
    QTest::newRow("XML white space is a blank")
        << QByteArray("<text:p>Una\n   riga\tsola</text:p>") << QStringList { "0|Una riga sola" };
    // Spans, links and fields such as text:page-number contribute only their text content; the
    // literal blanks between elements are kept.
    QTest::newRow("spans, links, fields give their text") << QByteArray(
        "<text:p><text:span>Vedi</text:span> <text:a xlink:href=\"x\" xmlns:xlink=\"urn:x\">il sito</text:a>"
        " a pagina <text:page-number>4</text:page-number>.</text:p>")
                                                          << QStringList { "0|Vedi il sito a pagina 4." };
    // The note with its citation, the annotation and the frame's text box are all left out of the
    // line, while the text on both sides joins up as "Testo e altro.".
    QTest::newRow("notes, annotations, frames left out") << QByteArray(
        "<text:p>Testo<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
        "<text:note-body><text:p>Nota</text:p></text:note-body></text:note>"
        "<office:annotation><text:p>Commento</text:p></office:annotation>"
        "<draw:frame><draw:text-box><text:p>Riquadro</text:p></draw:text-box></draw:frame> e altro.</text:p>")
                                                         << QStringList { "0|Testo e altro." };
    // The deleted paragraph inside text:tracked-changes is dropped; the inserted words stay,
    // because change-start and change-end are empty marks around ordinary text.
    QTest::newRow("tracked deletion out, insertion in") << QByteArray(
        "<text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion>"
        "<text:p>cancellato</text:p></text:deletion></text:changed-region></text:tracked-changes>"
        "<text:p>Il gatto <text:change-start text:change-id=\"c2\"/>bianco "
        "<text:change-end text:change-id=\"c2\"/>dorme.</text:p>")
                                                        << QStringList { "0|Il gatto bianco dorme." };
    // Traced through L1: the outer items get a., b., c.; the list nested in "tre" uses level 2 and
    // counts i), ii); the outer list then resumes at d. Nested items still come out at level 0,
    // with no indent.
    QTest::newRow("letters, nested roman")
        << QByteArray("<text:list text:style-name=\"L1\">" + item("uno") + item("due")
               + "<text:list-item><text:p>tre</text:p><text:list>" + item("dentro") + item("ancora")
               + "</text:list></text:list-item>" + item("quattro") + "</text:list>")
        << QStringList { "0|a. uno", "0|b. due", "0|c. tre", "0|i) dentro", "0|ii) ancora", "0|d. quattro" };
    // L2 starts at 3, so "3. tre". The next item holds only a nested list, yet it takes number 4
    // and its children show "4.1." and "4.2." because level 2 displays two levels. An item's
    // text:start-value then sets the outer count to 9.
    QTest::newRow("start value and shown levels")
        << QByteArray("<text:list text:style-name=\"L2\">" + item("tre") + "<text:list-item><text:list>"
               + item("primo") + item("secondo") + "</text:list></text:list-item>"
               + "<text:list-item text:start-value=\"9\"><text:p>nove</text:p></text:list-item></text:list>")
        << QStringList { "0|3. tre", "0|4.1. primo", "0|4.2. secondo", "0|9. nove" };
    // Each new text:list of the same style starts again at a.; only text:continue-numbering="true"
    // carries on from the previous list, giving b.
    QTest::newRow("a new list restarts, a continued one goes on") << QByteArray(
        "<text:list text:style-name=\"L1\">" + item("uno") + "</text:list><text:list text:style-name=\"L1\">"
        + item("di nuovo") + "</text:list><text:list text:style-name=\"L1\" text:continue-numbering=\"true\">"
        + item("seguito") + "</text:list>") << QStringList { "0|a. uno", "0|a. di nuovo", "0|b. seguito" };
    // The bullet style gives no label, the list header gets none and uses no number (the first
    // item is still a.), and a style name that is not defined gives no label either.
    QTest::newRow("bullets, headers and unknown styles without a label") << QByteArray(
        "<text:list text:style-name=\"L3\">" + item("punto")
        + "</text:list><text:list text:style-name=\"L1\"><text:list-header><text:p>Titolo</text:p>"
          "</text:list-header>"
        + item("uno") + "</text:list><text:list text:style-name=\"Nessuno\">" + item("altro")
        + "</text:list>") << QStringList { "0|punto", "0|Titolo", "0|a. uno", "0|altro" };
    // Header rows and body rows each become one line. The covered cell and the empty cell add no
    // separator, and a cell with two paragraphs joins them with a blank: "dove si abita".
    QTest::newRow("table row one line, header rows too") << QByteArray(
        "<table:table><table:table-column/><table:table-header-rows><table:table-row>"
        "<table:table-cell><text:p>Parola</text:p></table:table-cell>"
        "<table:table-cell><text:p>Significato</text:p></table:table-cell></table:table-row>"
        "</table:table-header-rows><table:table-row><table:table-cell><text:p>casa</text:p>"
        "</table:table-cell><table:covered-table-cell/><table:table-cell/><table:table-cell>"
        "<text:p>dove</text:p><text:p>si abita</text:p></table:table-cell></table:table-row>"
        "</table:table>") << QStringList { "0|Parola – Significato", "0|casa – dove si abita" };
    // The table of contents' index body is left out entirely, while a section's paragraphs are
    // read as ordinary text.
    QTest::newRow("sections and a table of contents")
        << QByteArray("<text:table-of-content><text:index-body><text:p>Capitolo 1</text:p></text:index-body>"
                      "</text:table-of-content><text:section><text:p>Dentro</text:p></text:section>")
        << QStringList { "0|Dentro" };
}

// Rows here have no metadata, so every body paragraph is expected among the lines.
void TestImportOdt::paragraphs()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, lines);
    QCOMPARE(linesOf(read(odt(body)).lines), lines);
}

// author holds the front lines joined by '|', so several authors can be checked in one string.
void TestImportOdt::title_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("meta");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QStringList>("lines");

    // Title and author come from dc:title and dc:creator. The leading Title-styled paragraph and
    // the "Anna" after it form the title block and are dropped; the second "Anna", after the
    // heading, stays a line.
    QTest::newRow("from the metadata, title block not lines")
        << QByteArray("<text:p text:style-name=\"Title\">Dai metadati</text:p><text:p>Anna</text:p>"
                      "<text:h>Capitolo</text:h><text:p>Anna</text:p>")
        << QByteArray("<dc:title>Dai metadati</dc:title><dc:creator>Anna</dc:creator>") << "Dai metadati"
        << "Anna" << QStringList { "1|Capitolo", "0|Anna" };
    // With no dc:title the title comes from a paragraph of style P1, which only inherits from
    // Title; with no dc:creator the author comes from meta:initial-creator.
    QTest::newRow("from a paragraph of a style based on Title")
        << QByteArray("<text:p text:style-name=\"P1\">Il libro</text:p><text:p>Testo</text:p>")
        << QByteArray("<meta:initial-creator>Bruno</meta:initial-creator>") << "Il libro"
        << "Bruno" << QStringList { "0|Testo" };
    // initial-creator is split at semicolons and trimmed, and the empty piece after the last
    // semicolon gives no author. The unstyled paragraphs matching the title and each author are
    // dropped before the first heading.
    QTest::newRow("authors separated by semicolons, each left out of the title block")
        << QByteArray("<text:p>Il libro</text:p><text:p>Anna Bianchi</text:p><text:p>Luca Verdi</text:p>"
                      "<text:h>Capitolo</text:h><text:p>Testo</text:p>")
        << QByteArray("<dc:title>Il libro</dc:title>"
                      "<meta:initial-creator>Anna Bianchi; Luca Verdi ;</meta:initial-creator>")
        << "Il libro"
        << "Anna Bianchi|Luca Verdi" << QStringList { "1|Capitolo", "0|Testo" };
    // Without metadata or a title-styled paragraph, title and authors are empty and the lone
    // paragraph stays a line.
    QTest::newRow("none") << QByteArray("<text:p>Testo</text:p>") << QByteArray() << ""
                          << "" << QStringList { "0|Testo" };
}

void TestImportOdt::title()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, meta);
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(QStringList, lines);
    const book_tools::DocumentText text = read(odt(body, meta));
    QCOMPARE(QString::fromStdU32String(text.title.text), title);
    QStringList authors;
    for (const book_tools::SourceText &line : text.frontLines)
        authors.append(QString::fromStdU32String(line.text));
    QCOMPARE(authors.join('|'), author);
    QCOMPARE(linesOf(text.lines), lines);
}

// The note has two paragraphs, and the body's "\n" puts the table of contents on the third line of
// content.xml.
void TestImportOdt::notes()
{
    const book_tools::DocumentText text = read(odt(
        "<text:p>Uno<text:note><text:note-citation>1</text:note-citation><text:note-body><text:p>Prima nota."
        "</text:p><text:p>Seguito.</text:p></text:note-body></text:note></text:p>\n<text:table-of-content/"
        ">"));
    QStringList notes;
    for (const book_tools::SourceText &note : text.notes)
        notes.append(QString::fromStdU32String(note.text));
    // Each note paragraph is its own entry in notes, while noteCount below counts the note itself,
    // giving 1.
    QCOMPARE(notes, QStringList({ "Prima nota.", "Seguito." }));
    QCOMPARE(text.noteCount, 1);
    // A note's path is the archive name given to read, a colon and the member it came from.
    QCOMPARE(text.notes.front().path, "lezione.odt:content.xml");
    QCOMPARE(text.lines.front().text.line, 2L);
    // Even an empty table of contents is reported as a left-out "contents" page.
    QCOMPARE(text.leftOut.pages, std::vector<std::string> { "contents" });
}

// path is the error's reported path; an empty message means the text is not compared.
void TestImportOdt::refuses_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    // Input that is not a ZIP archive is reported against the bare archive name.
    QTest::newRow("not a ZIP archive") << QByteArray("Solo testo.") << "lezione.odt"
                                       << "not an OpenDocument text: the file is not a ZIP archive";
    // A missing member is reported under the archive name, a colon and the member name.
    QTest::newRow("no content.xml") << document_fixture::zipArchive({ { "meta.xml", "<a/>" } })
                                    << "lezione.odt:content.xml"
                                    << "not in the archive";
    // The words are the XML parser's.
    QTest::newRow("content.xml not XML") << document_fixture::zipArchive({ { "content.xml", "\x01\x02" } })
                                         << "lezione.odt:content.xml" << QString();
}

// The read must throw book::BookError; if it returns, QFAIL fails the row. Other exception types
// are not caught here.
void TestImportOdt::refuses()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, path);
    QFETCH(QString, message);
    try {
        read(archive);
        QFAIL("read a document that cannot be read");
    } catch (const book::BookError &e) {
        QCOMPARE(QString::fromStdString(e.path()), path);
        if (!message.isEmpty())
            QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestImportOdt)
#include "test_import_odt.moc"
