// SPDX-License-Identifier: GPL-3.0-or-later
#include "chapter_ranges.h"

#include <QTest>

using book_tools::ChapterRange;
using book_tools::ContentsEntry;
using book_tools::ReadingLine;

// Which lines make which chapter, from a contents at any level, from
// headings or from pages, without a line lost.
class TestChapterRanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ranges_data();
    void ranges();
};

namespace {

// Wraps a test string as source text under one fixed file name, so that names compare by text
// alone.
book_tools::SourceText textOf(const QString &text)
{
    return { text.toStdU32String(), "libro.epub", 1, {}, 0 };
}

// "PAGE KIND TEXT": KIND h1..h6 a heading, t text, o left out, s and p a
// paragraph of style "S" or "P".
std::vector<ReadingLine> linesOf(const QStringList &rows)
{
    std::vector<ReadingLine> lines;
    for (const QString &row : rows) {
        // The first two parts are the page and the kind; the rest is joined again with spaces, so
        // the text may hold spaces.
        const QStringList parts = row.split(' ');
        const QString kind = parts[1];
        // Each line starts as text of level 0 on the row's page, left out only for kind o, with no
        // style.
        ReadingLine line { textOf(parts.mid(2).join(' ')), 0, parts[0].toULong(), kind == "o", {} };
        // The digit after h is the level: h2 gives 2.
        if (kind.startsWith('h'))
            line.headingLevel = kind.mid(1).toInt();
        // s and p become the styles S and P, the only two that the table uses.
        if (kind == "s" || kind == "p")
            line.style = kind.toUpper().toStdString();
        lines.push_back(line);
    }
    return lines;
}

// "DEPTH POSITION LABEL", DEPTH "n" for a link to a note.
std::vector<ContentsEntry> entriesOf(const QStringList &rows)
{
    std::vector<ContentsEntry> entries;
    for (const QString &row : rows) {
        const QStringList parts = row.split(' ');
        const bool note = parts[0] == "n";
        // A note entry gets depth 1 whatever its first part; its position is still taken from the
        // second part.
        entries.push_back(
            { textOf(parts.mid(2).join(' ')), note ? 1 : parts[0].toInt(), parts[1].toULong(), note });
    }
    return entries;
}

} // namespace

