// SPDX-License-Identifier: GPL-3.0-or-later
#include "import_fixture.h"

#include <QTest>

using namespace tool_fixture;
using namespace import_fixture;

// Characters a book cannot hold and parentheses in chapter names: one
// finding per character however often it occurs, --replace writing close
// Windows-1252 text, invisible characters dropped always.
class TestImportRepairs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupsCharacterErrors();
    void replaces_data();
    void replaces();
};

void TestImportRepairs::groupsCharacterErrors()
{
    BookPairFolder dir;
    QVERIFY(dir.isValid());
    QVERIFY(dir.write("testo.md",
        "# Titolo\n## Uno\nda \xC5\x81\xC3\xB3\x64\xC5\xBA a \xC5\x81\xC3\xB3\x64\xC5\xBA in treno, poi a "
        "piedi\n"
        "ciao \xF0\x9F\x98\x80\n"));

    const ToolRun run = importSource(dir, "testo.md");

    // Any character without a Windows-1252 form, and no --replace, makes the import fail with
    // status 1.
    QCOMPARE(run.status, 1);
    // The context in quotes ends with an ellipsis where the line goes on, and the last error names
    // libro.txt and points to --replace.
    QCOMPARE(withoutFolder(run.err, dir),
        (QByteArrayList {
            "testo.md: error: '\xC5\x81' (U+0141) has no Windows-1252 form, 2 times, first at 3:4 "
            "\"da \xC5\x81\xC3\xB3\x64\xC5\xBA a \xC5\x81\xC3\xB3\x64\xC5\xBA\xE2\x80\xA6\"",
            "testo.md: error: '\xC5\xBA' (U+017A) has no Windows-1252 form, 2 times, first at 3:7 "
            "\"da \xC5\x81\xC3\xB3\x64\xC5\xBA a \xC5\x81\xC3\xB3\x64\xC5\xBA\xE2\x80\xA6\"",
            "testo.md: error: '\xF0\x9F\x98\x80' (U+1F600) has no Windows-1252 form, once, first at 4:6 "
            "\"ciao \xF0\x9F\x98\x80\"",
            "libro.txt: error: the source has errors; nothing written (--replace writes the characters "
            "without a "
            "Windows-1252 form as close ones)",
        }));
    // Nothing is written: the folder still holds only the source.
    QCOMPARE(dir.entries(), QSet<QString> { "testo.md" });
}

void TestImportRepairs::replaces_data()
{
    QTest::addColumn<QByteArray>("chapter"); // "## NAME\nLINE\n"
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("written"); // the contents entry and the chapter's line
    QTest::addColumn<QByteArrayList>("warnings");

    // With --replace each replaced character gives one warning, and the import still succeeds with
    // status 0.
    const QStringList replace { "--replace" };
    // Two different letters in one word are reported separately, each with its own column.
    QTest::newRow("Turkish letters by ICU")
        << QByteArray("## Uno\nsi\xC4\x9F\xC4\xB1nak\n") << replace << QByteArray("Uno (3)|siginak")
        << QByteArrayList { "testo.md: warning: '\xC4\x9F' (U+011F) written as 'g' once, first at 4:3 "
                            "\"si\xC4\x9F\xC4\xB1nak\"",
               "testo.md: warning: '\xC4\xB1' (U+0131) written as 'i' once, first at 4:4 "
               "\"si\xC4\x9F\xC4\xB1nak\"" };
    // The expected file text is split into two literals because a hex escape would otherwise go on
    // to take the hex digit "a" that follows. The warning shows the replacement in UTF-8, whereas
    // libro.txt holds its Windows-1252 byte.
    QTest::newRow("Cyrillic as Latin letters Windows-1252 has")
        << QByteArray("## Uno\n\xD0\xB6\xD0\xB0\xD1\x80\n") << replace
        << QByteArray("Uno (3)|\x9E"
                      "ar")
        << QByteArrayList {
               "testo.md: warning: '\xD0\xB6' (U+0436) written as '\xC5\xBE' once, first at 4:1 "
               "\"\xD0\xB6\xD0\xB0\xD1\x80\"",
               "testo.md: warning: '\xD0\xB0' (U+0430) written as 'a' once, first at 4:2 "
               "\"\xD0\xB6\xD0\xB0\xD1\x80\"",
               "testo.md: warning: '\xD1\x80' (U+0440) written as 'r' once, first at 4:3 "
               "\"\xD0\xB6\xD0\xB0\xD1\x80\"",
           };
    // Symbols become multi-character ASCII, while the emoji is dropped with a "dropped" warning,
    // and the blanks around it collapse to one: "c d". The context excerpts get an ellipsis on
    // whichever side is cut.
    QTest::newRow("symbols from the table, emoji dropped")
        << QByteArray("## Uno\na \xE2\x89\xA0 b \xE2\x86\x92 c \xF0\x9F\x98\x80 d\n") << replace
        << QByteArray("Uno (3)|a != b -> c d")
        << QByteArrayList {
               "testo.md: warning: '\xE2\x89\xA0' (U+2260) written as '!=' once, first at 4:3 "
               "\"a \xE2\x89\xA0 b \xE2\x86\x92\xE2\x80\xA6\"",
               "testo.md: warning: '\xE2\x86\x92' (U+2192) written as '->' once, first at 4:7 "
               "\"\xE2\x80\xA6\xE2\x89\xA0 b \xE2\x86\x92 c \xF0\x9F\x98\x80\xE2\x80\xA6\"",
               "testo.md: warning: '\xF0\x9F\x98\x80' (U+1F600) dropped once, first at 4:11 "
               "\"\xE2\x80\xA6\xE2\x86\x92 c \xF0\x9F\x98\x80 d\"",
           };
    // Variation selectors, zero-width characters and BOMs carry nothing to type.
    QTest::newRow("invisible characters dropped without --replace")
        << QByteArray("## Uno\nfre\xE2\x80\x8B"
                      "ccia\xEF\xB8\x8E e\xE2\x80\x8D"
                      "cco\xEF\xBB\xBF\n")
        << QStringList() << QByteArray("Uno (3)|freccia ecco") << QByteArrayList();
    // Parentheses in a chapter name become square brackets with a warning even without --replace,
    // and the import still succeeds.
    QTest::newRow("parentheses in a chapter name")
        << QByteArray("## Uno (primo)\ntesto\n") << QStringList() << QByteArray("Uno [primo] (3)|testo")
        << QByteArrayList {
               "testo.md: warning: chapter 'Uno (primo)' written as 'Uno [primo]': a contents entry "
               "needs the parentheses for the chapter number"
           };
}

// Each row writes a small Markdown source, imports it and compares the warnings, the status and
// two lines of the written libro.txt.
void TestImportRepairs::replaces()
{
    QFETCH(QByteArray, chapter);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, written);
    QFETCH(QByteArrayList, warnings);
    BookPairFolder dir;
    QVERIFY(dir.isValid());
    QVERIFY(dir.write("testo.md", "# Titolo\n\n" + chapter));

    const ToolRun run = importSource(dir, "testo.md", options);

    QCOMPARE(withoutFolder(run.err, dir), warnings);
    QCOMPARE(run.status, 0);
    // value() returns an empty array for an index past the end, so a short libro.txt fails the
    // comparison rather than crashing; indexes 6 and 9 are the contents entry and the chapter's
    // line.
    const QByteArrayList lines = dir.read("libro.txt").split('\n');
    QCOMPARE(lines.value(6) + "|" + lines.value(9), written);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestImportRepairs)
#include "test_import_repairs.moc"
