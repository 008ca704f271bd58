// SPDX-License-Identifier: GPL-3.0-or-later
#include "import_fixture.h"

#include <QTest>

using namespace tool_fixture;
using namespace import_fixture;

// EPUBs as pandoc, calibre and LibreOffice write them (made by
// scripts/make-import-fixtures.sh from the text fixtures beside them): the
// chapters every producer's contents, headings and notes give, what is left
// out and said so, and the written pair passing the check.
class TestImportProducers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chapters_data();
    void chapters();
    void listWritesNothing();
};

using import_fixture::fixturePath;
using import_fixture::sectionLines;

namespace {

// Each chapter as "NAME: FIRST LINE | LAST LINE (LINES)".
QStringList chaptersOf(const QString &bookPath)
{
    QStringList chapters;
    book::loadContents(bookPath.toStdString(), [&](const std::string &entry) {
        QString name = windows1252::decode(entry);
        name.truncate(name.lastIndexOf(QLatin1String(" (")));
        const QStringList lines = sectionLines(bookPath, book::contentsEntrySection(entry));
        chapters.append(
            QStringLiteral("%1: %2 | %3 (%4)")
                .arg(name, lines.value(0), lines.value(lines.size() - 1), QString::number(lines.size())));
    });
    return chapters;
}

const QString kNote
    = QStringLiteral("libro.epub: warning: '\u0131' (U+0131) written as 'i' once, first at %1 "
                     "\"\u2026il vecchio Ilk\u0131.\"");

const QStringList kFaro = {
    "Parte prima: Una breve introduzione alla prima parte. | Una breve introduzione alla prima parte. (1)",
    "Il mare: Il mare era calmo quella mattina. Le onde arrivavano piano. | Il mare era calmo quella "
    "mattina. Le "
    "onde arrivavano piano. (1)",
    "La torre: La torre era alta e bianca. Il guardiano saliva ogni sera. | La torre era alta e bianca. Il "
    "guardiano saliva ogni sera. (1)",
    "Il ritorno: La barca torn\u00F2 al porto. Tutti aspettavano sul molo, anche il vecchio Ilki. | La barca "
    "torn\u00F2 al porto. Tutti aspettavano sul molo, anche il vecchio Ilki. (1)",
};

} // namespace