void TestChapterRanges::ranges_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("level");
    // START-END are indexes into lines with the end excluded: "Parte 0-2" is the heading and
    // "intro.", and the next chapter starts at 2.
    QTest::addColumn<QStringList>("chapters"); // "NAME START-END"

    const QStringList parts { "0 h1 Parte", "0 t intro.", "0 h2 Uno", "0 t a.", "0 h2 Due", "0 t b." };
    // Contents positions are line indexes: Uno at 2 and Due at 4 cut the lines there.
    const QStringList partEntries { "1 0 Parte", "2 2 Uno", "2 4 Due" };
    QTest::newRow("a part's introduction, then its chapters")
        << parts << partEntries << 0 << QStringList { "Parte 0-2", "Uno 2-4", "Due 4-6" };
    // At level 1 only depth-1 entries cut, so Parte spans all six lines.
    QTest::newRow("--level 1: the part with its chapters")
        << parts << partEntries << 1 << QStringList { "Parte 0-6" };
    // Libro and Uno share position 0, and the chapter's name Uno is kept.
    QTest::newRow("a part and its first chapter at one place: the chapter")
        << QStringList { "0 h2 Uno", "0 t a.", "0 h2 Due", "0 t b." }
        << QStringList { "1 0 Libro", "2 0 Uno", "2 2 Due" } << 0 << QStringList { "Uno 0-2", "Due 2-4" };
    QTest::newRow("text before the first entry, named by its heading")
        << QStringList { "0 h1 Premessa", "0 t a.", "1 h1 Uno", "1 t b." } << QStringList { "1 2 Uno" } << 0
        << QStringList { "Premessa 0-2", "Uno 2-4" };
    // With no heading ahead of the first entry, the lines before it take the title passed to
    // chapterRanges.
    QTest::newRow("text before the first entry, without heading: the title") << QStringList { "0 t a.",
        "1 t b." } << QStringList { "1 1 Uno" } << 0 << QStringList { "Libro 0-1", "Uno 1-2" };
    QTest::newRow("a flat contents: split at the next heading level") << QStringList { "0 h1 Parte", "0 t a.",
        "0 h2 Uno", "0 t b." } << QStringList { "1 0 Parte" } << 0 << QStringList { "Parte 0-2", "Uno 2-4" };
    QTest::newRow("a flat contents: split at paragraphs styled as the name's")
        << QStringList { "0 s Parte", "0 t a.", "0 s Uno", "0 t b." } << QStringList { "1 0 Parte" } << 0
        << QStringList { "Parte 0-2", "Uno 2-4" };
    // The sentence shares style S with the names, so S cuts nothing and the one entry spans all
    // four lines.
    QTest::newRow("a style that sentences have is no heading's")
        << QStringList { "0 s Parte", "0 s una frase.", "0 s Uno", "0 t b." } << QStringList { "1 0 Parte" }
        << 0 << QStringList { "Parte 0-4" };
    QTest::newRow("a flat contents: a part's style, then its chapters' style")
        << QStringList { "0 p Parte", "0 t intro.", "0 s Uno", "0 t a.", "0 s Due", "0 t b." }
        << QStringList { "1 0 Parte" } << 0 << QStringList { "Parte 0-2", "Uno 2-4", "Due 4-6" };
    QTest::newRow("an entry named by the headings of its page glued together")
        << QStringList { "0 t Libro", "0 s Uno", "0 t a.", "0 s Due", "0 t b." }
        << QStringList { "1 0 UnoDue" } << 0 << QStringList { "Uno 0-3", "Due 3-5" };
    QTest::newRow("a glued name that its lines do not make: one chapter")
        << QStringList { "0 s Uno", "0 t a.", "0 s Due", "0 t b." } << QStringList { "1 0 UnoTre" } << 0
        << QStringList { "UnoTre 0-4" };
    QTest::newRow("no contents: chapters from paragraphs of a heading's style")
        << QStringList { "0 s Uno", "0 t a.", "0 s Due", "1 t b.", "1 s Tre", "1 t c." } << QStringList() << 0
        << QStringList { "Uno 0-2", "Due 2-4", "Tre 4-6" };
    // Chapters come from pages, named with the title and a count from 1: page 0 gives "Libro 1".
    QTest::newRow("no contents: a style of every line is no heading's") << QStringList { "0 s uno", "0 s due",
        "1 s tre" } << QStringList() << 0 << QStringList { "Libro 1 0-2", "Libro 2 2-3" };
    // Note entries are not used as the contents, so the headings cut, and the left-out note line
    // stays inside B.
    QTest::newRow("entries that link notes: chapters from headings")
        << QStringList { "0 h2 A", "0 t a.", "0 h2 B", "0 t b.", "1 o 1. nota" } << QStringList { "n 4 1" }
        << 0 << QStringList { "A 0-2", "B 2-5" };
    QTest::newRow("entries that link notes: headings nest as a document's") << QStringList {
        "0 h1 Parte", "0 t intro.", "0 h2 Uno", "0 t a.", "1 h1 Seconda", "1 h2 Due", "1 t b.", "2 o 1. nota"
    } << QStringList { "n 7 1" } << 0 << QStringList { "Parte 0-2", "Uno 2-4", "Seconda 4-5", "Due 5-8" };
    QTest::newRow("entries that link notes, --level 1: the parts") << QStringList {
        "0 h1 Parte", "0 t intro.", "0 h2 Uno", "0 t a.", "1 h1 Seconda", "1 h2 Due", "1 t b."
    } << QStringList { "n 6 1" } << 1 << QStringList { "Parte 0-4", "Seconda 4-7" };
    QTest::newRow("the one entry leads to a cover: the pages") << QStringList { "0 o copertina", "1 t a.",
        "1 t b." } << QStringList { "1 0 Start" } << 0 << QStringList { "Libro 1-3" };
    // Page 2 holds only a left-out line, so it makes no chapter.
    QTest::newRow("no entry, no heading: a chapter a page") << QStringList { "0 t a.", "1 t b.",
        "2 o c" } << QStringList() << 0 << QStringList { "Libro 1 0-1", "Libro 2 1-2" };
}

void TestChapterRanges::ranges()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, entries);
    QFETCH(int, level);
    QFETCH(QStringList, chapters);

    // Entries, lines, the level cut-off (0 in most rows) and the book's title, in that order.
    const std::vector<ChapterRange> ranges
        = book_tools::chapterRanges(entriesOf(entries), linesOf(lines), level, textOf("Libro"));

    QStringList found;
    for (const ChapterRange &range : ranges)
        found.append(QStringLiteral("%1 %2-%3")
                         .arg(QString::fromStdU32String(range.name.text))
                         .arg(range.start)
                         .arg(range.end));
    QCOMPARE(found, chapters);
}

QTEST_GUILESS_MAIN(TestChapterRanges)
#include "test_chapter_ranges.moc"
