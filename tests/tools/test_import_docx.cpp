// SPDX-License-Identifier: GPL-3.0-or-later
// The Word reader: the files pandoc and LibreOffice write of the teaching
// text, and one small document per rule of word/document.xml, its styles
// and its lists.

#include "book_error.h"
#include "document_fixture.h"
#include "docx_source.h"

#include <QTest>

using document_fixture::linesOf;

namespace {

// Every fixture part binds the w prefix to the WordprocessingML namespace, so the reader resolves
// element names as Word's.
const QByteArray kNamespace = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

QByteArray documentXml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<w:document " + kNamespace + "><w:body>" + body
        + "</w:body></w:document>";
}

// A paragraph of one run.
QByteArray paragraph(const QByteArray &text, const QByteArray &style = {})
{
    const QByteArray properties
        = style.isEmpty() ? QByteArray() : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
    // xml:space="preserve" keeps the text's leading and trailing blanks, which several rows rely
    // on, such as " e altro".
    return "<w:p>" + properties + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// Heading styles as Word writes them in other languages: a translated id,
// the built-in name in English.
const QByteArray kStyles = "<w:styles " + kNamespace
    + ">"
      "<w:style w:type=\"paragraph\" w:styleId=\"Titolo1\"><w:name w:val=\"heading 1\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"berschrift2\"><w:name w:val=\"heading 2\"/>"
      "<w:pPr><w:outlineLvl w:val=\"1\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Capitolo\"><w:name w:val=\"Capitolo\"/>"
      "<w:basedOn w:val=\"Titolo1\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Rientro\"><w:name w:val=\"Rientro\"/>"
      "<w:pPr><w:outlineLvl w:val=\"9\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Titolo\"><w:name w:val=\"Title\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Sommario1\"><w:name w:val=\"toc 1\"/></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Elenco\"><w:name w:val=\"Elenco\"/>"
      "<w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"3\"/></w:numPr></w:pPr></w:style>"
      "</w:styles>";

QByteArray level(int index, const QByteArray &format, const QByteArray &text, int start = 1)
{
    // In Word's label patterns %1 stands for the level-0 counter and %2 for the level-1 counter,
    // so "%1.%2." yields "1.2." for the second item under the first.
    return "<w:lvl w:ilvl=\"" + QByteArray::number(index) + "\"><w:start w:val=\"" + QByteArray::number(start)
        + "\"/><w:numFmt w:val=\"" + format + "\"/><w:lvlText w:val=\"" + text + "\"/></w:lvl>";
}

// Mapping of lists to definitions: numId 1 uses 10 (letters, roman inside), 2 uses 11 (decimal), 3
// uses 12 (upper letters, through style Elenco), 4 uses 13 (bullet), 5 uses 11 starting at 7, and
// 6 redefines 11 with level 0 upper roman from 3 and a bullet at level 1. numId 99 is left
// undefined.
const QByteArray kNumbering = "<w:numbering " + kNamespace + "><w:abstractNum w:abstractNumId=\"10\">"
    + level(0, "lowerLetter", "%1.") + level(1, "lowerRoman", "%2)")
    + "</w:abstractNum><w:abstractNum w:abstractNumId=\"11\">" + level(0, "decimal", "%1.")
    + level(1, "decimal", "%1.%2.") + "</w:abstractNum><w:abstractNum w:abstractNumId=\"12\">"
    + level(0, "upperLetter", "%1)") + "</w:abstractNum><w:abstractNum w:abstractNumId=\"13\">"
    + level(0, "bullet", "\xE2\x80\xA2")
    + "</w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"10\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"11\"/></w:num>"
      "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"12\"/></w:num>"
      "<w:num w:numId=\"4\"><w:abstractNumId w:val=\"13\"/></w:num>"
      "<w:num w:numId=\"5\"><w:abstractNumId w:val=\"11\"/>"
      "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"7\"/></w:lvlOverride></w:num>"
      "<w:num w:numId=\"6\"><w:abstractNumId w:val=\"11\"/><w:lvlOverride w:ilvl=\"1\">"
    + level(1, "bullet", "\xE2\x97\xA6")
    + "</w:lvlOverride><w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"3\"/>"
    + level(0, "upperRoman", "%1:")
    + "</w:lvlOverride></w:num>"
      "</w:numbering>";

QByteArray item(const QByteArray &text, int numId, int ilvl = 0)
{
    // ilvl selects the nesting level within the list given by numId.
    return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + QByteArray::number(ilvl) + "\"/><w:numId w:val=\""
        + QByteArray::number(numId) + "\"/></w:numPr></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

QByteArray docx(const QByteArray &body, const QByteArray &core = {}, const QByteArray &application = {})
{
    // The document, styles and numbering parts are always present; core.xml and app.xml are added
    // only when given.
    document_fixture::Members members { { "word/document.xml", documentXml(body) },
        { "word/styles.xml", kStyles }, { "word/numbering.xml", kNumbering } };
    if (!core.isEmpty())
        members.append({ "docProps/core.xml", core });
    if (!application.isEmpty())
        members.append({ "docProps/app.xml",
            "<Properties xmlns=\"urn:extended\"><Application>" + application
                + "</Application></Properties>" });
    return document_fixture::zipArchive(members);
}

// A paragraph whose runs are given as they stand.
QByteArray paragraphOf(const QByteArray &runs, const QByteArray &style = {})
{
    const QByteArray properties
        = style.isEmpty() ? QByteArray() : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
    return "<w:p>" + properties + runs + "</w:p>";
}

QByteArray run(const QByteArray &text)
{
    return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

QByteArray bookmark(const QByteArray &name)
{
    // Start and end are adjacent, so the bookmark marks a point rather than a span. Every bookmark
    // here reuses id 0.
    return "<w:bookmarkStart w:id=\"0\" w:name=\"" + name + "\"/><w:bookmarkEnd w:id=\"0\"/>";
}

// A link to a bookmark of the document, holding a bookmark of its own when
// one is named.
QByteArray internalLink(const QByteArray &anchor, const QByteArray &text, const QByteArray &ownBookmark = {})
{
    return "<w:hyperlink w:anchor=\"" + anchor + "\"><w:r>"
        + (ownBookmark.isEmpty() ? QByteArray() : bookmark(ownBookmark)) + "<w:t>" + text
        + "</w:t></w:r></w:hyperlink>";
}

book_tools::DocumentText read(const QByteArray &archive)
{
    // The string_view points into the QByteArray, which stays alive for the whole call.
    // "lezione.docx" prefixes every reported path.
    return book_tools::readDocxDocument(
        "lezione.docx", std::string_view(archive.constData(), archive.size()));
}

} // namespace

class TestImportDocx : public QObject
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
    void linkedNotes_data();
    void linkedNotes();
    void placesLines();
    void refuses_data();
    void refuses();
};

void TestImportDocx::producersFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("pandoc") << "lezione-pandoc.docx";
    QTest::newRow("LibreOffice") << "lezione-libreoffice.docx";
}

