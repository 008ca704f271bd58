// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared set-up for the window scenarios: small book pairs written into a
// temporary folder (BookFolder), and a shown window whose error box records
// messages (WindowUnderTest).

#include "book_list.h"
#include "book_pair_fixture.h"
#include "chapter_field.h"
#include "contents_list.h"
#include "exercise_window.h"
#include "text_pane.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QtTest>

#include <memory>

using testsupport::crlfLines;

// The pair used by most scenarios: a title, a contents list and two
// chapters, one with Windows-1252 accents.
inline const QByteArray kBook = crlfLines({
    "Libro di prova",
    "4",
    "[1]",
    "Un titolo",
    "IL LIBRO DI PROVA",
    "----------",
    "[2]",
    "Titolo (1)",
    "Primo capitolo (3)",
    "Secondo capitolo (4)",
    "----------",
    "[3]",
    "uno due tre",
    "",
    "quattro cinque sei",
    "----------",
    "[4]",
    "perch\xe9 \xe8 cos\xec",
    "----------",
});

// The sample book with another count line.
inline QByteArray withCountLine(const QByteArray &count)
{
    return QByteArray(kBook).replace("\r\n4\r\n", "\r\n" + count + "\r\n");
}
inline const QByteArray kCompanion = crlfLines({
    "x",
    "x",
    "[1]",
    "titolo Un",
    "PROVA DI LIBRO IL",
    "----------",
    "[2]",
    "(1) Titolo",
    "capitolo Primo (3)",
    "(4) capitolo Secondo",
    "----------",
    "[3]",
    "tre due uno",
    "",
    "sei cinque quattro",
    "----------",
    "[4]",
    "cos\xec \xe8 perch\xe9",
    "----------",
});

// The temporary book folder the window scenarios write their pairs into.
class BookFolder : public testsupport::BookPairFolder
{
public:
    QString file(const QString &name) const { return filePath(name); }
};

// Types text key by key; letters beyond ASCII arrive as a keyboard layout
// that has them would send them.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A shown, active window listing the books of a folder.
struct WindowUnderTest
{
    explicit WindowUnderTest(const QString &folder)
    {
        window.setErrorReporter([this](const QString &message) { errors.append(message); });
        window.CaricaSchemi->setDirectory(folder);
        window.show();
        QApplication::setActiveWindow(&window);
        m_active = QTest::qWaitForWindowActive(&window);
        if (!m_active)
            qWarning("window did not become active");
    }

    // False when the window system did not make the window the active one.
    bool isActive() const { return m_active; }

    // A mouse click on the book's entry, as the learner picks it; false
    // when the list does not show the book once.
    bool clickBook(const QString &name)
    {
        const auto items = window.CaricaSchemi->findItems(name, Qt::MatchExactly);
        if (items.size() != 1)
            return false;
        const QRect area = window.CaricaSchemi->visualItemRect(items.first());
        QTest::mouseClick(window.CaricaSchemi->viewport(), Qt::LeftButton, {}, area.center());
        return true;
    }

    // Replaces the chapter field's text by typing, as the learner does.
    void typeChapter(const QString &text)
    {
        ChapterField *field = window.Capitoletti;
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }

    // A mouse click on entry `row` of the opened contents list; false when
    // the list does not open.
    bool pickEntry(int row)
    {
        ContentsList *list = window.Capitoli;
        list->showPopup();
        QAbstractItemView *view = list->view();
        if (!QTest::qWaitForWindowExposed(view->window()))
            return false;
        const QRect area = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, area.center());
        return true;
    }

    QStringList contentsEntries() const
    {
        QStringList entries;
        for (int i = 0; i < window.Capitoli->count(); ++i)
            entries.append(window.Capitoli->itemText(i));
        return entries;
    }

    TForm1 window;
    QStringList errors;

private:
    bool m_active = false;
};

namespace window_fixture_detail {

// Holds the folder so that the pair is written before the window lists it.
struct WrittenPair
{
    WrittenPair(const QString &baseName, const QByteArray &book, const QByteArray &companion)
        : written(folder.writePair(baseName, book, companion))
    {
    }

    BookFolder folder;
    bool written;
};

} // namespace window_fixture_detail

// A shown window over a folder of its own holding one book pair (the
// sample pair as Prova unless told otherwise), nothing chosen yet.
// isReady() is false when the pair could not be written or the window did
// not become active; check it first.
class WindowOverPair : private window_fixture_detail::WrittenPair, public WindowUnderTest
{
public:
    explicit WindowOverPair(const QString &baseName = QStringLiteral("Prova"), const QByteArray &book = kBook,
        const QByteArray &companion = kCompanion)
        : WrittenPair(baseName, book, companion)
        , WindowUnderTest(WrittenPair::folder.path())
    {
    }

    bool isReady() const { return written && isActive(); }
    const BookFolder &folder() const { return WrittenPair::folder; }
};

// Where most scenarios start: a WindowOverPair with the book clicked and,
// unless `chapter` is empty, that chapter typed. isOpen() is false when any
// of these steps failed; check it first.
class WindowOverBook : public WindowOverPair
{
public:
    explicit WindowOverBook(const QString &chapter = {}, const QString &baseName = QStringLiteral("Prova"),
        const QByteArray &book = kBook, const QByteArray &companion = kCompanion)
        : WindowOverPair(baseName, book, companion)
    {
        m_open = isReady() && clickBook(baseName + QStringLiteral(".txt"));
        if (m_open && !chapter.isEmpty()) {
            typeChapter(chapter);
            m_open = window.Capitoletti->text() == chapter;
        }
    }

    bool isOpen() const { return m_open; }

private:
    bool m_open = false;
};
