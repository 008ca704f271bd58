// SPDX-License-Identifier: GPL-3.0-or-later
// The parsing of an EPUB's pages and package files: the encodings a page
// may declare, and the parser's limits, which must end in an error rather
// than in text lost after them.

#include "book_error.h"
#include "epub_xml.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QTest>

namespace {

// Called with an empty prolog, the page has no XML declaration at all.
QByteArray pageOf(
    const QByteArray &body, const QByteArray &prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
{
    return prolog + "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>P</title></head><body>" + body
        + "</body></html>\n";
}

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    // WriteBom puts a byte order mark first; the "without a byte order mark" row removes it with
    // mid(2).
    return QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(text);
}

QString bodyText(xmlDoc *document)
{
    // A page without a body gives an empty string, so it fails the comparison rather than
    // dereferencing null.
    xmlNode *body = book_tools::epub_xml::findFirst(xmlDocGetRootElement(document), "body");
    return body ? QString::fromStdString(book_tools::epub_xml::textOf(body)) : QString();
}

QByteArray nested(int depth, const QByteArray &name)
{
    // For example, nested(2, "div") gives "<div><div>x</div></div>".
    return QByteArray("<" + name + ">").repeated(depth) + "x" + QByteArray("</" + name + ">").repeated(depth);
}

// All of its non-ASCII letters lie within Latin-1, so toLatin1 keeps every character, and a
// correctly decoded Latin-1 page yields kText again.
const QString kText = QStringLiteral("Caffè in città: «sì».");
const QByteArray kLatin1Page
    = pageOf("<p>" + kText.toLatin1() + "</p>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n");

} // namespace

class TestEpubXml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsPage_data();
    void readsPage();
    void refusesPage_data();
    void refusesPage();
    void refusesXml_data();
    void refusesXml();
};

void TestEpubXml::readsPage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // The undeclared UTF-8 page as a QString, so it can be prefixed with a UTF-8 BOM or re-encoded
    // as UTF-16 below.
    const QString page = QString::fromUtf8(pageOf("<p>" + kText.toUtf8() + "</p>", ""));
    QTest::newRow("UTF-8 without a declaration") << pageOf("<p>" + kText.toUtf8() + "</p>", "") << kText;
    QTest::newRow("UTF-8 with a byte order mark") << "\xEF\xBB\xBF" + page.toUtf8() << kText;
    QTest::newRow("ISO-8859-1 declared") << kLatin1Page << kText;
    QTest::newRow("ISO-8859-1 declared in single quotes")
        << QByteArray(kLatin1Page).replace("\"ISO-8859-1\"", " 'iso-8859-1'") << kText;
    // The page uses bytes from the range where windows-1252 and ISO-8859-1 differ, so the expected
    // string only appears if the declared windows-1252 is honoured.
    QTest::newRow("windows-1252 declared") << pageOf("<p>\x93"
                                                     "Caff\xE8\x94</p>",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n")
                                           << QStringLiteral("“Caffè”");
    QTest::newRow("UTF-16LE with a byte order mark")
        << utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + page, QStringConverter::Utf16LE) << kText;
    QTest::newRow("UTF-16BE with a byte order mark")
        << utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + page, QStringConverter::Utf16BE) << kText;
    // Without the BOM, the declaration and the byte pattern are all the reader has to detect
    // UTF-16.
    QTest::newRow("UTF-16LE without a byte order mark")
        << utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + page, QStringConverter::Utf16LE).mid(2)
        << kText;
    // The bytes are UTF-8 despite the UTF-16 declaration, so the reader must go by the bytes.
    QTest::newRow("UTF-16 declared in an 8-bit page")
        << pageOf("<p>" + kText.toUtf8() + "</p>", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n") << kText;
    // The unclosed paragraphs join without a separator, the unknown &foo; stays literal, &nbsp;
    // becomes U+00A0, and the nav text is kept.
    QTest::newRow("HTML sloppiness: unclosed paragraphs, unknown elements and entities")
        << pageOf("<section><p>uno<p>due &foo; &nbsp;tre</section><nav>quattro</nav>")
        << QStringLiteral("unodue &foo; \u00A0trequattro");
    // 250 divs plus html and body stay under the 256-level limit, while the 300 in refusesPage go
    // over it.
    QTest::newRow("as deep as the parser goes") << pageOf(nested(250, "div")) << QStringLiteral("x");
}

