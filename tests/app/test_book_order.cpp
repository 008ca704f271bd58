// SPDX-License-Identifier: GPL-3.0-or-later
// The window's book list and "frasorio-libro check FOLDER" must name the
// same books in the same order, on a folder with every kind of name and
// entry the rule decides about.

#include "book_list.h"
#include "book_pair_fixture.h"
#include "byte_named_files.h"
#include "run_tool.h"

#include <QtTest>

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The books check visits, in order: each book is empty, so each gets a
// count-line error that names it, and nothing else names a ".txt" path.
QByteArrayList booksCheckVisits(const std::string &folder)
{
    std::ostringstream out;
    std::ostringstream err;
    book_tools::runTool({ "check", folder }, out, err);
    QByteArrayList books;
    for (const QByteArray &line : QByteArray::fromStdString(out.str()).split('\n')) {
        const QByteArray path = line.left(line.indexOf(": error:")).split(':').first();
        if (path.toLower().endsWith(".txt") && !books.contains(path))
            books.append(path);
    }
    return books;
}

QByteArrayList booksListed(const QString &folder)
{
    BookList list;
    list.setDirectory(folder);
    QByteArrayList books;
    for (int i = 0; i < list.count(); ++i)
        books.append(list.item(i)->data(Qt::UserRole).toByteArray());
    return books;
}

} // namespace

class TestBookOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowListEqualsCheckOrder();
};

void TestBookOrder::windowListEqualsCheckOrder()
{
    testsupport::BookPairFolder dir;
    for (const QByteArray &name : { QByteArray("zeta.txt"),
             QByteArray("\xc3\xa9"
                        "a.txt"),
             QByteArray("\xc3\x89"
                        "b.txt"),
             QByteArray("ALFA.TXT"), QByteArray("alfa.txt"), QByteArray("Beta.Txt"),
             QByteArray(".nascosto.txt"), QByteArray("note.doc") })
        QVERIFY(testsupport::writeNativeFile(dir.nativePath(name), QByteArray()));
    // A Windows-1252 name, which Qt cannot remove with the folder.
    ByteNamedFiles byteNamed;
    QVERIFY(byteNamed.write(QByteArray::fromStdString(dir.nativePath("\xc9lite.txt")), QByteArray()));
    QVERIFY(QDir(dir.path()).mkdir("cartella.txt"));
    QCOMPARE(::mkfifo(dir.nativePath("coda-fifo").c_str(), 0600), 0);
    QCOMPARE(::symlink("coda-fifo", dir.nativePath("coda.txt").c_str()), 0);
    QCOMPARE(::symlink("assente", dir.nativePath("rotto.txt").c_str()), 0);

    const QByteArrayList listed = booksListed(dir.path());
    const QByteArray prefix = QFile::encodeName(dir.path()) + '/';
    QByteArrayList names;
    for (const QByteArray &path : listed)
        names.append(path.mid(prefix.size()));
    // Decoded names compared without regard to case: "z" comes before "é".
    QCOMPARE(names,
        (QByteArrayList { "ALFA.TXT", "alfa.txt", "Beta.Txt", "coda.txt", "zeta.txt",
            "\xc3\xa9"
            "a.txt",
            "\xc3\x89"
            "b.txt",
            "\xc9lite.txt" }));
    QCOMPARE(booksCheckVisits(QFile::encodeName(dir.path()).toStdString()), listed);
}

QTEST_MAIN(TestBookOrder)
#include "test_book_order.moc"
