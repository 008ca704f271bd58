// SPDX-License-Identifier: GPL-3.0-or-later
// The EPUB's ZIP container against hostile archives: bombs refused before
// they are inflated, members whose stream disagrees with the directory.

#include "book_error.h"
#include "epub_archive.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

namespace {

// One archive entry. statedSize lets a row make the central directory state a size different from
// what the deflated stream really holds.
struct Member
{
    QByteArray name;
    QByteArray bytes;
    quint64 statedSize = 0; // 0: the real size
};
using Members = QList<Member>;

// Writes the members deflated, then overwrites the sizes the central
// directory states where a member asks for another size.
bool writeArchive(const QString &path, const Members &members)
{
    int error = 0;
    // ZIP_TRUNCATE builds a fresh archive even if a file already exists at the path.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const Member &member : members) {
        // With freep set to 0, libzip does not take the buffer and reads it only at zip_close. The
        // members list must therefore stay alive until then, which holds because it outlives the
        // whole function.
        zip_source_t *source
            = zip_source_buffer(archive, member.bytes.constData(), zip_uint64_t(member.bytes.size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, member.name.constData(), source, 0) : -1;
        // Deflate at level 9, so that highly repetitive members such as the 2 MiB of blanks pack
        // far beyond the 100:1 ratio check.
        if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) < 0) {
            zip_source_free(source);
            // On failure the archive is discarded, so nothing is left written at the path.
            zip_discard(archive);
            return false;
        }
    }
    // The file exists on disk only after zip_close, so the size patching has to come after it.
    if (zip_close(archive) != 0)
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The file is patched in memory and written back from offset 0. Its length never changes, so
    // the write replaces it byte for byte.
    QByteArray bytes = file.readAll();
    for (const Member &member : members) {
        if (member.statedSize == 0)
            continue;
        // Central directory entries: the uncompressed size at offset 24,
        // the name at offset 46.
        for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
            if (bytes.mid(at + 46, member.name.size()) != member.name)
                continue;
            // Only the central directory's 32-bit size is rewritten, least significant byte first,
            // and the local header is left as it is. For example, (64 << 20) + 1 = 0x04000001 is
            // written as 01 00 00 04.
            quint32 size = quint32(member.statedSize);
            for (int i = 0; i < 4; ++i)
                bytes[at + 24 + i] = char((size >> (8 * i)) & 0xFF);
        }
    }
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// 80,000 bytes: a 40-byte line repeated 2000 times.
const QByteArray kPage = QByteArray("<p>Una riga di testo che si ripete.</p>\n").repeated(2000);

} // namespace

Q_DECLARE_METATYPE(Members)

class TestEpubArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsMembers();
    void refuses_data();
    void refuses();
    void refusesTooManyMembers();
    void memberReadAgainCountsOnce();
};

void TestEpubArchive::readsMembers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("libro.epub");
    QVERIFY(writeArchive(path, { { "a.xhtml", kPage }, { "b.xhtml", "<p>b</p>" } }));

    const book_tools::EpubArchive archive(path.toStdString());

    QCOMPARE(QByteArray::fromStdString(archive.read("a.xhtml")), kPage);
    QCOMPARE(QByteArray::fromStdString(archive.read("b.xhtml")), QByteArray("<p>b</p>"));
}