void TestEpubXml::readsPage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    const auto document = book_tools::epub_xml::parseHtml(bytes.toStdString(), "libro.epub:p.xhtml");

    QCOMPARE(bodyText(document.get()), text);
}

void TestEpubXml::refusesPage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<long>("line");

    QTest::newRow("nested deeper than the parser goes")
        << pageOf("<p>prima</p>\n" + nested(300, "div") + "<p>dopo</p>")
        << QByteArray("holds elements nested deeper than 256 levels; not read") << 3L;
    QTest::newRow("a text node beyond the parser's limit")
        << pageOf("\n<p>" + QByteArray(10'000'001, 'a') + "</p><p>dopo</p>")
        << QByteArray("holds a text of more than 10000000 bytes without markup; not read") << 3L;
    // The expected line is 2 because this prolog's DOCTYPE begins on the second line.
    QTest::newRow("an internal DTD subset")
        << pageOf("<p>una &parola;</p>",
               "<?xml version=\"1.0\"?>\n<!DOCTYPE html [\n<!ENTITY parola \"p\">\n]>\n")
        << QByteArray(
               "the DOCTYPE declares entities or elements of its own (an internal DTD subset), which a "
               "page cannot use; not read")
        << 2L;
    QTest::newRow("an unknown encoding")
        << pageOf("<p>testo</p>", "<?xml version=\"1.0\" encoding=\"x-sconosciuto\"?>\n")
        << QByteArray("the encoding 'x-sconosciuto' it declares is not known; not read") << 1L;
}

void TestEpubXml::refusesPage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, error);
    QFETCH(long, line);

    try {
        book_tools::epub_xml::parseHtml(bytes.toStdString(), "libro.epub:p.xhtml");
        QFAIL("parsed");
    } catch (const book::BookError &e) {
        QCOMPARE(QByteArray(e.what()), error);
        QCOMPARE(e.path(), std::string("libro.epub:p.xhtml"));
        // Both sides are long, matching the type of the line column.
        QCOMPARE(e.line(), line);
    }
}

void TestEpubXml::refusesXml_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("error");

    // The package files are held to the same 256-level limit as pages, even when the nesting goes
    // 100,000 deep.
    QTest::newRow("nested 100,000 deep") << "<package>\n" + nested(100'000, "x")
            + "</package>" << QByteArray("holds elements nested deeper than 256 levels; not read");
    // e0 is 10 characters and each e(i) is ten references to e(i-1), so e(i) expands to 10^(i+1)
    // characters and e9 to 10^10.
    QByteArray declarations = "<!ENTITY e0 \"aaaaaaaaaa\">";
    for (int i = 1; i < 10; ++i)
        declarations += "<!ENTITY e" + QByteArray::number(i) + " \""
            + QByteArray("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    QTest::newRow("an entity bomb")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE package [" + declarations
            + "]>\n<package><metadata><title>&e9;</title></metadata></package>"
        << QByteArray("holds entities that expand without end or beyond any book (an entity bomb); not read");
}

void TestEpubXml::refusesXml()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, error);

    try {
        book_tools::epub_xml::parseXml(bytes.toStdString(), "libro.epub:content.opf");
        QFAIL("parsed");
    } catch (const book::BookError &e) {
        QCOMPARE(QByteArray(e.what()), error);
        // Only the message and path are checked here, not a line number.
        QCOMPARE(e.path(), std::string("libro.epub:content.opf"));
    }
}

QTEST_GUILESS_MAIN(TestEpubXml)
#include "test_epub_xml.moc"