void TestImportDocx::producersFiles()
{
    QFETCH(QString, file);
    // FIXTURES_DIR is set at build time; this overload reads the file from disk.
    const book_tools::DocumentText text
        = book_tools::readDocxDocument((QStringLiteral(FIXTURES_DIR "/documents/") + file).toStdString());
    QCOMPARE(QString::fromStdU32String(text.title.text), "La prima lezione");
    QCOMPARE(text.frontLines.size(), 1U);
    QCOMPARE(QString::fromStdU32String(text.frontLines.front().text), "Anna Bellini");
    // Rows are in the LEVEL|TEXT form compared through linesOf, with 0 marking text. The title and
    // author do not appear among them, and table cells are joined with " – ".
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
    // The title and author move to title and frontLines, and the single note to notes.
    QCOMPARE(text.notes.size(), 1U);
    QCOMPARE(QString::fromStdU32String(text.notes.front().text), "Ogni mattina, alle otto in punto.");
}

void TestImportDocx::paragraphs_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("lines");

    // Titolo1 is level 1 through its English name; berschrift2 is level 2 through its name and
    // outlineLvl 1, which counts from zero. Capitolo is level 1 through basedOn Titolo1, and
    // Rientro's outlineLvl 9 marks body text.
    QTest::newRow("heading styles in other languages") << paragraph("Uno", "Titolo1")
            + paragraph("Zwei", "berschrift2") + paragraph("Tre", "Capitolo")
            + paragraph("Testo", "Rientro") << QStringList { "1|Uno", "2|Zwei", "1|Tre", "0|Testo" };
    // Heading3 has no style entry, yet its id alone gives level 3; the unknown id Nessuno gives
    // plain text.
    QTest::newRow("heading style id without a style") << paragraph("Capitolo", "Heading3")
            + paragraph("Testo", "Nessuno") << QStringList { "3|Capitolo", "0|Testo" };
    // The paragraph's own outlineLvl wins over its style: 0 makes level 1, and 9 turns a Titolo1
    // paragraph into plain text.
    QTest::newRow("outline level of the paragraph itself") << QByteArray(
        "<w:p><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr><w:r><w:t>Parte</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:pStyle w:val=\"Titolo1\"/><w:outlineLvl w:val=\"9\"/></w:pPr>"
        "<w:r><w:t>Non titolo</w:t></w:r></w:p>") << QStringList { "1|Parte", "0|Non titolo" };
    QTest::newRow("line break splits, tab is a blank") << QByteArray(
        "<w:p><w:r><w:t>Prima</w:t><w:tab/><w:t>riga</w:t><w:br/><w:t>seconda riga</w:t>"
        "</w:r></w:p>") << QStringList { "0|Prima riga", "0|seconda riga" };
    QTest::newRow("line break in a heading is a blank") << QByteArray(
        "<w:p><w:pPr><w:pStyle w:val=\"Titolo1\"/></w:pPr><w:r><w:t>Parte</w:t><w:br/>"
        "<w:t>prima</w:t></w:r></w:p>") << QStringList { "1|Parte prima" };
    QTest::newRow("note references dropped")
        << QByteArray("<w:p><w:r><w:t>Testo</w:t></w:r><w:r><w:footnoteReference w:id=\"2\"/></w:r>"
                      "<w:r><w:t xml:space=\"preserve\"> e altro</w:t></w:r>"
                      "<w:r><w:endnoteReference w:id=\"3\"/></w:r></w:p>")
        << QStringList { "0|Testo e altro" };
    // Everything between begin and separate, the instruction and "ignorato" alike, is dropped;
    // only the result between separate and end is kept.
    QTest::newRow("complex field shows its result")
        << QByteArray("<w:p><w:r><w:t xml:space=\"preserve\">Vedi pagina </w:t></w:r>"
                      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                      "<w:r><w:instrText> PAGEREF _Toc1 \\h </w:instrText></w:r>"
                      "<w:r><w:t>ignorato</w:t></w:r>"
                      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>12</w:t></w:r>"
                      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>.</w:t></w:r></w:p>")
        << QStringList { "0|Vedi pagina 12." };
    QTest::newRow("simple field and hyperlink show their text") << QByteArray(
        "<w:p><w:fldSimple w:instr=\" AUTHOR \"><w:r><w:t>Anna</w:t></w:r></w:fldSimple>"
        "<w:hyperlink r:id=\"rId1\" xmlns:r=\"urn:r\"><w:r><w:t xml:space=\"preserve\"> e il sito"
        "</w:t></w:r></w:hyperlink></w:p>") << QStringList { "0|Anna e il sito" };
    QTest::newRow("tracked deletion out, insertion in") << QByteArray(
        "<w:p><w:r><w:t xml:space=\"preserve\">Il gatto </w:t></w:r>"
        "<w:del w:id=\"1\" w:author=\"A\"><w:r><w:delText>nero </w:delText></w:r></w:del>"
        "<w:ins w:id=\"2\" w:author=\"A\"><w:r><w:t xml:space=\"preserve\">bianco </w:t></w:r></w:ins>"
        "<w:r><w:t>dorme.</w:t></w:r></w:p>") << QStringList { "0|Il gatto bianco dorme." };
    QTest::newRow("hidden text left out")
        << QByteArray("<w:p><w:r><w:t xml:space=\"preserve\">Si vede</w:t></w:r>"
                      "<w:r><w:rPr><w:vanish/></w:rPr><w:t> nascosto</w:t></w:r></w:p>")
        << QStringList { "0|Si vede" };
    // A nested counter restarts once its parent level moves on: after "tre" the next nested item
    // is i) again.
    QTest::newRow("lower letters, nested roman")
        << item("uno", 1) + item("due", 1) + item("dentro", 1, 1) + item("ancora", 1, 1) + item("tre", 1)
            + item("di nuovo", 1, 1)
        << QStringList { "0|a. uno", "0|b. due", "0|i) dentro", "0|ii) ancora", "0|c. tre", "0|i) di nuovo" };
    QTest::newRow("decimal with its parent's number") << item("uno", 2) + item("primo", 2, 1)
            + item("secondo", 2, 1) << QStringList { "0|1. uno", "0|1.1. primo", "0|1.2. secondo" };
    // The override changes only where level 0 starts; the label pattern comes from definition 11.
    QTest::newRow("start override") << item("sette", 5) + item("otto", 5)
                                    << QStringList { "0|7. sette", "0|8. otto" };
    // The level-0 counter continues past the unlabelled bullet item, so III is followed by IV.
    QTest::newRow("levels defined anew by the list") << item("tre", 6) + item("punto", 6, 1)
            + item("quattro", 6) << QStringList { "0|III: tre", "0|punto", "0|IV: quattro" };
    // The paragraphs carry no numPr of their own; the numbering comes from style Elenco's numId 3.
    QTest::newRow("upper letters from the paragraph style") << paragraph("primo", "Elenco")
            + paragraph("secondo", "Elenco") << QStringList { "0|A) primo", "0|B) secondo" };
    // Bullets and the undefined numId 99 both keep their text without any label.
    QTest::newRow("bullets and unknown lists without a label")
        << item("punto", 4) + item("altro", 99) << QStringList { "0|punto", "0|altro" };
    // Each table row becomes one line: cells are joined with " – ", the empty cell is skipped, and
    // two paragraphs in one cell are joined with a blank.
    QTest::newRow("table row one line, empty cells skipped") << QByteArray("<w:tbl><w:tr><w:tc>"
        + paragraph("casa") + "</w:tc><w:tc>" + paragraph("") + "</w:tc><w:tc>" + paragraph("dove")
        + paragraph("si abita") + "</w:tc></w:tr><w:tr><w:tc>" + paragraph("libro")
        + "</w:tc></w:tr></w:tbl>") << QStringList { "0|casa – dove si abita", "0|libro" };
    // The cells of the inner table join the outer row as if they were its own cells.
    QTest::newRow("nested table in its cell's row") << QByteArray("<w:tbl><w:tr><w:tc>" + paragraph("fuori")
        + "</w:tc><w:tc><w:tbl><w:tr><w:tc>" + paragraph("a") + "</w:tc><w:tc>" + paragraph("b")
        + "</w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl>")
                                                    << QStringList { "0|fuori – a – b" };
    // Paragraphs in the "toc 1" style are dropped together with their field result, whatever they
    // contain.
    QTest::newRow("table of contents left out") << QByteArray(
        "<w:p><w:pPr><w:pStyle w:val=\"Sommario1\"/></w:pPr><w:r><w:fldChar w:fldCharType=\"begin\"/>"
        "</w:r><w:r><w:instrText>TOC \\o</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/>"
        "</w:r><w:r><w:t>Capitolo 1</w:t><w:tab/><w:t>3</w:t><w:br/></w:r></w:p>"
        "<w:p><w:pPr><w:pStyle w:val=\"Sommario1\"/></w:pPr><w:r><w:t>Capitolo 2</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
        + paragraph("Testo")) << QStringList { "0|Testo" };
    // Everything from the field's begin to its end is dropped, and so is the heading just above
    // the field.
    QTest::newRow("table of contents field in plain paragraphs, its label left out")
        << paragraph("Table of Contents", "Titolo1")
            + paragraphOf("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> TOC \\h "
                          "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                + internalLink("uno", "Capitolo 1"))
            + paragraphOf(internalLink("due", "Capitolo 2") + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")
            + paragraph("Testo")
        << QStringList { "0|Testo" };
    // A heading followed only by internal links counts as a contents page, and both the heading
    // and the links are dropped.
    QTest::newRow("contents page of links under a contents heading") << paragraph("Indice", "Titolo1")
            + paragraphOf(internalLink("uno", "Il molo")) + paragraphOf(internalLink("due", "La tempesta"))
            + paragraph("Il molo", "Titolo1") + paragraph("Testo") << QStringList { "1|Il molo", "0|Testo" };
    // Because text follows the links, the heading and its links stay, the link as a plain line.
    QTest::newRow("contents heading over text stays")
        << paragraph("Indice", "Titolo1") + paragraphOf(internalLink("uno", "Il molo"))
            + paragraph("Le voci del libro.") + paragraph("Il molo", "Titolo1")
        << QStringList { "1|Indice", "0|Il molo", "0|Le voci del libro.", "1|Il molo" };
    // The content control's paragraphs are read as usual, and the empty paragraph gives no line.
    QTest::newRow("content controls and empty paragraphs")
        << QByteArray("<w:sdt><w:sdtContent>" + paragraph("Dentro") + "</w:sdtContent></w:sdt><w:p/>")
        << QStringList { "0|Dentro" };
}

void TestImportDocx::paragraphs()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, lines);
    QCOMPARE(linesOf(read(docx(body)).lines), lines);
}

