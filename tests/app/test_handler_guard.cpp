// SPDX-License-Identifier: GPL-3.0-or-later
// The handler guard: failures kept from Qt, nested handlers ended at the
// statement that ran them, one report when the outermost handler ends, and
// plain messages for failures that are not the program's own.

#include "book_error.h"
#include "handler_guard.h"

#include <QtTest>

#include <new>
#include <stdexcept>
#include <typeinfo>

Q_DECLARE_METATYPE(std::exception_ptr)

class HandlerGuardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failureMessages_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the program's own")
            << std::make_exception_ptr(book::BookError("File not found")) << QStringLiteral("File not found");
        QTest::newRow("the program's own, Windows-1252")
            << std::make_exception_ptr(book::BookError("'perch\xe9' is not a valid integer value"))
            << QStringLiteral("'perché' is not a valid integer value");
        QTest::newRow("out of memory")
            << std::make_exception_ptr(std::bad_alloc()) << QStringLiteral("Out of memory");
        QTest::newRow("array too long")
            << std::make_exception_ptr(std::bad_array_new_length()) << QStringLiteral("Out of memory");
        QTest::newRow("library message") << std::make_exception_ptr(std::runtime_error("Disk quota exceeded"))
                                         << QStringLiteral("Disk quota exceeded");
        QTest::newRow("library type name")
            << std::make_exception_ptr(std::bad_cast()) << QStringLiteral("Unexpected error");
        QTest::newRow("empty library message")
            << std::make_exception_ptr(std::logic_error("")) << QStringLiteral("Unexpected error");
        QTest::newRow("not an exception class")
            << std::make_exception_ptr(42) << QStringLiteral("Unexpected error");
    }

    void failureMessages()
    {
        QFETCH(std::exception_ptr, failure);
        QTEST(failureMessage(failure), "expected");
    }

    // depth 0 is a handler Qt called; each further depth a handler fired by
    // a statement of the one around it, as a change event is.
    void nestedFailureEndsEveryHandlerAtItsStatement_data()
    {
        QTest::addColumn<int>("failingDepth");
        QTest::newRow("outermost") << 0;
        QTest::newRow("nested") << 1;
        QTest::newRow("nested twice") << 2;
    }

    void nestedFailureEndsEveryHandlerAtItsStatement()
    {
        QFETCH(int, failingDepth);
        QStringList events;
        HandlerGuard guard(
            [&events](const QString &message) { events.append(QStringLiteral("report ") + message); });

        std::function<void(int)> handler = [&](int depth) {
            events.append(QStringLiteral("start %1").arg(depth));
            if (depth == failingDepth)
                throw book::BookError("Section [2] not found");
            guard.changeNested([&] {
                // What Qt's signal emission would run after the nested
                // handler: it must be reached, nothing unwinds through it.
                guard.run([&] { handler(depth + 1); });
                events.append(QStringLiteral("emission %1 returned").arg(depth));
            });
            events.append(QStringLiteral("end %1").arg(depth));
        };

        guard.run([&] { handler(0); });

        QStringList expected;
        for (int depth = 0; depth <= failingDepth; ++depth)
            expected.append(QStringLiteral("start %1").arg(depth));
        for (int depth = failingDepth - 1; depth >= 0; --depth)
            expected.append(QStringLiteral("emission %1 returned").arg(depth));
        expected.append(QStringLiteral("report Section [2] not found"));
        QCOMPARE(events, expected);
    }

    void failureIsForgottenOnceReported()
    {
        QStringList reports;
        HandlerGuard guard([&reports](const QString &message) { reports.append(message); });

        guard.run([&] { guard.changeNested([&] { guard.run([] { throw std::bad_alloc(); }); }); });
        bool finished = false;
        guard.run([&] {
            guard.changeNested([&] { guard.run([] {}); });
            finished = true;
        });

        QCOMPARE(reports, QStringList { QStringLiteral("Out of memory") });
        QVERIFY(finished);
    }

    void reporterFailureStaysInside()
    {
        HandlerGuard guard([](const QString &) { throw std::bad_alloc(); });
        guard.run([] { throw book::BookError("File not found"); });
        // Reaching this line is the check: run() must not let it out.
        QStringList reports;
        guard.setReporter([&reports](const QString &message) { reports.append(message); });
        guard.run([] { throw book::BookError("File not found"); });
        QCOMPARE(reports, QStringList { QStringLiteral("File not found") });
    }
};

QTEST_MAIN(HandlerGuardTest)
#include "test_handler_guard.moc"
