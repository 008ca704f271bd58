// SPDX-License-Identifier: GPL-3.0-or-later
#include "document_source.h"

#include <QTest>

using book_tools::DocumentReadOptions;
using book_tools::DocumentText;
using book_tools::ReadingLine;
using book_tools::SourceBook;
using book_tools::SourceReading;

// The chapter rule every document reader shares: headings nest, leaves are
// chapters, a container keeps its own text, one heading above everything
// is the title.
class TestDocumentSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chapters_data();
    void chapters();
    void notes_data();
    void notes();
    void findings_data();
    void findings();
};

namespace {

book_tools::SourceText textOf(const QString &text)
{
    return { text.toStdU32String(), "lezione.md", 1, {}, 0 };
}

// Turns the reader's UTF-32 text back into a QString, so whole books can be compared as
// QStringList rows with readable failure output.
QString shown(const std::u32string &text)
{
    return QString::fromStdU32String(text);
}

// "KIND TEXT": KIND h1..h6 a heading, t text, e an empty line.
DocumentText documentOf(const QString &title, const QStringList &rows)
{
    DocumentText document;
    document.title = textOf(title);
    for (const QString &row : rows) {
        // The first word of a row is its kind, and section(' ', 1) keeps everything after the
        // first blank, inner blanks included. For example, "h2 Il mare" gives kind "h2", text "Il
        // mare" and heading level 2 from mid(1). An "e" row gets empty text whatever follows it.
        const QString kind = row.section(' ', 0, 0);
        ReadingLine line { textOf(kind == "e" ? QString() : row.section(' ', 1)), 0, 0, false, {} };
        // Only "h" rows set headingLevel; "t" and "e" rows keep the value the initializer gave
        // them.
        if (kind.startsWith('h'))
            line.headingLevel = kind.mid(1).toInt();
        document.lines.push_back(line);
    }
    return document;
}

// "TITLE", then "front: LINE", then "NAME: LINE|LINE" per chapter.
QStringList bookRows(const SourceBook &book)
{
    // The title comes first, then one "front: " row per front line, then one row per chapter with
    // its lines joined by '|'. An empty line therefore shows as an empty slot: "Uno: a.||b." is
    // a., an empty line, then b.
    QStringList rows { shown(book.title.text) };
    for (const auto &line : book.frontLines)
        rows << "front: " + shown(line.text);
    for (const auto &chapter : book.chapters) {
        QStringList lines;
        for (const auto &line : chapter.lines)
            lines << shown(line.text);
        rows << shown(chapter.name.text) + ": " + lines.join('|');
    }
    return rows;
}

// Keeps the messages in the reader's order, so a comparison checks both the wording and the order
// of the findings.
QStringList messages(const SourceReading &reading)
{
    QStringList shownFindings;
    for (const auto &finding : reading.findings)
        shownFindings << QString::fromStdString(finding.message);
    return shownFindings;
}

} // namespace

void TestDocumentSource::chapters_data()
{
    QTest::addColumn<QString>("title"); // from the metadata
    QTest::addColumn<QStringList>("lines");
    // Passed as DocumentReadOptions::level. Most rows use 0; the rows using 1 expect deeper
    // headings to become lines inside their level-1 chapter.
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("book");

    // Shared by the next two rows. "Parte seconda" has no text of its own, so at level 0 it makes
    // no chapter. At level 1 it still gathers "Il ritorno" and "Fine." as its lines.
    const QStringList parts { "h1 Parte prima", "t Introduzione.", "h2 Il mare", "t Calmo.", "h2 La torre",
        "t Alta.", "h1 Parte seconda", "h2 Il ritorno", "t Fine." };
    QTest::newRow("parts: a container's own text is a chapter, an empty one none")
        << "Il faro" << parts << 0
        << QStringList { "Il faro", "Parte prima: Introduzione.", "Il mare: Calmo.", "La torre: Alta.",
               "Il ritorno: Fine." };
    QTest::newRow("--level 1: a part holds its chapters' headings as lines")
        << "Il faro" << parts << 1
        << QStringList { "Il faro", "Parte prima: Introduzione.|Il mare|Calmo.|La torre|Alta.",
               "Parte seconda: Il ritorno|Fine." };
    // The metadata gives no title, so the only h1 becomes the title. The empty rows between its
    // own text are left out of the front lines, but the empty row inside "Uno" stays as the empty
    // slot in "Uno: a.||b.".
    QTest::newRow("one heading above everything: the title, its own text the front lines")
        << ""
        << QStringList { "h1 Il faro", "t Marta Riva", "e", "t 1998", "h2 Uno", "t a.", "e", "t b.", "h2 Due",
               "t c." }
        << 0 << QStringList { "Il faro", "front: Marta Riva", "front: 1998", "Uno: a.||b.", "Due: c." };
    // The metadata title differs from the heading only in case, yet still counts as a repeat. The
    // expected title keeps the metadata's spelling, and the h1 makes no chapter of its own.
    QTest::newRow("the top heading repeats the metadata's title")
        << "il faro" << QStringList { "h1 Il faro", "h2 Uno", "t a." } << 0
        << QStringList { "il faro", "Uno: a." };
    QTest::newRow("a top heading other than the metadata's title is a container")
        << "Il faro" << QStringList { "h1 Racconti", "t Premessa.", "h2 Uno", "t a." } << 0
        << QStringList { "Il faro", "Racconti: Premessa.", "Uno: a." };
    QTest::newRow("the only heading, without sub-headings: the title and one chapter")
        << "" << QStringList { "h1 Il faro", "t a.", "t b." } << 0
        << QStringList { "Il faro", "Il faro: a.|b." };
    QTest::newRow("text before the first heading: a chapter named by the title")
        << "Il faro" << QStringList { "t Prologo.", "h1 Uno", "t a.", "h1 Due", "t b." } << 0
        << QStringList { "Il faro", "Il faro: Prologo.", "Uno: a.", "Due: b." };
    // The leading and trailing empty rows disappear, while the one between a. and b. stays as an
    // empty line.
    QTest::newRow("no heading at all: one chapter named by the title")
        << "Il faro" << QStringList { "e", "t a.", "e", "t b.", "e" } << 0
        << QStringList { "Il faro", "Il faro: a.||b." };
    // At level 1 the h3 and the h2 below "Parte" both become plain lines of that one chapter; the
    // skipped h2 level does not add an extra layer.
    QTest::newRow("a skipped level nests once")
        << "Il faro" << QStringList { "h1 Parte", "h3 Uno", "t a.", "h2 Due", "t b." } << 1
        << QStringList { "Il faro", "Parte: Uno|a.|Due|b." };
    QTest::newRow("headings without text make no chapter")
        << "Il faro" << QStringList { "h2 Uno", "t a.", "h2 Vuoto", "e", "h2 Due", "t b." } << 0
        << QStringList { "Il faro", "Uno: a.", "Due: b." };
    // There is no metadata title and no h1, so the first heading's text is used as the title and
    // "Uno" still makes a chapter.
    QTest::newRow("the first heading names a book without title")
        << "" << QStringList { "h2 Uno", "t a.", "h2 Due", "t b." } << 0
        << QStringList { "Uno", "Uno: a.", "Due: b." };
}