void TestImportDocx::title_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("core");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("authors");
    QTest::addColumn<QStringList>("lines");

    const auto core = [](const QByteArray &creator) {
        return "<cp:coreProperties xmlns:cp=\"urn:cp\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
               "<dc:title>Dai metadati</dc:title><dc:creator>"
            + creator + "</dc:creator></cp:coreProperties>";
    };
    // The Title paragraph and the author line that repeat the metadata are dropped from the lines;
    // the same author text after the first heading stays.
    QTest::newRow("from the metadata, title block not lines")
        << paragraph("Dai metadati", "Titolo") + paragraph("Anna") + paragraph("Capitolo", "Titolo1")
            + paragraph("Anna")
        << core("Anna") << "Dai metadati" << QStringList { "Anna" } << QStringList { "1|Capitolo", "0|Anna" };
    // The creator is split at "; " into one front line per author.
    QTest::newRow("authors separated by semicolons, as pandoc writes them")
        << paragraph("Dai metadati", "Titolo") + paragraph("Anna Bianchi") + paragraph("Luca Verdi")
            + paragraph("Capitolo", "Titolo1") + paragraph("Testo")
        << core("Anna Bianchi; Luca Verdi") << "Dai metadati" << QStringList { "Anna Bianchi", "Luca Verdi" }
        << QStringList { "1|Capitolo", "0|Testo" };
    QTest::newRow("authors joined by ampersands in calibre's files")
        << paragraph("Capitolo", "Titolo1") + paragraph("Testo") << core("Anna Bianchi &amp; Luca Verdi")
        << "Dai metadati" << QStringList { "Anna Bianchi", "Luca Verdi" }
        << QStringList { "1|Capitolo", "0|Testo" };
    // A level-1 heading repeating the metadata title, followed only by the authors and then
    // another heading, is treated as a title page and dropped.
    QTest::newRow("title page of a heading and the authors")
        << paragraph("Dai metadati", "Titolo1") + paragraph("Anna") + paragraph("Capitolo", "Titolo1")
            + paragraph("Testo")
        << core("Anna") << "Dai metadati" << QStringList { "Anna" }
        << QStringList { "1|Capitolo", "0|Testo" };
    // Text follows the authors here, so the heading and everything under it stay as lines.
    QTest::newRow("heading that repeats the title over text stays")
        << paragraph("Dai metadati", "Titolo1") + paragraph("Anna") + paragraph("C'era una volta.")
            + paragraph("Capitolo", "Titolo1")
        << core("Anna") << "Dai metadati" << QStringList { "Anna" }
        << QStringList { "1|Dai metadati", "0|Anna", "0|C'era una volta.", "1|Capitolo" };
    // Without core.xml, the Title-style paragraph supplies the title and is removed from the
    // lines.
    QTest::newRow("from the Title paragraph")
        << paragraph("Il libro", "Titolo") + paragraph("Testo") << QByteArray() << "Il libro"
        << QStringList {} << QStringList { "0|Testo" };
    QTest::newRow("none") << paragraph("Testo") << QByteArray() << "" << QStringList {}
                          << QStringList { "0|Testo" };
}

