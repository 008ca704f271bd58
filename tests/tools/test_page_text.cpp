// SPDX-License-Identifier: GPL-3.0-or-later
// The page reader's rules for lists, quotations and tables, shared by the
// EPUB and the HTML import: one small page per rule.

#include "epub_page_text.h"
#include "epub_xml.h"

#include <QStringList>
#include <QTest>

namespace {

// Parses the HTML as the page pagina.xhtml, builds the list styles from the given sheet (an empty
// one by default), reads the page's text and returns one string per page line. simplified()
// collapses runs of blanks and trims them, so the expected lines are written with single spaces.
QStringList pageLines(const QByteArray &html, const QByteArray &styleSheet = {})
{
    const book_tools::epub_xml::Document page
        = book_tools::epub_xml::parseHtml(std::string_view(html.constData(), html.size()), "pagina.xhtml");
    book_tools::ListStyles styles;
    styles.addStyleSheet(std::string_view(styleSheet.constData(), styleSheet.size()));
    QStringList lines;
    for (const book_tools::PageLine &line :
        book_tools::readPageText(page.get(), "pagina.xhtml", {}, {}, styles).lines)
        lines.append(QString::fromStdU32String(line.text).simplified());
    return lines;
}

} // namespace

class TestPageText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
    void listStyles_data();
    void listStyles();
};

void TestPageText::lines_data()
{
    // Only the body's content; lines() wraps it in html and body elements.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("ordered list numbered")
        << QByteArray("<ol><li>uno</li><li>due</li></ol>") << QStringList { "1. uno", "2. due" };
    // start=3 gives c for the first item; value="6" sets the second to f; the third goes on from
    // there and gets g.
    QTest::newRow("letters from type, start and value")
        << QByteArray("<ol type=\"a\" start=\"3\"><li>ci</li><li value=\"6\">effe</li><li>gi</li></ol>")
        << QStringList { "c. ci", "f. effe", "g. gi" };
    // Each list counts on its own: A from the default start of 1, iv from start 4 and IX from
    // start 9.
    QTest::newRow("capital letters and roman numerals") << QByteArray(
        "<ol type=\"A\"><li>a</li></ol><ol type=\"i\" start=\"4\"><li>quattro</li></ol>"
        "<ol type=\"I\" start=\"9\"><li>nove</li></ol>") << QStringList { "A. a", "iv. quattro", "IX. nove" };
    // With reversed and no start, numbering counts down from the number of items: three items give
    // 3, 2, 1.
    QTest::newRow("reversed") << QByteArray("<ol reversed=\"\"><li>tre</li><li>due</li><li>uno</li></ol>")
                              << QStringList { "3. tre", "2. due", "1. uno" };
    // The item's first paragraph takes its marker, "a.". A nested unordered list gives unmarked
    // lines. The second item, holding only a list, yields no line of its own: no "b." shows, and
    // the inner list starts again at 1.
    QTest::newRow("item's paragraph and nested list") << QByteArray(
        "<ol type=\"a\"><li><p>primo</p><ul><li>punto</li></ul></li>"
        "<li><ol><li>dentro</li></ol></li></ol>") << QStringList { "a. primo", "punto", "1. dentro" };
    // An ordered list inside a footnotes section is read without numbers.
    QTest::newRow("notes not numbered")
        << QByteArray("<section class=\"footnotes\"><ol><li id=\"fn1\">La nota.</li></ol></section>")
        << QStringList { "La nota." };
    QTest::newRow("unordered list without numbers")
        << QByteArray("<ul><li>uno</li><li>due</li></ul>") << QStringList { "uno", "due" };
    // In Italian the outer quotation takes « » and the nested one “ ”.
    QTest::newRow("quotation in Italian")
        << QByteArray("<p lang=\"it\">Disse <q>ciao <q>a tutti</q></q>.</p>")
        << QStringList {
               "Disse «ciao “a tutti”».",
           };
    // The language comes from an ancestor, and xml:lang counts like lang; "it-IT" still picks the
    // Italian marks. In English the outer quotation takes “ ” and the inner one ‘ ’.
    QTest::newRow("quotation in the page's language") << QByteArray(
        "<div xml:lang=\"it-IT\"><p>Disse <q>ciao</q>.</p></div><p lang=\"en\"><q>Hi <q>you</q></q></p>")
                                                      << QStringList { "Disse «ciao».", "“Hi ‘you’”" };
    // With no language anywhere, English double quotes are used.
    QTest::newRow("quotation without a language")
        << QByteArray("<p><q>Hello</q></p>") << QStringList { "“Hello”" };
    // The caption is a line of its own, and each row is one line with its cells joined by " – ".
    // The paragraphs of a cell join with a blank, an empty cell adds no separator, and a br inside
    // a cell does not split the row.
    QTest::newRow("table row one line")
        << QByteArray("<table><caption>Parole</caption><thead><tr><th>Parola</th><th>Significato</th></tr>"
                      "</thead><tbody><tr><td><p>casa</p></td><td><p>dove</p><p>si abita</p></td></tr>"
                      "<tr><td>libro</td><td></td><td>pagine<br/>scritte</td></tr></tbody></table>")
        << QStringList { "Parole", "Parola – Significato", "casa – dove si abita", "libro – pagine scritte" };
    // The cells of a nested table join the line of the outer row that holds it; text after the
    // table starts a new line.
    QTest::newRow("nested table in its cell's row") << QByteArray(
        "<table><tr><td>fuori</td><td><table><tr><td>a</td><td>b</td></tr></table></td></tr>"
        "</table><p>dopo</p>") << QStringList { "fuori – a – b", "dopo" };
    // A link whose href leaves the book is read as plain text even with a note-reference class.
    QTest::newRow("a link out of the book is text, whatever its class") << QByteArray(
        "<p>Le regole sono sul <a href=\"https://example.org/regole\" class=\"footnote-ref\">sito "
        "della scuola</a>.</p>") << QStringList { "Le regole sono sul sito della scuola." };
    // A bullet (• or ◦) that starts a line and is followed by a blank, even a no-break one or one
    // in another element, is dropped with that blank. A dash stays, and so does a bullet alone or
    // one written against its word.
    QTest::newRow("bullets written as text go, dashes stay")
        << QByteArray(
               "<div>\u2022 una matita</div><p><span>\u25E6</span>\u00A0bianca</p><p>\u2013 Vieni, disse.</p>"
               "<p>\u2022</p><p>\u2022sola</p>")
        << QStringList { "una matita", "bianca", "\u2013 Vieni, disse.", "\u2022", "\u2022sola" };
    // Outside pre a newline is just a blank. Inside pre each LF or CR LF ends a line, even within
    // a nested b element; the empty line between them yields no line, and the double blank is
    // collapsed by the helper.
    QTest::newRow("preformatted lines stay lines") << QByteArray(
        "<p>prima\nriga</p><pre><code>uno  due\r\n\ntre <b>quattro\ncinque</b></code></pre>"
        "<p>dopo</p>") << QStringList { "prima riga", "uno due", "tre quattro", "cinque", "dopo" };
    // Inside a table cell the preformatted line breaks do not split the row, which stays one line.
    QTest::newRow("preformatted row in a table one line")
        << QByteArray("<table><tr><td><pre>a\nb</pre></td><td>c</td></tr></table>")
        << QStringList { "a b – c" };
}

