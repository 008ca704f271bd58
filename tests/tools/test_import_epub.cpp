// SPDX-License-Identifier: GPL-3.0-or-later
#include "import_fixture.h"

#include <QMap>
#include <QTest>

#include <zip.h>

using namespace tool_fixture;
using namespace import_fixture;

// EPUB sources built here with libzip: what becomes a chapter and a line,
// and the EPUBs that cannot be imported.
class TestImportEpub : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs each _data slot with the slot of the same name: the _data slot adds rows, and
    // the test slot runs once per row and reads that row through QFETCH.
    void writesBook_data();
    void writesBook();
    void refuses_data();
    void refuses();
    void titleAndAuthor_data();
    void titleAndAuthor();
    void forceWritesMissingWords();
};

namespace {

using Members = QMap<QString, QByteArray>;

// Builds an EPUB at path from member names and bytes. It returns false if the archive cannot be
// opened, a member cannot be added or the final write fails. Callers wrap it in QVERIFY, so a
// broken fixture fails the row rather than feeding the importer a partial file.
bool writeEpub(const QString &path, const Members &members)
{
    int error = 0;
    // ZIP_TRUNCATE empties a file already at path, so the archive holds only the members given
    // here.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // The mimetype member comes first, as the format asks.
    Members all = members;
    const QByteArray mimetype = "application/epub+zip";
    // QMap hands back its keys sorted, so "META-INF/..." would come before "mimetype". Taking the
    // names before the insert and prepending "mimetype" puts it first and lists it once.
    QStringList names = all.keys();
    names.prepend("mimetype");
    all.insert("mimetype", mimetype);
    for (const QString &name : names) {
        // The reference stays valid because nothing is inserted into or removed from all while the
        // loop runs.
        const QByteArray &bytes = all[name];
        // With freep 0, libzip leaves the buffer to its owner and reads it only when zip_close
        // writes the archive. That is why the bytes must live in all, which outlives zip_close,
        // and not in a temporary.
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // A source that zip_file_add refused is still the caller's to free. zip_discard then
            // drops the half-built archive without writing it.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // Members are only written out here, so a write failure shows up as zip_close returning
    // nonzero.
    return zip_close(archive) == 0;
}

// The container points at OEBPS/content.opf, and all three fixture books keep their package
// document there.
const QByteArray kContainer = R"(<?xml version="1.0"?>
<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">
<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles>
</container>)";

// Wraps a body in a full XHTML page whose body starts on the page's sixth line; error lines in
// refuses_data count from that. The head title "Pagina" is the one the importer takes as the book
// title when dc:title is missing.
QByteArray pageOf(const QByteArray &body)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE html>
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops">
<head><title>Pagina</title><style>p { margin: 0 }</style></head>
<body>
)" + body
        + "\n</body></html>\n";
}