void TestDocumentSource::chapters()
{
    QFETCH(QString, title);
    QFETCH(QStringList, lines);
    QFETCH(int, level);
    QFETCH(QStringList, book);

    DocumentReadOptions options;
    options.level = level;
    const SourceReading reading = book_tools::sourceFromDocument(documentOf(title, lines), options);
    // Only the book is compared here; findings are checked separately in findings().
    QCOMPARE(bookRows(reading.book), book);
}

void TestDocumentSource::notes_data()
{
    QTest::addColumn<bool>("keepNotes");
    QTest::addColumn<QStringList>("book");
    // Declared long because it is compared with leftOut.notes, and QCOMPARE needs both sides to
    // have the same type.
    QTest::addColumn<long>("notesLeftOut");

    // Both notes are dropped and counted, giving 2. When kept, they form a last chapter named
    // "Note" with one line per note, and none are counted as left out.
    QTest::newRow("notes left out and counted") << false << QStringList { "Il faro", "Uno: a." } << 2L;
    QTest::newRow("--notes keep: a last chapter")
        << true << QStringList { "Il faro", "Uno: a.", "Note: Prima.|Seconda." } << 0L;
}

void TestDocumentSource::notes()
{
    QFETCH(bool, keepNotes);
    QFETCH(QStringList, book);
    QFETCH(long, notesLeftOut);

    DocumentText document = documentOf("Il faro", { "h1 Uno", "t a." });
    // Set after documentOf because that helper only builds the title and the lines.
    document.notes = { textOf("Prima."), textOf("Seconda.") };
    DocumentReadOptions options;
    options.keepNotes = keepNotes;
    const SourceReading reading = book_tools::sourceFromDocument(document, options);
    QCOMPARE(bookRows(reading.book), book);
    QCOMPARE(reading.book.leftOut.notes, notesLeftOut);
}

void TestDocumentSource::findings_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("titleGiven");
    QTest::addColumn<QStringList>("findings");

    // The message names the heading that was chosen as the title.
    QTest::newRow("no title, headings")
        << QStringList { "h2 Uno", "t a.", "h2 Due", "t b." } << false
        << QStringList { "the document has no title; the title is 'Uno' (--title gives another)" };
    QTest::newRow("no title, no heading")
        << QStringList { "t a." } << false
        << QStringList { "no title: the document has neither a title nor a heading; give one with --title" };
    QTest::newRow("no title, but --title") << QStringList { "t a." } << true << QStringList {};
    // The only text row is empty, so no chapter can be made. Setting titleGiven keeps the
    // missing-title finding out, leaving only this message.
    QTest::newRow("no text") << QStringList { "h1 Uno", "e" } << true
                             << QStringList { "no chapter: the document holds no text" };
}

void TestDocumentSource::findings()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, titleGiven);
    QFETCH(QStringList, findings);

    DocumentReadOptions options;
    options.titleGiven = titleGiven;
    // Every row reads with an empty metadata title, so titleGiven alone decides whether a title
    // finding appears. The whole list is compared, so any extra finding fails the row.
    QCOMPARE(messages(book_tools::sourceFromDocument(documentOf("", lines), options)), findings);
}

QTEST_GUILESS_MAIN(TestDocumentSource)
#include "test_document_source.moc"