void TestImportDocx::title()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, core);
    QFETCH(QString, title);
    QFETCH(QStringList, authors);
    QFETCH(QStringList, lines);
    // The row's data tag decides whether app.xml names calibre, so renaming that row changes its
    // result.
    const bool calibre = QByteArray(QTest::currentDataTag()).contains("calibre");
    const book_tools::DocumentText text = read(docx(body, core, calibre ? "calibre" : ""));
    QCOMPARE(QString::fromStdU32String(text.title.text), title);
    QStringList front;
    for (const book_tools::SourceText &line : text.frontLines)
        front.append(QString::fromStdU32String(line.text));
    QCOMPARE(front, authors);
    QCOMPARE(linesOf(text.lines), lines);
}

void TestImportDocx::notes()
{
    // The separator note with id -1 is not a note. Note 2 holds two paragraphs, the first opening
    // with the footnoteRef mark and a blank that the expected "La nota." no longer shows. Note 5
    // is never cited.
    const QByteArray notes = "<w:footnotes " + kNamespace
        + "><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
          "<w:footnote w:id=\"2\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\"> La nota."
          "</w:t></w:r></w:p>"
        + paragraph("Il seguito.") + "</w:footnote><w:footnote w:id=\"5\">" + paragraph("Mai citata.")
        + "</w:footnote></w:footnotes>";
    const QByteArray archive
        = document_fixture::zipArchive({ { "word/document.xml",
                                             documentXml("<w:p><w:r><w:t>Testo</w:t></w:r>"
                                                         "<w:r><w:footnoteReference w:id=\"2\"/>"
                                                         "</w:r></w:p>") },
            { "word/footnotes.xml", notes } });
    const book_tools::DocumentText text = read(archive);
    // One note of two paragraphs, a line each; the one never cited left out.
    QCOMPARE(text.notes.size(), 2U);
    // noteCount counts notes (1), while notes holds their lines (2).
    QCOMPARE(text.noteCount, 1);
    QCOMPARE(QString::fromStdU32String(text.notes.front().text), "La nota.");
    QCOMPARE(QString::fromStdU32String(text.notes.back().text), "Il seguito.");
    QCOMPARE(text.notes.front().path, "lezione.docx:word/footnotes.xml");
}

