// SPDX-License-Identifier: GPL-3.0-or-later
#include "import_fixture.h"
#include "sentence_lines.h"

#include <QTest>

using namespace tool_fixture;
using namespace import_fixture;

// A paragraph cut into the sentences a learner can put back in order, and
// the warning for the lines that stay too long.
class TestSentenceLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row of sentences_data gives a paragraph and the sentences that sentencesOf must cut it
    // into, compared as Qt strings so a mismatch prints readably.
    void sentences_data();
    void sentences();
    void keepsPlaces();
    void importsSentences_data();
    void importsSentences();
};

namespace {

// Converts the UTF-32 sentences one by one, so QCOMPARE can set them against the expected
// QStringList; an empty vector gives an empty list.
QStringList shown(const std::vector<std::u32string> &texts)
{
    QStringList lines;
    for (const auto &text : texts)
        lines << QString::fromStdU32String(text);
    return lines;
}

} // namespace

void TestSentenceLines::sentences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sentences");

    QTest::newRow("one sentence") << "Il mare era calmo." << QStringList { "Il mare era calmo." };
    // The two spaces before "Poi" are dropped: no sentence keeps the blanks that separated it from
    // the one before.
    QTest::newRow("three sentences, every end mark")
        << "Il mare era calmo. Chi arriva? Nessuno!  Poi la sera."
        << QStringList { "Il mare era calmo.", "Chi arriva?", "Nessuno!", "Poi la sera." };
    // Lowercase abbreviations followed by a period never end a sentence here, so the whole
    // paragraph stays one line.
    QTest::newRow("Italian abbreviations end no sentence")
        << "Vedi pag. 12 e cfr. il sig. Rossi, il dott. Bini, il prof. Neri, es. questo ecc. Fine."
        << QStringList {
               "Vedi pag. 12 e cfr. il sig. Rossi, il dott. Bini, il prof. Neri, es. questo ecc. Fine."
           };
    // "Sig." is capitalised yet still ends no sentence; only the period after "Bianchi" does.
    QTest::newRow("an abbreviation at a capital")
        << "Lo disse il Sig. Bianchi. Poi tacque."
        << QStringList { "Lo disse il Sig. Bianchi.", "Poi tacque." };
    QTest::newRow("initials") << "Lo scrisse A. Manzoni nel 1827. Lo lessi."
                              << QStringList { "Lo scrisse A. Manzoni nel 1827.", "Lo lessi." };
    // A closing guillemet stays with the sentence its period ends, and a sentence may open with an
    // ellipsis.
    QTest::newRow("a quotation closes its sentence")
        << "\u00ABVieni qui.\u00BB Lui venne. \u2026E poi?"
        << QStringList { "\u00ABVieni qui.\u00BB", "Lui venne.", "\u2026E poi?" };
    // The emoji lies outside the 16-bit range, so the split must count code points, not UTF-16
    // units.
    QTest::newRow("characters beyond 16 bits")
        << "Un \U0001F600 qui. E l\u00E0." << QStringList { "Un \U0001F600 qui.", "E l\u00E0." };
    // Empty text gives no sentences at all, not one empty sentence.
    QTest::newRow("empty") << "" << QStringList {};
}

void TestSentenceLines::sentences()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sentences);
    QCOMPARE(shown(book_tools::sentencesOf(text.toStdU32String())), sentences);
}

// One column per code point of the text: 11 code points take columns 3 to 13. The second sentence
// starts at the emoji, index 5, so its startColumn is columns[5] = 8, and its index 2 ("D") is
// text index 7, so columnOf(2) gives columns[7] = 10. The space between the sentences belongs to
// neither.
void TestSentenceLines::keepsPlaces()
{
    const std::u32string text = U"Uno. \U0001F600 Due.";
    const std::vector<long> columns { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    book_tools::SourceBook book;
    book.chapters.push_back({ {}, { book_tools::normalisedText(text, "lezione.md", 7, columns) } });
    book_tools::splitIntoSentences(book);
    const std::vector<book_tools::SourceText> &lines = book.chapters[0].lines;
    QCOMPARE(lines.size(), std::size_t(2));
    QCOMPARE(lines[1].text, std::u32string(U"\U0001F600 Due."));
    // Each split line keeps the source line number of the paragraph it came from.
    QCOMPARE(lines[1].line, 7L);
    QCOMPARE(lines[1].startColumn, 8L);
    QCOMPARE(lines[1].columnOf(2), 10L);
}

void TestSentenceLines::importsSentences_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("chapter"); // the chapter's section
    QTest::addColumn<QByteArrayList>("warnings");

    const QByteArray longSentence = "Una frase " + QByteArray(295, 'a') + ".";
    QTest::newRow("paragraphs: a line each, the long one warned")
        << QStringList {} << "Breve. Ancora.\n" + longSentence + " Fine.\n"
        << QByteArrayList { "testo.txt:4:1: warning: a line of 312 characters is hard to put back in order; "
                            "--lines sentences writes a line per sentence" };
    QTest::newRow("sentences: a line each, the long sentence warned")
        << QStringList { "--lines", "sentences" } << "Breve.\nAncora.\n" + longSentence + "\nFine.\n"
        << QByteArrayList { "testo.txt:4:1: warning: a line of 306 characters is hard to put back in order" };
    QTest::newRow("paragraphs, said")
        << QStringList { "--lines=paragraphs" } << "Breve. Ancora.\n" + longSentence + " Fine.\n"
        << QByteArrayList { "testo.txt:4:1: warning: a line of 312 characters is hard "
                            "to put back in order; --lines sentences writes a line "
                            "per sentence" };
}

void TestSentenceLines::importsSentences()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, chapter);
    QFETCH(QByteArrayList, warnings);

    // Rebuilt with the same bytes as in the data rows, since the file written below must produce
    // the warnings those rows expect.
    const QByteArray longSentence = "Una frase " + QByteArray(295, 'a') + ".";
    BookPairFolder dir;
    QVERIFY(dir.write("testo.txt", "# Titolo\n## Uno\nBreve. Ancora.\n" + longSentence + " Fine.\n"));
    const ToolRun run = importSource(dir, "testo.txt", options);
    // Warnings alone leave the exit status at 0.
    QCOMPARE(run.status, 0);
    QCOMPARE(withoutFolder(run.err, dir), warnings);
    // Section 3 is the first chapter of the written book. The trailing LF matches the one that
    // ends each expected chapter text.
    QCOMPARE(sectionLines(dir.filePath("libro.txt"), 3).join('\n') + '\n', QString::fromLatin1(chapter));
}

QTEST_GUILESS_MAIN(TestSentenceLines)
#include "test_sentence_lines.moc"