void TestImportProducers::chapters_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("chapters");
    QTest::addColumn<QString>("summary"); // after "libro.txt, libro.tx2: book written: "
    QTest::addColumn<QStringList>("warnings");

    const QStringList replace { "--replace" };
    // Parts holding chapters; each part's introduction a chapter of its own;
    // the notes, their markers and back-links gone.
    const QString faroSummary = "4 chapters, 4 lines; left out: 1 page (title page), 2 notes";
    QTest::newRow("pandoc EPUB 2: div.footnotes, NCX")
        << "faro-pandoc-epub2.epub" << replace << kFaro << faroSummary
        << QStringList { kNote.arg("EPUB/text/ch002.xhtml:25") };
    QTest::newRow("pandoc EPUB 3: nested nav, notes by type")
        << "faro-pandoc-epub3.epub" << replace << kFaro << faroSummary
        << QStringList { kNote.arg("EPUB/text/ch002.xhtml:23") };
    // calibre: the title and author as text before the first entry, notes
    // on pages of their own under renamed classes, "←" back-links.
    const QString calibreSummary = "4 chapters, 4 lines; left out: 3 pages (title page, notes), 2 notes";
    QTest::newRow("calibre EPUB 2: notes pages, renamed classes")
        << "faro-calibre-epub2.epub" << replace << kFaro << calibreSummary
        << QStringList { kNote.arg("index_split_000.html:20") };
    QTest::newRow("calibre EPUB 3") << "faro-calibre-epub3.epub" << replace << kFaro << calibreSummary
                                    << QStringList { kNote.arg("index_split_000.html:20") };
    // LibreOffice: a contents of the parts only, "Section 1" for the title
    // page, headings as styled paragraphs, each page one source line.
    QTest::newRow("LibreOffice EPUB 2: headings as styled paragraphs")
        << "faro-libreoffice-epub2.epub" << replace << kFaro << faroSummary
        << QStringList { kNote.arg("OEBPS/sections/section0003.xhtml:2") };
    QTest::newRow("LibreOffice EPUB 3") << "faro-libreoffice-epub3.epub" << replace << kFaro << faroSummary
                                        << QStringList { kNote.arg("OEBPS/sections/section0003.xhtml:2") };
    // Split at page breaks, the page after the title holds every heading
    // and its entry is named by the parts' headings glued together.
    QTest::newRow("LibreOffice at page breaks: an entry of glued headings")
        << "faro-libreoffice-pagebreak-epub3.epub" << replace << kFaro << faroSummary
        << QStringList { kNote.arg("OEBPS/sections/section0002.xhtml:2") };
    // No heading style: one "Section 1" entry; the parts, centred, and the
    // chapters are headings by their styles, and nest as a document's.
    QTest::newRow("LibreOffice, headings formatted by hand: chapters from their styles")
        << "faro-libreoffice-styled-epub3.epub" << replace << kFaro << "4 chapters, 4 lines"
        << QStringList { kNote.arg("OEBPS/sections/section0001.xhtml:2") };

    // --level 1: the parts are the chapters, their chapters' text inside.
    QTest::newRow("--level 1")
        << "faro-pandoc-epub3.epub" << QStringList { "--replace", "--level", "1" }
        << QStringList {
               "Parte prima: Una breve introduzione alla prima parte. | La torre era alta e bianca. Il guardiano "
               "saliva ogni sera. (5)",
               "Parte seconda: Il ritorno | La barca torn\u00F2 al porto. Tutti aspettavano sul molo, anche il "
               "vecchio Ilki. (2)",
           }
        << "2 chapters, 7 lines; left out: 1 page (title page), 2 notes"
        << QStringList { kNote.arg("EPUB/text/ch002.xhtml:23") };
    QTest::newRow("--notes keep: a last chapter of notes")
        << "faro-calibre-epub2.epub" << QStringList { "--replace", "--notes", "keep" }
        << kFaro + QStringList { "Note: Una nota sul mare. | Una nota sulla torre. (2)" }
        << "5 chapters, 6 lines; left out: 1 page (title page)"
        << QStringList { kNote.arg("index_split_000.html:20") };

    // A cover, a contents page the EPUB does not mark, and a top entry
    // labelled with the book's title holding the chapters.
    QTest::newRow("pandoc: cover, unmarked contents page, title entry")
        << "lanterna-pandoc-epub3.epub" << QStringList()
        << QStringList {
               "La lanterna: Questa storia si racconta ancora al porto. | Questa storia si racconta ancora al "
               "porto. (1)",
               "Il molo: La lanterna pendeva dal palo del molo. Ogni notte un bambino la accendeva. | La lanterna "
               "pendeva dal palo del molo. Ogni notte un bambino la accendeva. (1)",
               "La tempesta: Una notte il vento la spense. Le barche cercavano la riva nel buio. | Una notte il "
               "vento la spense. Le barche cercavano la riva nel buio. (1)",
               "Il mattino: All\u2019alba tornarono tutte. Il bambino riaccese la lanterna lo stesso. | "
               "All\u2019alba tornarono tutte. Il bambino riaccese la lanterna lo stesso. (1)",
           }
        << "4 chapters, 4 lines; left out: 3 pages (cover, title page, contents)" << QStringList();
    // calibre's one "Start" entry leads to the cover: one chapter a page.
    QTest::newRow("calibre: no headings, one entry to the cover")
        << "nebbia-calibre-epub2.epub" << replace
        << QStringList { "La nebbia: La nebbia copriva il paese. | Il pane era caldo != freddo. (4)" }
        << "1 chapter, 4 lines; left out: 1 page (cover)"
        << QStringList {
               "libro.epub: warning: '\u2260' (U+2260) written as '!=' once, first at index.html:18 "
               "\"\u2026era caldo \u2260 freddo.\""
           };
    QTest::newRow("calibre EPUB 3: a cover page marked nowhere")
        << "nebbia-calibre-epub3.epub" << replace
        << QStringList { "La nebbia: La nebbia copriva il paese. | Il pane era caldo != freddo. (4)" }
        << "1 chapter, 4 lines; left out: 1 page (cover)"
        << QStringList {
               "libro.epub: warning: '\u2260' (U+2260) written as '!=' once, first at index.html:18 "
               "\"\u2026era caldo \u2260 freddo.\""
           };
    // No heading, twenty notes linked as "[N]" and linking back: calibre's
    // contents lists the note links.
    QTest::newRow("calibre: a contents of note links")
        << "tappe-calibre-epub3.epub" << QStringList()
        << QStringList { "Le tappe: Alla tappa numero 1 il treno si ferm\u00F2 a lungo. | Alla tappa numero "
                         "20 il "
                         "treno si ferm\u00F2 a lungo. (20)" }
        << "1 chapter, 20 lines; left out: 20 notes" << QStringList();
}

void TestImportProducers::chapters()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(QStringList, chapters);
    QFETCH(QString, summary);
    QFETCH(QStringList, warnings);
    BookPairFolder dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(fixturePath(source), dir.filePath("libro.epub")));

    const ToolRun run = importSource(dir, "libro.epub", options);

    QStringList err;
    for (const QByteArray &line : withoutFolder(run.err, dir))
        err.append(QString::fromUtf8(line));
    QCOMPARE(err, warnings);
    QCOMPARE(run.status, 0);
    QCOMPARE(withoutFolder(run.out, dir).value(0), "libro.txt, libro.tx2: book written: " + summary.toUtf8());
    QCOMPARE(run.out.value(1), QByteArray("1 book checked: 0 errors, 0 warnings"));
    QCOMPARE(chaptersOf(dir.filePath("libro.txt")), chapters);
}

void TestImportProducers::listWritesNothing()
{
    BookPairFolder dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(fixturePath("faro-libreoffice-epub3.epub"), dir.filePath("libro.epub")));

    const ToolRun run = runCommand({ "import", "--list", "--level=1", dir.filePath("libro.epub") });

    QCOMPARE(run.status, 1); // the letter without a Windows-1252 form, not replaced
    QCOMPARE(withoutFolder(run.err, dir),
        QByteArrayList { "libro.epub: error: '\xC4\xB1' (U+0131) has no Windows-1252 form, once, first at "
                         "OEBPS/sections/section0003.xhtml:2 \"\xE2\x80\xA6il vecchio Ilk\xC4\xB1.\"" });
    QCOMPARE(run.out,
        (QByteArrayList { "1. Parte prima: 5 lines, 31 words: \"Una breve introduzione alla prima parte.\"",
            "2. Parte seconda: 2 lines, 15 words: \"Il ritorno\"",
            "2 chapters, 7 lines; left out: 1 page (title page), 2 notes" }));
    QCOMPARE(dir.entries(), QSet<QString> { "libro.epub" });
}

QTEST_GUILESS_MAIN(TestImportProducers)
#include "test_import_producers.moc"