// Notes written as text with links both ways, as calibre writes an EPUB's.
void TestImportDocx::linkedNotes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<int>("count");

    // The reference link "1" is removed from "Testo.", and the list paragraph that links back to
    // rif1 becomes the note. It loses its list label and leaves the lines.
    QTest::newRow("arrow after the note's text, a list item")
        << paragraphOf(run("Testo.") + internalLink("nota1", "1", "rif1")) + paragraph("Dopo.")
            + "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"2\"/></w:numPr></w:pPr>"
            + bookmark("nota1") + run("La nota.") + internalLink("rif1", "\xE2\x86\xA9\xEF\xB8\x8E")
            + "</w:p>" + paragraph("Altro testo.")
        << QStringList { "0|Testo.", "0|Dopo.", "0|Altro testo." } << QStringList { "La nota." } << 1;
    // The back-link paragraph is dropped, and the paragraphs after it up to the next heading
    // become the note's lines. The "Notes" heading itself stays.
    QTest::newRow("arrow alone, the note's text after it, under a heading")
        << paragraph("Capitolo", "Titolo1") + paragraphOf(run("Testo.") + internalLink("nota1", "1", "rif1"))
            + paragraph("Notes", "Titolo1")
            + paragraphOf(bookmark("nota1") + run("[")
                + internalLink("rif1",
                    "\xE2\x86\x90"
                    "1")
                + run(" ]"))
            + paragraph("Prima riga.") + paragraph("Seconda riga.") + paragraph("Altro", "Titolo1")
            + paragraph("Fine.")
        << QStringList { "1|Capitolo", "0|Testo.", "1|Notes", "1|Altro", "0|Fine." }
        << QStringList { "Prima riga.", "Seconda riga." } << 1;
    // Here the back-link comes before each note's text, and each of the two notes has one line.
    QTest::newRow("numbers both ways")
        << paragraphOf(run("Uno.") + internalLink("n1", "[1]", "r1"))
            + paragraphOf(run("Due.") + internalLink("n2", "[2]", "r2"))
            + paragraphOf(bookmark("n1") + internalLink("r1", "[1]") + run(" Prima nota."))
            + paragraphOf(bookmark("n2") + internalLink("r2", "[2]") + run(" Seconda nota."))
        << QStringList { "0|Uno.", "0|Due." } << QStringList { "Prima nota.", "Seconda nota." } << 2;
    // The link points to a heading bookmark with no link back, so there is no note and its text
    // stays appended to "Fine.".
    QTest::newRow("arrow to the top of the page, no note")
        << paragraphOf(bookmark("inizio") + run("Capitolo"), "Titolo1")
            + paragraphOf(run("Fine.") + internalLink("inizio", "\xE2\x86\x91")) + paragraph("Ancora.")
        << QStringList { "1|Capitolo", "0|Fine.\u2191", "0|Ancora." } << QStringList {} << 0;
    // The links run both ways but are words rather than marks, so both lines stay and no note is
    // counted.
    QTest::newRow("links both ways of words, no note")
        << paragraphOf(run("Vedi ") + internalLink("b", "la tabella", "a"))
            + paragraphOf(bookmark("b") + internalLink("a", "torna"))
        << QStringList { "0|Vedi la tabella", "0|torna" } << QStringList {} << 0;
}

