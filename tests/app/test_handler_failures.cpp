// SPDX-License-Identifier: GPL-3.0-or-later
// Failures in handlers run nested inside other handlers: each one ends the
// handler that made the change, at that statement; the error box shows once;
// the panes, the chapter field and the focus stay as the statements before
// the failure left them; the next action works.

#include "window_fixture.h"

#include <QCheckBox>

namespace {

const QStringList kSection1 { "Un titolo", "IL LIBRO DI PROVA" };
const QStringList kScrambled1 { "titolo Un", "PROVA DI LIBRO IL" };
const QStringList kSection2 { "Titolo (1)", "Primo capitolo (3)", "Secondo capitolo (4)" };
const QStringList kSection4 { QString::fromUtf8("perché è così") };
const QStringList kScrambled4 { QString::fromUtf8("così è perché") };

// The control holding the keyboard focus, an inner part (the chapter
// field's line edit) counting as its control.
QString focusedControl(const TForm1 &window)
{
    QWidget *focus = QApplication::focusWidget();
    while (focus && focus->parentWidget() && focus->parentWidget() != window.GroupBox1)
        focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
}

} // namespace

class HandlerFailuresTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Steps: "click" the book; "drop companion" now, or "drop companion on
    // load" as soon as the book click has filled the scrambled pane (the
    // companion then goes missing half-way through the click); "type X" in
    // the chapter field; "pick N" in the contents list.
    void nestedFailure_data()
    {
        QTest::addColumn<QByteArray>("book");
        QTest::addColumn<QByteArray>("companion");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("reference");
        QTest::addColumn<QStringList>("scrambled");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("error");

        const QStringList none;
        const QString notFound = QStringLiteral("File not found");
        QTest::newRow("book click, its chapter change")
            << kBook << QByteArray(kCompanion).replace("[2]", "[22]") << QStringList { "click" } << kSection2
            << none << "2"
            << "Capitoletti"
            << "Section [2] not found";
        // Count line 1: the change to 2 is not clamped, and the change to
        // 2 sets "1", which loads section 1 without the companion.
        QTest::newRow("book click, the change inside its chapter change")
            << withCountLine("1") << kCompanion << QStringList { "drop companion on load", "click" }
            << kSection1 << none << "1"
            << "Capitoletti" << notFound;
        QTest::newRow("contents pick, its chapter change")
            << kBook << kCompanion << QStringList { "click", "drop companion", "pick 2" } << kSection4 << none
            << "4"
            << "Capitoli" << notFound;
        QTest::newRow("contents pick, the change inside its chapter change")
            << withCountLine("1") << kCompanion << QStringList { "click", "drop companion", "pick 2" }
            << kSection1 << none << "1"
            << "Capitoli" << notFound;
        QTest::newRow("typed chapter")
            << kBook << kCompanion << QStringList { "click", "drop companion", "type 4" } << kSection4 << none
            << "4"
            << "Capitoletti" << notFound;
        QTest::newRow("typed chapter, the change to 1 it makes")
            << kBook << kCompanion << QStringList { "click", "drop companion", "type 9" } << kSection1 << none
            << "1"
            << "Capitoletti" << notFound;
    }

    void nestedFailure()
    {
        QFETCH(QByteArray, book);
        QFETCH(QByteArray, companion);
        QFETCH(QStringList, steps);

        BookFolder folder;
        QVERIFY(folder.writePair(QStringLiteral("Prova"), book, companion));
        const QString companionPath = folder.file(QStringLiteral("Prova.tx2"));
        WindowUnderTest ui(folder.path());
        QStringList stateAtReport;
        ui.window.setErrorReporter([&](const QString &message) {
            ui.errors.append(message);
            stateAtReport = QStringList { ui.window.Capitoletti->text(), focusedControl(ui.window) };
        });

        for (const QString &step : steps) {
            const QString argument = step.section(QLatin1Char(' '), 1);
            if (step == QLatin1String("click")) {
                QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));
            } else if (step == QLatin1String("drop companion")) {
                QVERIFY(QFile::remove(companionPath));
            } else if (step == QLatin1String("drop companion on load")) {
                connect(ui.window.Italiano, &QPlainTextEdit::textChanged, this, [&] {
                    if (!ui.window.Italiano->toPlainText().isEmpty() && QFile::exists(companionPath))
                        QFile::remove(companionPath);
                });
            } else if (step.startsWith(QLatin1String("type "))) {
                ui.typeChapter(argument);
            } else if (step.startsWith(QLatin1String("pick "))) {
                // The learner's click that opens the list gives it the focus.
                ui.window.Capitoli->setFocus();
                QVERIFY(ui.pickEntry(argument.toInt()));
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
        }

        QTEST(ui.window.Memo2->displayedLines(), "reference");
        QTEST(ui.window.Italiano->displayedLines(), "scrambled");
        QTEST(ui.window.Capitoletti->text(), "chapter");
        QTEST(focusedControl(ui.window), "focus");
        QFETCH(QString, error);
        QCOMPARE(ui.errors, QStringList { error });
        QVERIFY(ui.window.Memo3->toPlainText().isEmpty());
        QVERIFY(ui.window.RichEdit1->toPlainText().isEmpty());
        // The box comes once every handler has ended.
        QCOMPARE(stateAtReport, (QStringList { ui.window.Capitoletti->text(), focusedControl(ui.window) }));

        // Nothing is left half-done: with the companion back, a chapter loads.
        disconnect(ui.window.Italiano, nullptr, this, nullptr);
        QVERIFY(folder.write(QStringLiteral("Prova.tx2"), kCompanion));
        ui.errors.clear();
        QVERIFY(ui.clickBook(QStringLiteral("Prova.txt")));
        QCOMPARE(ui.window.Italiano->displayedLines(), kScrambled1);
        QCOMPARE(ui.errors, QStringList());
        QCOMPARE(QApplication::focusWidget(), ui.window.Memo3);
    }
};

QTEST_MAIN(HandlerFailuresTest)
#include "test_handler_failures.moc"
