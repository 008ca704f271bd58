// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a book and moving between its chapters.

#include "exercise_window.h"

#include "book_file.h"
#include "book_list.h"
#include "busy_cursor.h"
#include "chapter_limit.h"
#include "chapter_field.h"
#include "contents_list.h"
#include "text_pane.h"
#include "windows1252.h"

#include <QGroupBox>

namespace {

// Runs a read that hands lines to a sink, and gives the lines to `show`,
// also when the read fails half-way: what was read stays shown. A section
// read for a text pane is held to the chapter size limit; one beyond it is
// refused whole, and nothing of it is shown.
template <class Read, class Show>
void readLines(Read read, Show show, book::ChapterSizeLimit *limit = nullptr)
{
    QStringList lines;
    const book::LineSink sink = [&lines, limit](const std::string &line) {
        if (!limit || limit->add(line))
            lines.append(windows1252::decode(line));
    };
    try {
        read(sink);
        if (limit)
            limit->finish();
    } catch (...) {
        if (!limit || !limit->refused())
            show(lines);
        throw;
    }
    show(lines);
}

// As readLines, into a pane: the lines are gathered as bytes and decoded
// once, which costs a fraction of decoding and joining them line by line.
void appendSection(TextPane *pane, const std::string &path, int section, BusyCursor &busy)
{
    book::ChapterSizeLimit limit(section);
    std::string text;
    bool any = false;
    const auto show = [&] {
        if (!any)
            return;
        const QString decoded = windows1252::decode(text);
        busy.showFor(decoded.size());
        pane->appendText(decoded);
    };
    try {
        book::loadSection(path, section, [&](const std::string &line) {
            if (!limit.add(line))
                return;
            if (any)
                text += '\n';
            text += line;
            any = true;
        });
        limit.finish();
    } catch (...) {
        if (!limit.refused())
            show();
        throw;
    }
    show();
}

} // namespace

std::string TForm1::chosenBookPath() const
{
    const QByteArray path = CaricaSchemi->selectedPath();
    // With nothing chosen there is no file to open; say so as an open would.
    if (path.isEmpty())
        throw book::BookError("File not found");
    return path.toStdString();
}

void TForm1::reloadContents(const std::string &bookPath)
{
    Capitoli->clear();
    readLines([&](const book::LineSink &sink) { book::loadContents(bookPath, sink); },
        [this](const QStringList &entries) { Capitoli->addEntries(entries); });
}

void TForm1::CaricaSchemiClick()
{
    RichEdit1->clear();
    Memo2->clear();
    Memo3->clear();
    Italiano->clear();
    // Runs CapitolettiChange when the field did not show 1 yet, still with
    // the previous book's highest chapter number.
    m_guard.changeNested([this] { Capitoletti->setValue(1); });
    maximise();
    Capitoletti->setEnabled(true);
    const std::string bookPath = chosenBookPath();
    reloadContents(bookPath);
    BusyCursor busy;
    {
        book::LineReader reader(bookPath);
        Capitoletti->setMaximum(book::readCountLine(reader));
        book::FindSectionMarker(reader, Capitoletti->value());
        book::ChapterSizeLimit limit(Capitoletti->value());
        // The frame shows the title section's last line.
        readLines([&](const book::LineSink &sink) { book::ReadSectionLines(reader, sink); },
            [this, &busy](const QStringList &lines) {
                busy.showFor(lines);
                Memo2->appendLines(lines);
                if (!lines.isEmpty())
                    GroupBox1->setTitle(QLatin1Char(' ') + lines.last() + QLatin1Char(' '));
            },
            &limit);
    }
    appendSection(Italiano, book::CompanionPath(bookPath), Capitoletti->value(), busy);
    Capitoletti->setFocus();
    // Through section 2 back to 1: each change reloads, so section 1 ends up
    // shown once in each pane whatever the field showed before.
    m_guard.changeNested([this] { Capitoletti->setValue(2); });
    m_guard.changeNested([this] { Capitoletti->setValue(1); });
    Memo3->setFocus();
}

void TForm1::CapitolettiChange()
{
    RichEdit1->clear();
    Memo3->clear();
    reloadContents(chosenBookPath());
    const std::string text = windows1252::encode(Capitoletti->text());
    if (const auto chapter = book::parseInteger(text)) {
        if (*chapter >= 1 && *chapter <= Capitoletti->maximum()) {
            Memo2->clear();
            Italiano->clear();
            maximise();
            const std::string bookPath = chosenBookPath();
            BusyCursor busy;
            appendSection(Memo2, bookPath, *chapter, busy);
            appendSection(Italiano, book::CompanionPath(bookPath), *chapter, busy);
        } else {
            m_guard.changeNested([this] { Capitoletti->setText(QStringLiteral("1")); });
        }
    }
    Memo2->showFirstLine();
    Italiano->showFirstLine();
    RichEdit1->showFirstLine();
    Capitoletti->setFocus();
    Memo3->setFocus();
}

void TForm1::CapitoliChange()
{
    const int section = book::contentsEntrySection(windows1252::encode(Capitoli->currentText()));
    m_guard.changeNested([this, section] { Capitoletti->setValue(section); });
    RichEdit1->clear();
    Memo3->clear();
    Memo3->setFocus();
}
