// SPDX-License-Identifier: GPL-3.0-or-later
// The order of the book list: names compared as QString::compare compares
// them without regard to case, then by their bytes.

#include "book_folder.h"

#include <QtTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds one entry per name, in the given order. The shown name comes from bookNameFromBytes, just
// as sortedByQt gets it, so sortBooks and the reference compare the same strings. The "/b/" prefix
// only fills the path field.
std::vector<book::BookEntry> entries(const QByteArrayList &names)
{
    std::vector<book::BookEntry> books;
    for (const QByteArray &name : names)
        books.push_back(
            { name.toStdString(), "/b/" + name.toStdString(), book::bookNameFromBytes(name.toStdString()) });
    return books;
}

// Reads back the raw file names, so the sorted result can be compared byte for byte with the
// reference list.
QByteArrayList namesOf(const std::vector<book::BookEntry> &books)
{
    QByteArrayList names;
    for (const book::BookEntry &book : books)
        names.append(QByteArray::fromStdString(book.fileName));
    return names;
}

// The rule as the header states it, with Qt comparing every pair itself.
QByteArrayList sortedByQt(QByteArrayList names)
{
    // Orders the shown names with a case-insensitive QString::compare. When two names fold equal,
    // QByteArray's byte order on the raw names breaks the tie. Example: for "ALFA.TXT" against
    // "alfa.txt" the compare gives 0, then 'A' (0x41) < 'a' (0x61), so "ALFA.TXT" comes first.
    std::ranges::sort(names, [](const QByteArray &a, const QByteArray &b) {
        const QString shownA = QString::fromStdString(book::bookNameFromBytes(a.toStdString()));
        const QString shownB = QString::fromStdString(book::bookNameFromBytes(b.toStdString()));
        const int byName = shownA.compare(shownB, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a < b;
    });
    return names;
}

} // namespace

class TestBookFolderOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sortBooksFollowsQtsCaseInsensitiveOrder_data()
    {
        QTest::addColumn<QByteArrayList>("names");
        // Mixes several case spellings of one name with punctuation-led names, so both the
        // case-insensitive step and the byte tie-break are used.
        QTest::newRow("ASCII, names differing in case") << QByteArrayList { "beta.txt", "ALFA.TXT",
            "alfa.txt", "Alfa.txt", "a.txt", "B.txt", "_x.txt", "[y].txt" };
        QTest::newRow("accented letters after z") << QByteArrayList { "zeta.txt",
            "\xc3\xa9"
            "a.txt",
            "\xc3\x89"
            "b.txt",
            "e.txt", "\xc9lite.txt" };
        QTest::newRow("letters whose folding is not their lower case")
            << QByteArrayList { "\xc3\x9f.txt", "ss.txt", "SS.txt", "\xc5\xbf.txt", "s.txt",
                   "\xe1\xba\x9e.txt", "\xc4\xb0.txt", "i.txt", "\xc4\xb1.txt", "I.txt" };
        QTest::newRow("Greek sigmas and micro sign") << QByteArrayList { "\xcf\x82.txt", "\xcf\x83.txt",
            "\xce\xa3.txt", "\xc2\xb5.txt", "\xce\xbc.txt", "\xce\x9c.txt" };
        QTest::newRow("characters beyond the first plane")
            << QByteArrayList { "\xf0\x90\x90\x80.txt", "\xf0\x90\x90\xa8.txt", "\xef\xbf\xbd.txt",
                   "\xef\xbc\xa1.txt", "\xef\xbd\x81.txt", "\xf0\x9f\x98\x80.txt", "a.txt" };
        // Here some names are prefixes of others, and some differ only in case, so shorter-first
        // and the byte tie-break both decide places.
        QTest::newRow("prefixes and equal folds")
            << QByteArrayList { "abc.txt", "ab.txt", "ABC.txt", "abcd.txt", "AB.TXT" };
    }

    void sortBooksFollowsQtsCaseInsensitiveOrder()
    {
        QFETCH(QByteArrayList, names);
        // The second turn sorts the same names in reversed input order. Passing both turns shows
        // the result depends only on the names, not on where they started.
        for (int turn = 0; turn < 2; ++turn) {
            std::vector<book::BookEntry> books = entries(names);
            book::sortBooks(books);
            QCOMPARE(namesOf(books), sortedByQt(names));
            std::ranges::reverse(names);
        }
    }
};

QTEST_GUILESS_MAIN(TestBookFolderOrder)
#include "test_book_folder_order.moc"