void TestEpubArchive::refuses_data()
{
    QTest::addColumn<Members>("members");
    QTest::addColumn<QByteArray>("member"); // the one read last
    QTest::addColumn<bool>("smallLimits"); // 1 MiB a member, 2 MiB in all, no ratio
    QTest::addColumn<QByteArray>("error");

    // (64u << 20) + 1 is one byte over 64 MiB, so the stated size alone exceeds the default member
    // limit.
    QTest::newRow("stated size over the limit")
        << Members { { "a.xhtml", kPage, (64u << 20) + 1 } } << QByteArray("a.xhtml") << false
        << QByteArray("inflates to more than 64 MiB; not read");
    // 2 << 20 is 2 MiB of blanks, which level-9 deflate packs to a tiny fraction of that size.
    QTest::newRow("packed more than 100:1")
        << Members { { "a.xhtml", QByteArray(2 << 20, ' ') } } << QByteArray("a.xhtml") << false
        << QByteArray("inflates to more than 100 times its packed size; not read");
    // The directory states 1000 bytes while the stream inflates to 80,000, so the reader has to
    // notice the stream running past its stated size.
    QTest::newRow("stream longer than stated")
        << Members { { "a.xhtml", kPage, 1000 } } << QByteArray("a.xhtml") << false
        << QByteArray("the archive is damaged: the member holds more than "
                      "its directory says; not read");
    // The directory states 160,000 bytes while the stream ends at 80,000.
    QTest::newRow("stream shorter than stated")
        << Members { { "a.xhtml", kPage, quint64(kPage.size()) * 2 } } << QByteArray("a.xhtml") << false
        << QByteArray("the archive is damaged: the member holds less than its directory says; not read");
    const QByteArray mebibyte(1 << 20, 'a');
    // a and b are exactly 1 MiB each, which the 1 MiB member limit allows, and together they reach
    // the 2 MiB archive total exactly. The 8 bytes of c then push the total over. The huge ratio
    // limit keeps the megabytes of 'a' from being refused as a bomb.
    QTest::newRow("members together over the limit")
        << Members { { "a.xhtml", mebibyte }, { "b.xhtml", mebibyte }, { "c.xhtml", "<p>c</p>" } }
        << QByteArray("c.xhtml") << true << QByteArray("inflates the archive to more than 2 MiB; not read");
    // 1 MiB plus one byte: one over the small member limit.
    QTest::newRow("one member over a small limit")
        << Members { { "a.xhtml", mebibyte + "a" } } << QByteArray("a.xhtml") << true
        << QByteArray("inflates to more than 1 MiB; not read");
}

// Every member before the last one is read first.
void TestEpubArchive::refuses()
{
    QFETCH(Members, members);
    QFETCH(QByteArray, member);
    QFETCH(bool, smallLimits);
    QFETCH(QByteArray, error);
    QTemporaryDir dir;
    const QString path = dir.filePath("libro.epub");
    QVERIFY(writeArchive(path, members));
    book_tools::ArchiveLimits limits;
    if (smallLimits) {
        limits.memberBytes = 1 << 20;
        limits.archiveBytes = 2 << 20;
        limits.ratio = 1ULL << 40;
    }
    const book_tools::EpubArchive archive(path.toStdString(), std::nullopt, limits);
    // The other members are read first so that their sizes already count toward the archive total
    // when the last one is read.
    for (const Member &other : members) {
        if (other.name != member)
            QVERIFY(!archive.read(other.name.toStdString()).empty());
    }

    try {
        archive.read(member.toStdString());
        QFAIL("read");
    } catch (const book::BookError &e) {
        QCOMPARE(QByteArray(e.what()), error);
        // The error's path is the archive path in local 8-bit encoding, a colon, then the member
        // name.
        QCOMPARE(QByteArray::fromStdString(e.path()), QFile::encodeName(path) + ":" + member);
    }
}

void TestEpubArchive::refusesTooManyMembers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("libro.epub");
    Members members;
    // Eleven one-byte members named "0" to "10" against a limit of 10; the refusal comes from the
    // constructor, before any member is read.
    for (int i = 0; i < 11; ++i)
        members.append({ QByteArray::number(i), "x" });
    QVERIFY(writeArchive(path, members));
    book_tools::ArchiveLimits limits;
    limits.members = 10;

    try {
        book_tools::EpubArchive archive(path.toStdString(), std::nullopt, limits);
        QFAIL("opened");
    } catch (const book::BookError &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("the archive has more than 10 members; not read"));
    }
}

// The import reads each page twice (for its notes, then its text).
void TestEpubArchive::memberReadAgainCountsOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("libro.epub");
    const QByteArray mebibyte(1 << 20, 'a');
    QVERIFY(writeArchive(path, { { "a.xhtml", mebibyte }, { "b.xhtml", "<p>b</p>" } }));
    book_tools::ArchiveLimits limits;
    // This allows one read of a (1 MiB) plus the 8 bytes of b. If each repeated read of a counted
    // again, the second read would already pass the limit, and three reads would total 3 MiB.
    limits.archiveBytes = (1 << 20) + 100;
    limits.ratio = 1ULL << 40;
    const book_tools::EpubArchive archive(path.toStdString(), std::nullopt, limits);

    for (int i = 0; i < 3; ++i)
        QCOMPARE(archive.read("a.xhtml").size(), std::size_t(mebibyte.size()));
    QCOMPARE(archive.read("b.xhtml"), std::string("<p>b</p>"));
}

QTEST_GUILESS_MAIN(TestEpubArchive)
#include "test_epub_archive.moc"