void TestPageText::lines()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, lines);
    QCOMPARE(pageLines("<html><body>" + body + "</body></html>"), lines);
}

// The numbering of ordered lists from style sheets, as calibre writes it:
// a sheet the page links to (given), the page's style elements, the list's
// style attribute.
void TestPageText::listStyles_data()
{
    QTest::addColumn<QByteArray>("styleSheet");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("lines");

    // The list has two classes, so rules for either one apply to it.
    const QByteArray list = "<ol class=\"list_ altro\"><li>uno</li><li>due</li></ol>";
    // A rule with only the class as selector applies; its other declarations are ignored.
    QTest::newRow("linked sheet, class alone")
        << QByteArray(".list_ {\n  display: block;\n  list-style-type: lower-alpha;\n}") << list
        << QStringList { "a. uno", "b. due" };
    // A selector list and the compound ol.list_ both match, and the list-style shorthand gives its
    // type keyword even with other keywords beside it.
    QTest::newRow("class on ol, in a list of selectors, list-style's keyword")
        << QByteArray("p, ol.list_ { margin: 0; list-style: upper-roman inside }") << list
        << QStringList { "I. uno", "II. due" };
    // Both rules match the list; the later one in the sheet decides.
    QTest::newRow("the later rule wins")
        << QByteArray(".altro { list-style-type: upper-alpha }\n.list_ { list-style-type: lower-roman }")
        << list << QStringList { "i. uno", "ii. due" };
    // The page's style element is read after the linked sheet, so decimal from .altro overrides
    // lower-alpha; the rule inside the CSS comment counts for nothing.
    QTest::newRow("page's style element after the linked sheet")
        << QByteArray(".list_ { list-style-type: lower-alpha }")
        << "<style>/* .list_ { list-style-type: lower-roman } */ .altro { list-style-type: decimal }</style>"
            + list
        << QStringList { "1. uno", "2. due" };
    // The style attribute beats both the sheet's lower-alpha and the type attribute's I:
    // upper-latin gives A.
    QTest::newRow("style attribute over the type and the sheet")
        << QByteArray(".list_ { list-style-type: lower-alpha }")
        << QByteArray(
               "<ol type=\"I\" class=\"list_\" style=\"list-style-type: upper-latin\"><li>uno</li></ol>")
        << QStringList { "A. uno" };
    // A sheet's rule beats the list's type attribute: decimal instead of letters.
    QTest::newRow("sheet over the type")
        << QByteArray(".list_ { list-style-type: decimal }")
        << QByteArray("<ol type=\"a\" class=\"list_\"><li>uno</li></ol>") << QStringList { "1. uno" };
    // none takes the markers away but keeps the items.
    QTest::newRow("none: no numbers")
        << QByteArray(".list_ { list-style-type: none }") << list << QStringList { "uno", "due" };
    // A descendant selector, a pseudo-class and the keyword hebrew are all ignored, so the list
    // keeps the default decimal numbers.
    QTest::newRow("other selectors and unknown keywords change nothing") << QByteArray(
        "div .list_ { list-style-type: lower-alpha } .list_ { list-style-type: hebrew }"
        " .list_:hover { list-style-type: upper-roman }") << list << QStringList { "1. uno", "2. due" };
}

void TestPageText::listStyles()
{
    QFETCH(QByteArray, styleSheet);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, lines);
    // The sheet stands for the one the page links to; the style elements and attributes are in the
    // body.
    QCOMPARE(pageLines("<html><body>" + body + "</body></html>", styleSheet), lines);
}

QTEST_GUILESS_MAIN(TestPageText)
#include "test_page_text.moc"