void TestImportDocx::linkedNotes()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, notes);
    QFETCH(int, count);
    const book_tools::DocumentText text = read(docx(body));
    QCOMPARE(linesOf(text.lines), lines);
    QStringList noteLines;
    for (const book_tools::SourceText &line : text.notes)
        noteLines.append(QString::fromStdU32String(line.text));
    QCOMPARE(noteLines, notes);
    QCOMPARE(text.noteCount, count);
}

void TestImportDocx::placesLines()
{
    const QByteArray archive
        = docx(paragraph("Uno") + "\n" + paragraph("Due", "Titolo1") + "\n\n" + paragraph("Tre"));
    const book_tools::DocumentText text = read(archive);
    QCOMPARE(text.lines.size(), 3U);
    QCOMPARE(text.lines[0].text.path, "lezione.docx:word/document.xml");
    // Line numbers are long, hence 2L.
    QCOMPARE(text.lines[0].text.line, 2L);
    QCOMPARE(text.lines[1].text.line, 3L);
    QCOMPARE(text.lines[2].text.line, 5L);
}

void TestImportDocx::refuses_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    // The path is just the file name, since there is no member yet to name.
    QTest::newRow("not a ZIP archive") << QByteArray("Solo testo.") << "lezione.docx"
                                       << "not a Word document: the file is not a ZIP archive";
    // The error's path names the missing member inside the archive.
    QTest::newRow("no word/document.xml") << document_fixture::zipArchive({ { "word/styles.xml", kStyles } })
                                          << "lezione.docx:word/document.xml"
                                          << "not in the archive";
    // The words are the XML parser's.
    QTest::newRow("document.xml not XML")
        << document_fixture::zipArchive({ { "word/document.xml", "\x01\x02" } })
        << "lezione.docx:word/document.xml" << QString();
}

void TestImportDocx::refuses()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, path);
    QFETCH(QString, message);
    try {
        read(archive);
        QFAIL("read a document that cannot be read");
    } catch (const book::BookError &e) {
        QCOMPARE(QString::fromStdString(e.path()), path);
        // An empty expected message skips the wording check, leaving only the path compared.
        if (!message.isEmpty())
            QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

QTEST_GUILESS_MAIN(TestImportDocx)
#include "test_import_docx.moc"