// The spine opens with the cover, the title page and the nav document, and none of these becomes a
// chapter. parte2.xhtml has no contents entry, so its line ends up in chapter [5] after "La
// piazza". The href "parte%203.xhtml" must reach the member "parte 3.xhtml", whose heading "IL
// RITORNO" is dropped even though its case differs from the entry. In parte1 the script, the
// image, the footnote aside and the note markers "1" and "2" give no line. &nbsp; and runs of
// spaces become one space, and <br/> splits a line.
Members epub3()
{
    return {
        { "META-INF/container.xml", kContainer },
        { "OEBPS/content.opf", R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
<dc:title>Storie brevi</dc:title><dc:creator>Anna Neri</dc:creator><dc:creator>Luca Bianchi</dc:creator>
</metadata>
<manifest>
<item id="nav" href="nav.xhtml" properties="nav" media-type="application/xhtml+xml"/>
<item id="cover" href="cover.xhtml" media-type="application/xhtml+xml"/>
<item id="title" href="title.xhtml" media-type="application/xhtml+xml"/>
<item id="p1" href="text/parte1.xhtml" media-type="application/xhtml+xml"/>
<item id="p2" href="text/parte2.xhtml" media-type="application/xhtml+xml"/>
<item id="p3" href="text/parte%203.xhtml" media-type="application/xhtml+xml"/>
</manifest>
<spine><itemref idref="cover"/><itemref idref="title"/><itemref idref="nav"/>
<itemref idref="p1"/><itemref idref="p2"/><itemref idref="p3"/></spine>
</package>)" },
        { "OEBPS/nav.xhtml", pageOf(R"(<nav epub:type="toc"><h1>Indice</h1><ol>
<li><a href="cover.xhtml">Copertina</a></li>
<li><a href="title.xhtml">Storie brevi</a></li>
<li><a href="nav.xhtml">Indice</a></li>
<li><a href="text/parte1.xhtml#uno">Il porto</a>
  <ol><li><a href="text/parte1.xhtml#uno-a">Sotto il molo</a></li></ol></li>
<li><a href="text/parte1.xhtml#due">La&nbsp;piazza</a></li>
<li><a href="text/parte%203.xhtml">Il ritorno</a></li>
</ol></nav>
<nav epub:type="landmarks"><ol><li><a epub:type="cover" href="cover.xhtml">Copertina</a></li></ol></nav>)") },
        { "OEBPS/cover.xhtml", pageOf(R"(<div><img src="copertina.jpg" alt="Copertina"/></div>)") },
        { "OEBPS/title.xhtml", pageOf(R"(<h1>Storie brevi</h1><p>Anna Neri</p>)") },
        { "OEBPS/text/parte1.xhtml", pageOf(R"(<section id="uno"><h1>Il porto</h1>
<div><div class="a"><p>Le barche&nbsp;dormivano <em>nel</em>
 porto.</p>
<p>Il vento   portava<br/>il sale.</p></div>
Un gatto guardava.</div>
<h2 id="uno-a">Sotto il molo</h2>
<p>L&rsquo;acqua era <span>scura</span><a epub:type="noteref" href="#n1">1</a>, e fredda<sup><a href="#n2">2</a></sup>.</p>
<script>var testo = "non testo";</script>
<p><img src="foto.png" alt="una foto"/></p>
<aside epub:type="footnote" id="n1"><p>Una nota.</p></aside>
</section>
<section id="due"><h1>La piazza</h1>
<p>La piazza era piena di voci &mdash; e di &laquo;colori&raquo;.</p>
<blockquote>Qui si vende il pesce.</blockquote>
<ul><li>pane</li><li>vino</li></ul>
</section>)") },
        { "OEBPS/text/parte2.xhtml", pageOf("<p>Alla sera la piazza si svuotava.</p>") },
        { "OEBPS/text/parte 3.xhtml",
            pageOf("<h1>IL RITORNO</h1>\n<p>Tornarono a casa, &egrave; vero.</p>") },
    };
}

// "Il porto" has a child entry: its own text before the child is a
// chapter, the child another.
const QByteArray kEpub3Book
    = "Storie brevi\n6\n"
      "[1]\nAnna Neri\nLuca Bianchi\nStorie brevi\n----------\n"
      "[2]\nIl porto (3)\nSotto il molo (4)\nLa piazza (5)\nIl ritorno (6)\n----------\n"
      "[3]\nLe barche dormivano nel porto.\nIl vento portava\nil sale.\nUn gatto guardava.\n----------\n"
      "[4]\nL\x92"
      "acqua era scura, e fredda.\n----------\n"
      "[5]\nLa piazza era piena di voci \x97 e di \xAB"
      "colori\xBB.\nQui si vende il pesce.\npane\nvino\n"
      "Alla sera la piazza si svuotava.\n----------\n"
      "[6]\nTornarono a casa, \xE8 vero.\n----------\n";

// The cover page holds text, yet kEpub2Book has none of it. The title page has no creator, so [1]
// holds only the title. The NCX entry "Parte" points at a paragraph's id and splits "Capitolo
// primo" into [3] and [4]. The anchor for "Capitolo secondo" is an empty <a> inside the heading.
Members epub2()
{
    return {
        { "META-INF/container.xml", kContainer },
        // Fonts scrambled against copying are no DRM.
        { "META-INF/encryption.xml", R"(<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container"
 xmlns:enc="http://www.w3.org/2001/04/xmlenc#"><enc:EncryptedData>
<enc:EncryptionMethod Algorithm="http://www.idpf.org/2008/embedding"/>
<enc:CipherData><enc:CipherReference URI="OEBPS/font.otf"/></enc:CipherData></enc:EncryptedData></encryption>)" },
        { "OEBPS/content.opf", R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="2.0">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Due capitoli</dc:title></metadata>
<manifest>
<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>
<item id="cover" href="copertina.xhtml" media-type="application/xhtml+xml"/>
<item id="front" href="frontespizio.xhtml" media-type="application/xhtml+xml"/>
<item id="text" href="capitoli.xhtml" media-type="application/xhtml+xml"/>
</manifest>
<spine toc="ncx"><itemref idref="cover"/><itemref idref="front"/><itemref idref="text"/></spine>
<guide><reference type="cover" href="copertina.xhtml"/><reference type="title-page" href="frontespizio.xhtml"/></guide>
</package>)" },
        { "OEBPS/toc.ncx", R"(<?xml version="1.0" encoding="UTF-8"?>
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"><navMap>
<navPoint id="a"><navLabel><text>Copertina</text></navLabel><content src="copertina.xhtml"/></navPoint>
<navPoint id="b"><navLabel><text>Frontespizio</text></navLabel><content src="frontespizio.xhtml"/></navPoint>
<navPoint id="c"><navLabel><text>Capitolo primo</text></navLabel><content src="capitoli.xhtml#c1"/>
  <navPoint id="c-1"><navLabel><text>Parte</text></navLabel><content src="capitoli.xhtml#c1-1"/></navPoint>
</navPoint>
<navPoint id="d"><navLabel><text>Capitolo secondo</text></navLabel><content src="capitoli.xhtml#c2"/></navPoint>
</navMap></ncx>)" },
        { "OEBPS/copertina.xhtml", pageOf("<p>Una copertina con testo</p>") },
        { "OEBPS/frontespizio.xhtml", pageOf("<h1>Due capitoli</h1>") },
        { "OEBPS/capitoli.xhtml", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.1//EN" "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd">
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>Capitoli</title></head><body>
<h2 id="c1">Capitolo primo</h2>
<p>Prima&nbsp;riga.</p>
<p id="c1-1">Seconda riga.</p>
<h2><a id="c2"></a>Capitolo secondo</h2>
<p>Terza riga.</p>
</body></html>)" },
    };
}

// A chapter's page whose lines are all links reads as a contents page.
Members mostlyLinks()
{
    // The three link paragraphs have 15 words each, 45 in all. refuses_data expects 85 source
    // words with 47 % reaching the chapters: 85 − 45 = 40, and 40/85 is about 47 %. So the linked
    // lines alone go missing.
    Members members = epub3();
    QByteArray links;
    for (int i = 0; i < 3; ++i)
        links += "<p><a href=\"parte1.xhtml\">Alla sera la piazza si svuotava e le voci dei pescatori "
                 "tornavano "
                 "verso il porto.</a></p>\n";
    members["OEBPS/text/parte2.xhtml"] = pageOf(links);
    return members;
}

// Five sections: [1] is front matter, [2] the contents, and each NCX entry a chapter numbered from
// 3. No chapter repeats its heading line.
const QByteArray kEpub2Book = "Due capitoli\n5\n"
                              "[1]\nDue capitoli\n----------\n"
                              "[2]\nCapitolo primo (3)\nParte (4)\nCapitolo secondo (5)\n----------\n"
                              "[3]\nPrima riga.\n----------\n"
                              "[4]\nSeconda riga.\n----------\n"
                              "[5]\nTerza riga.\n----------\n";

// A manual as documentation tools write it: one root entry labelled with
// the title over every lesson, contents three levels deep, a first page
// holding the title and the contents as links, headings numbered.
Members manual()
{
    // In the expected book, the root entry "Guida del maestro" labels no chapter. index.xhtml,
    // which is only the title and links, gives none. "Le lettere" is heading-only and its child
    // gets the chapter, so four chapters remain, [3] to [6]. "2 Seconda lezione" carries no dot
    // after its number, yet its heading is still left out of [6].
    return {
        { "META-INF/container.xml", kContainer },
        { "OEBPS/content.opf", R"(<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Guida del maestro</dc:title>
<dc:creator>Ada Rossi</dc:creator></metadata>
<manifest>
<item id="nav" href="nav.xhtml" properties="nav" media-type="application/xhtml+xml"/>
<item id="index" href="index.xhtml" media-type="application/xhtml+xml"/>
<item id="l1" href="lezione1.xhtml" media-type="application/xhtml+xml"/>
<item id="l2" href="lezione2.xhtml" media-type="application/xhtml+xml"/>
</manifest>
<spine><itemref idref="index"/><itemref idref="l1"/><itemref idref="l2"/></spine>
</package>)" },
        { "OEBPS/nav.xhtml", pageOf(R"(<nav epub:type="toc"><h1>Table of Contents</h1><ol>
<li><a href="index.xhtml">Guida del maestro</a><ol>
  <li><a href="lezione1.xhtml">Prima lezione</a><ol>
    <li><a href="lezione1.xhtml#lettere">Le lettere</a><ol>
      <li><a href="lezione1.xhtml#vocali">Le vocali</a></li></ol></li>
    <li><a href="lezione1.xhtml#parole">Le parole</a></li></ol></li>
  <li><a href="lezione2.xhtml">Seconda lezione</a></li></ol></li>
</ol></nav>)") },
        { "OEBPS/index.xhtml", pageOf(R"(<h1>Guida del maestro</h1>
<div class="toctree-wrapper"><ul>
<li><a href="lezione1.xhtml">1. Prima lezione</a><ul>
  <li><a href="lezione1.xhtml#lettere">1.1. Le lettere</a><ul>
    <li><a href="lezione1.xhtml#vocali">1.1.1. Le vocali</a></li></ul></li>
  <li><a href="lezione1.xhtml#parole">1.2. Le parole</a></li></ul></li>
<li><a href="lezione2.xhtml">2. Seconda lezione</a></li></ul></div>)") },
        { "OEBPS/lezione1.xhtml", pageOf(R"(<section id="prima-lezione">
<h1><span class="section-number">1. </span>Prima lezione</h1><p>Oggi si comincia.</p>
<section id="lettere"><h2><span class="section-number">1.1. </span>Le lettere</h2>
<section id="vocali"><h3><span class="section-number">1.1.1. </span>Le vocali</h3><p>A, e, i, o, u.</p>
</section></section>
<section id="parole"><h2><span class="section-number">1.2. </span>Le parole</h2><p>Casa, cane.</p></section>
</section>)") },
        { "OEBPS/lezione2.xhtml", pageOf(R"(<h1>2 Seconda lezione</h1><p>Si ripassa.</p>)") },
    };
}

// The lessons and their sections each a chapter; a section that is only
// its heading gives none; no chapter opens with its numbered heading.
const QByteArray kManualBook = "Guida del maestro\n6\n"
                               "[1]\nAda Rossi\nGuida del maestro\n----------\n"
                               "[2]\nPrima lezione (3)\nLe vocali (4)\nLe parole (5)\nSeconda lezione (6)\n"
                               "----------\n"
                               "[3]\nOggi si comincia.\n----------\n"
                               "[4]\nA, e, i, o, u.\n----------\n"
                               "[5]\nCasa, cane.\n----------\n"
                               "[6]\nSi ripassa.\n----------\n";

} // namespace

// Every row expects the import to succeed with no messages, and libro.txt must equal the book
// column byte for byte.
void TestImportEpub::writesBook_data()
{
    QTest::addColumn<Members>("members");
    QTest::addColumn<QByteArray>("book");

    QTest::newRow("EPUB 3") << epub3() << kEpub3Book;
    QTest::newRow("EPUB 2") << epub2() << kEpub2Book;
    QTest::newRow("a manual: a title entry over deep contents, numbered headings") << manual() << kManualBook;
    // A link that pairs with a link back makes a note; a heading's link to
    // itself does not.
    Members permalink = epub3();
    // The self-link sits inside the heading "La piazza". The expected book is unchanged, so the
    // anchor yields no note and no line.
    permalink["OEBPS/text/parte1.xhtml"].replace(
        "<section id=\"due\"><h1>", "<section id=\"due\"><h1 id=\"piazza\"><a href=\"#piazza\"></a>");
    QTest::newRow("a heading linking to itself") << permalink << kEpub3Book;
    Members ncxByMediaType = epub2();
    // Without the toc attribute, only the manifest item's NCX media type can lead to toc.ncx; the
    // book must come out the same.
    ncxByMediaType["OEBPS/content.opf"].replace(R"(<spine toc="ncx">)", "<spine>");
    QTest::newRow("EPUB 2, NCX found by its media type") << ncxByMediaType << kEpub2Book;
    Members hrefs = epub2();
    // "../OEBPS/./" resolves from OEBPS/ back to the same member, and the query must be dropped.
    // The percent-escaped href below must decode to the member and anchor of the one it replaces,
    // since kEpub2Book is expected unchanged.
    hrefs["OEBPS/toc.ncx"].replace(R"(src="capitoli.xhtml#c1")", R"(src="../OEBPS/./capitoli.xhtml?v=2#c1")");
    hrefs["OEBPS/toc.ncx"].replace(R"(src="capitoli.xhtml#c2")", R"(src="cap%69toli.xhtml#%63%32")");
    QTest::newRow("EPUB 2, hrefs with a query, escapes and ..") << hrefs << kEpub2Book;
}

void TestImportEpub::writesBook()
{
    QFETCH(Members, members);
    QFETCH(QByteArray, book);
    // Each row gets its own folder, so files from one row never meet another.
    BookPairFolder dir;
    QVERIFY(dir.isValid());
    // The importer reads libro.epub and writes libro.txt next to it, as the later read and the
    // error messages show.
    QVERIFY(writeEpub(dir.filePath("libro.epub"), members));

    const ToolRun run = importSource(dir, "libro.epub");

    // stderr is checked first, joined into the failure message, so a failing row prints the
    // importer's own errors.
    QVERIFY2(run.err.isEmpty(), run.err.join('\n').constData());
    QCOMPARE(run.status, 0);
    QCOMPARE(dir.read("libro.txt"), book);
    // The summary is the last stdout line: the written book is checked after import, and every row
    // must pass with no errors or warnings.
    QCOMPARE(run.out.last(), QByteArray("1 book checked: 0 errors, 0 warnings"));
}

void TestImportEpub::refuses_data()
{
    QTest::addColumn<Members>("members"); // empty: the file is not a ZIP archive
    QTest::addColumn<QByteArrayList>("errors"); // without the closing "nothing written"

    // Unlike the embedding-only entry in epub2, which imports, this entry names an AES algorithm
    // over a chapter page.
    Members drm = epub3();
    drm.insert(
        "META-INF/encryption.xml", R"(<encryption xmlns="urn:oasis:names:tc:opendocument:xmlns:container"
 xmlns:enc="http://www.w3.org/2001/04/xmlenc#"><enc:EncryptedData>
<enc:EncryptionMethod Algorithm="http://www.w3.org/2001/04/xmlenc#aes128-cbc"/>
<enc:CipherData><enc:CipherReference URI="OEBPS/text/parte1.xhtml"/></enc:CipherData></enc:EncryptedData>
</encryption>)");
    QTest::newRow("encrypted")
        << drm
        << QByteArrayList {
               "libro.epub: error: the EPUB is encrypted (DRM); only EPUBs without DRM can be imported"
           };
    // An empty member map tells refuses to write a plain text file as libro.epub instead of an
    // archive.
    QTest::newRow("not a ZIP archive")
        << Members() << QByteArrayList { "libro.epub: error: not an EPUB: the file is not a ZIP archive" };
    Members noContainer = epub3();
    noContainer.remove("META-INF/container.xml");
    QTest::newRow("no container")
        << noContainer
        << QByteArrayList { "libro.epub: error: not an EPUB: the archive has no META-INF/container.xml" };
    Members noNavigation = epub3();
    // With the nav property gone, epub3 has neither a nav document nor an NCX. The error names the
    // package document without a line.
    noNavigation["OEBPS/content.opf"].replace(R"(properties="nav" )", "");
    QTest::newRow("no navigation") << noNavigation
                                   << QByteArrayList {
                                          "libro.epub:OEBPS/content.opf: error: the EPUB has no table of "
                                          "contents (neither a nav document nor an NCX)"
                                      };
    Members deepPage = epub3();
    deepPage["OEBPS/text/parte2.xhtml"] = pageOf(
        "<p>Alla sera.</p>\n" + QByteArray("<div>").repeated(300) + QByteArray("</div>").repeated(300));
    QTest::newRow("a page nested deeper than the parser goes")
        << deepPage
        << QByteArrayList { "libro.epub:OEBPS/text/parte2.xhtml:7: error: holds elements nested deeper than "
                            "256 levels; not read" };
    Members deepPackage = epub3();
    deepPackage["OEBPS/content.opf"].replace("<manifest>",
        QByteArray("<x>").repeated(100'000) + QByteArray("</x>").repeated(100'000) + "<manifest>");
    QTest::newRow("a package document nested 100,000 deep")
        << deepPackage
        << QByteArrayList { "libro.epub:OEBPS/content.opf:6: error: holds elements nested deeper than 256 "
                            "levels; not read" };
    Members entityBomb = epub3();
    // e0 is 10 characters, and each level holds 10 references to the one below. e1 is 100
    // characters and e9 is 10^10, about ten gigabytes, if expanded.
    QByteArray declarations = "<!ENTITY e0 \"aaaaaaaaaa\">";
    for (int i = 1; i < 10; ++i)
        declarations += "<!ENTITY e" + QByteArray::number(i) + " \""
            + QByteArray("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    entityBomb["OEBPS/content.opf"].replace(
        "<package", "<!DOCTYPE package [" + declarations + "]>\n<package");
    entityBomb["OEBPS/content.opf"].replace("Storie brevi", "&e9;");
    QTest::newRow("an entity bomb in the package document")
        << entityBomb
        << QByteArrayList {
               "libro.epub:OEBPS/content.opf:5: error: holds entities that expand without end or "
               "beyond any book (an entity bomb); not read"
           };
    Members longSpine = epub3();
    longSpine["OEBPS/content.opf"].replace("<itemref idref=\"p3\"/>",
        "<itemref idref=\"p3\"/>\n" + QByteArray("<itemref idref=\"p2\"/>").repeated(10'000));
    QTest::newRow("more spine items than any book")
        << longSpine
        << QByteArrayList { "libro.epub:OEBPS/content.opf:16: error: the spine has more than 10000 "
                            "items; not read" };
    Members manyEntries = epub3();
    // Each entry of its own, as repeated ones would pack beyond the archive's ratio.
    QByteArray entries;
    for (int i = 0; i < 50'000; ++i)
        entries += "<li><a href=\"cover.xhtml#v" + QByteArray::number(i) + "\">Voce "
            + QByteArray::number(i * 7919) + "</a></li>\n";
    manyEntries["OEBPS/nav.xhtml"].replace(
        "<li><a href=\"cover.xhtml\">", entries + "<li><a href=\"cover.xhtml\">");
    QTest::newRow("more contents entries than any book")
        << manyEntries
        << QByteArrayList { "libro.epub:OEBPS/nav.xhtml:50007: error: the table of contents has "
                            "more than 50000 entries; not read" };
    Members deepContents = epub3();
    deepContents["OEBPS/nav.xhtml"].replace("<li><a href=\"cover.xhtml\">Copertina</a></li>",
        QByteArray("<li><a href=\"cover.xhtml\">Copertina</a><ol>").repeated(33)
            + QByteArray("</ol></li>").repeated(33));
    QTest::newRow("contents nested deeper than any book")
        << deepContents
        << QByteArrayList { "libro.epub:OEBPS/nav.xhtml:7: error: the table of contents is "
                            "nested deeper than 32 levels; not read" };
    Members deepNcx = epub2();
    deepNcx["OEBPS/toc.ncx"].replace("<navPoint id=\"a\">",
        QByteArray("<navPoint><navLabel><text>Copertina</text></navLabel><content src=\"copertina.xhtml\"/>")
                .repeated(33)
            + QByteArray("</navPoint>").repeated(33) + "<navPoint id=\"a\">");
    QTest::newRow("NCX nested deeper than any book")
        << deepNcx
        << QByteArrayList { "libro.epub:OEBPS/toc.ncx:3: error: the table of contents is "
                            "nested deeper than 32 levels; not read" };
    Members noText = epub3();
    // Once every part holds only an image, the title page's text is the only text left, and it
    // does not count as a chapter.
    for (const char *member :
        { "OEBPS/text/parte1.xhtml", "OEBPS/text/parte2.xhtml", "OEBPS/text/parte 3.xhtml" })
        noText[member] = pageOf(R"(<p><img src="foto.png" alt="una foto"/></p>)");
    QTest::newRow("no text but the title page")
        << noText
        << QByteArrayList { "libro.epub: error: no chapter: the EPUB holds no text outside its cover, title, "
                            "contents and notes" };
    // The same source is written when --force is given, in forceWritesMissingWords.
    QTest::newRow("most words on a page taken for a contents page")
        << mostlyLinks()
        << QByteArrayList {
               "libro.epub: error: only 47 % of the source's 85 words reach the chapters; check with "
               "--list, choose --level, or write it anyway with --force"
           };
}

// Every row must fail with exit status 1 and leave the folder holding libro.epub alone.
void TestImportEpub::refuses()
{
    QFETCH(Members, members);
    QFETCH(QByteArrayList, errors);
    BookPairFolder dir;
    QVERIFY(dir.isValid());
    if (members.isEmpty())
        QVERIFY(dir.write("libro.epub", "# Titolo\n## Uno\ntesto\n"));
    else
        QVERIFY(writeEpub(dir.filePath("libro.epub"), members));

    const ToolRun run = importSource(dir, "libro.epub");

    QCOMPARE(run.status, 1);
    // The importer adds the closing line after each row's own errors. withoutFolder drops the
    // folder from the paths, so the rows can name plain "libro.epub:" paths.
    QCOMPARE(withoutFolder(run.err, dir),
        errors + QByteArrayList { "libro.txt: error: the source has errors; nothing written" });
    // No libro.txt, not even a partial one, may be left after a refusal.
    QCOMPARE(dir.entries(), QSet<QString> { "libro.epub" });
}

void TestImportEpub::titleAndAuthor_data()
{
    QTest::addColumn<bool>("withTitle"); // the package document keeps its dc:title
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("front"); // the book's first lines up to [2]
    QTest::addColumn<QByteArrayList>("warnings");

    // Without the title, the title page is not known for one: a chapter.
    QTest::newRow("no dc:title: the first page title")
        << false << QStringList()
        << QByteArray("Pagina\n7\n[1]\nAnna Neri\nLuca Bianchi\nPagina\n----------\n")
        << QByteArrayList { "libro.epub:OEBPS/content.opf: warning: no dc:title; the title is 'Pagina' "
                            "(--title gives another)" };
    // With --title there is no warning. The count is still 7, because the title page, unknown for
    // one, stays a chapter.
    QTest::newRow("no dc:title, --title")
        << false << QStringList { "--title", "Storie" }
        << QByteArray("Storie\n7\n[1]\nAnna Neri\nLuca Bianchi\nStorie\n----------\n") << QByteArrayList();
    // The options replace the title and both creators. --author loses its outer spaces and its
    // double space, and [1] lists one author.
    QTest::newRow("--title and --author over the package's")
        << true << QStringList { "--title=Altre storie", "--author", "  Maria  Blu " }
        << QByteArray("Altre storie\n6\n[1]\nMaria Blu\nAltre storie\n----------\n") << QByteArrayList();
}

void TestImportEpub::titleAndAuthor()
{
    QFETCH(bool, withTitle);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, front);
    QFETCH(QByteArrayList, warnings);
    BookPairFolder dir;
    QVERIFY(dir.isValid());
    Members members = epub3();
    // Removing the element leaves empty metadata lines; only the dc:title must be gone.
    if (!withTitle)
        members["OEBPS/content.opf"].replace("<dc:title>Storie brevi</dc:title>", "");
    QVERIFY(writeEpub(dir.filePath("libro.epub"), members));

    const ToolRun run = importSource(dir, "libro.epub", options);

    // Warnings go to stderr and still leave status 0. Rows with no warning expect stderr to be
    // empty.
    QCOMPARE(withoutFolder(run.err, dir), warnings);
    QCOMPARE(run.status, 0);
    // Only the front is compared, the first lines up to [2]; the chapters are those writesBook
    // already checks.
    QCOMPARE(dir.read("libro.txt").left(front.size()), front);
}

void TestImportEpub::forceWritesMissingWords()
{
    BookPairFolder dir;
    QVERIFY(dir.isValid());
    // The same source that refuses rejects at 47 % of its words.
    QVERIFY(writeEpub(dir.filePath("libro.epub"), mostlyLinks()));

    // --force must turn that refusal into a written book, with nothing on stderr.
    const ToolRun run = importSource(dir, "libro.epub", { "--force" });

    QCOMPARE(run.err, QByteArrayList());
    QCOMPARE(run.status, 0);
    // Chapters [3] to [6] stay and parte2's links are dropped, so the lines are 4 + 1 + 4 + 1 =
    // 10. The pages left out are cover, title page, nav and parte2. The importer writes libro.tx2
    // alongside libro.txt.
    QCOMPARE(withoutFolder(run.out, dir).value(0),
        QByteArray(
            "libro.txt, libro.tx2: book written: 4 chapters, 10 lines; left out: 4 pages (cover, title page, "
            "contents), 2 notes"));
}

// The importer runs without any window, so a QCoreApplication is enough to drive the tests.
QTEST_GUILESS_MAIN(TestImportEpub)
#include "test_import_epub.moc"
