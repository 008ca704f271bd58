// SPDX-License-Identifier: GPL-3.0-or-later
#include "sentence_lines.h"

#include <QString>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <array>

namespace book_tools {

namespace {

// Counted in code points.
constexpr std::size_t kLongestLine = 300;

// Written with a period inside a sentence: ICU's sentence rules know none.
constexpr std::array<std::u32string_view, 40> kAbbreviations { U"ecc", U"etc", U"pag", U"pagg", U"p", U"pp",
    U"sig", U"sigg", U"sig.ra", U"sig.na", U"dott", U"dott.ssa", U"prof", U"prof.ssa", U"es", U"p.es", U"cfr",
    U"ca", U"cap", U"capp", U"vol", U"voll", U"n", U"nn", U"nr", U"art", U"artt", U"fig", U"tab", U"sez",
    U"avv", U"ing", U"dr", U"on", U"geom", U"rag", U"sant", U"s", U"ss", U"op" };

// Whether the text before a sentence boundary ends in an abbreviation or an
// initial, so that the sentence goes on.
bool endsInAbbreviation(const QString &sentence)
{
    const QString trimmed = sentence.trimmed();
    if (!trimmed.endsWith('.'))
        return false;
    // The word is what follows the last blank, "(", "«", '"' or '“', with its final period cut and
    // folded to lower case. Where none of these occurs, lastIndexOf gives -1 and the whole text is
    // the word. For example, "Vedi pag." gives "pag", and "p.es." gives "p.es".
    const qsizetype blank = trimmed.lastIndexOf(QRegularExpression(QStringLiteral("[\\s(«\"“]")));
    const QString word = trimmed.mid(blank + 1).chopped(1).toLower();
    // A single letter is taken as an initial, so "A." in "A. Manzoni" ends no sentence.
    if (word.size() == 1 && word[0].isLetter())
        return true;
    const std::u32string folded = word.toStdU32String();
    return std::find(kAbbreviations.begin(), kAbbreviations.end(), folded) != kAbbreviations.end();
}

// The code point index of each UTF-16 index (one more entry for the end).
std::vector<std::size_t> codePointIndexes(const QString &text)
{
    // Both halves of a surrogate pair map to one code point. For example, "a😀b" in UTF-16 is a,
    // high, low, b, giving 0, 1, 1, 2 and 3 for the end.
    std::vector<std::size_t> indexes(std::size_t(text.size()) + 1, 0);
    std::size_t codePoint = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        indexes[std::size_t(i)] = codePoint;
        if (!(text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()))
            ++codePoint;
    }
    indexes[std::size_t(text.size())] = codePoint;
    return indexes;
}

// The [start, end) code point ranges of the sentences, blanks left out.
std::vector<std::pair<std::size_t, std::size_t>> sentenceRanges(const std::u32string &text)
{
    const QString string = QString::fromStdU32String(text);
    const std::vector<std::size_t> indexes = codePointIndexes(string);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, string);
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        // A boundary after an abbreviation is skipped while start stays, so the next piece runs
        // from the same start. The boundary at the text's end is never skipped.
        if (end < string.size() && endsInAbbreviation(string.mid(start, end - start)))
            continue;
        std::size_t first = indexes[std::size_t(start)];
        std::size_t last = indexes[std::size_t(end)];
        // Only U' ' is trimmed; other blanks stay in the sentence. A range left empty by trimming
        // is dropped.
        while (first < last && text[first] == U' ')
            ++first;
        while (last > first && text[last - 1] == U' ')
            --last;
        if (first < last)
            ranges.emplace_back(first, last);
        start = end;
    }
    return ranges;
}

SourceText part(const SourceText &line, std::size_t start, std::size_t end)
{
    SourceText sentence { line.text.substr(start, end - start), line.path, line.line, {}, line.startColumn };
    // Columns are sliced only when they match the text one for one. Otherwise the sentence keeps
    // the line's startColumn.
    if (line.columns.size() == line.text.size()) {
        sentence.columns.assign(
            line.columns.begin() + std::ptrdiff_t(start), line.columns.begin() + std::ptrdiff_t(end));
        sentence.startColumn = sentence.columns.front();
    }
    return sentence;
}

} // namespace

std::vector<std::u32string> sentencesOf(const std::u32string &text)
{
    std::vector<std::u32string> sentences;
    for (const auto &[start, end] : sentenceRanges(text))
        sentences.push_back(text.substr(start, end - start));
    return sentences;
}

void splitIntoSentences(SourceText line, std::vector<SourceText> &lines)
{
    const auto ranges = sentenceRanges(line.text);
    // Zero or one sentence leaves the line as it was, so an empty or all-blank line is kept as it
    // stands.
    if (ranges.size() <= 1) {
        lines.push_back(std::move(line));
        return;
    }
    for (const auto &[start, end] : ranges)
        lines.push_back(part(line, start, end));
}

void splitIntoSentences(SourceBook &book)
{
    for (SourceChapter &chapter : book.chapters) {
        std::vector<SourceText> lines;
        for (SourceText &line : chapter.lines)
            splitIntoSentences(std::move(line), lines);
        chapter.lines = std::move(lines);
    }
}

void addLongLineWarning(const SourceText &line, bool sentencesSuggested, Diagnostics &found)
{
    // text.size() counts code points, so a line of exactly 300 gets no warning.
    if (line.text.size() <= kLongestLine)
        return;
    Diagnostic warning = makeWarning(line.path, line.line,
        "a line of " + std::to_string(line.text.size()) + " characters is hard to put back in order"
            + (sentencesSuggested ? "; --lines sentences writes a line per sentence" : ""));
    // The warning sits at the line's first column; for a sentence, that is where the sentence
    // starts.
    warning.column = line.startColumn;
    found.push_back(std::move(warning));
}

Diagnostics longLineWarnings(const SourceBook &book, bool sentencesSuggested)
{
    Diagnostics found;
    for (const SourceChapter &chapter : book.chapters) {
        for (const SourceText &line : chapter.lines)
            addLongLineWarning(line, sentencesSuggested, found);
    }
    return found;
}

} // namespace book_tools
