// SPDX-License-Identifier: GPL-3.0-or-later
// Where the user's own books are looked for, from the environment.

#include "user_book_folder.h"

#include <QTest>

#include <cstdlib>

// Qt runs `cleanup` after each test, so neither variable outlives a row.
class UserBookFolderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("HOME");
    }

    // `XDG_DATA_HOME` is used only when it is absolute, and its final slash is not doubled.
    // Otherwise the folder is `HOME` plus "/.local/share". The result is empty when `HOME` is
    // missing, empty or relative.
    void folderFromEnvironment_data()
    {
        // A null QByteArray leaves the variable unset.
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("XDG_DATA_HOME set")
            << QByteArray("/data") << QByteArray("/home/anna") << QByteArray("/data/frasorio/libri");
        QTest::newRow("XDG_DATA_HOME with a final slash")
            << QByteArray("/data/") << QByteArray("/home/anna") << QByteArray("/data/frasorio/libri");
        QTest::newRow("XDG_DATA_HOME unset") << QByteArray() << QByteArray("/home/anna")
                                             << QByteArray("/home/anna/.local/share/frasorio/libri");
        QTest::newRow("XDG_DATA_HOME empty") << QByteArray("") << QByteArray("/home/anna")
                                             << QByteArray("/home/anna/.local/share/frasorio/libri");
        QTest::newRow("XDG_DATA_HOME relative") << QByteArray("dati") << QByteArray("/home/anna/")
                                                << QByteArray("/home/anna/.local/share/frasorio/libri");
        // With an absolute `XDG_DATA_HOME`, `HOME` is not needed. The path bytes pass through with
        // no encoding conversion.
        QTest::newRow("bytes kept as they are")
            << QByteArray("/d\xe8/") << QByteArray() << QByteArray("/d\xe8/frasorio/libri");
        QTest::newRow("no HOME") << QByteArray() << QByteArray() << QByteArray("");
        QTest::newRow("HOME empty") << QByteArray("") << QByteArray("") << QByteArray("");
        QTest::newRow("HOME relative") << QByteArray() << QByteArray("anna") << QByteArray("");
    }

    void folderFromEnvironment()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, expected);
        // Clearing first means each row starts with both variables unset. `isNull` separates
        // "leave unset" from "set to empty", and those two cases are tested as distinct rows.
        cleanup();
        if (!dataHome.isNull())
            QVERIFY(::setenv("XDG_DATA_HOME", dataHome.constData(), 1) == 0);
        if (!home.isNull())
            QVERIFY(::setenv("HOME", home.constData(), 1) == 0);

        QCOMPARE(QByteArray::fromStdString(book::userBookFolder()), expected);
    }
};

QTEST_GUILESS_MAIN(UserBookFolderTest)
#include "test_user_book_folder.moc"
