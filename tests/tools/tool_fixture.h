// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for the frasorio-libro tests: the tool run in-process, and the
// small book its tests write into a BookPairFolder.

#include "book_pair_fixture.h"
#include "run_tool.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sstream>
#include <string>
#include <vector>

namespace tool_fixture {

using testsupport::BookPairFolder;

// Output lines without their LF; the bytes kept as they are.
inline QByteArrayList linesOf(const std::string &text)
{
    // split leaves an empty last item for a trailing LF; removing only that one keeps a real blank
    // last line. For example, "a\n\n" gives "a" and "", and "" gives an empty list.
    QByteArrayList lines = QByteArray::fromStdString(text).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The exit status, -1 until a run sets it, and the tool's stdout and stderr split into lines.
struct ToolRun
{
    int status = -1;
    QByteArrayList out;
    QByteArrayList err;
};

// Runs book_tools::runTool in-process with string streams in place of stdout and stderr, passing
// each argument as UTF-8 bytes.
inline ToolRun runCommand(const QStringList &args)
{
    std::vector<std::string> arguments;
    for (const QString &arg : args)
        arguments.push_back(arg.toStdString());
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = book_tools::runTool(arguments, out, err);
    run.out = linesOf(out.str());
    run.err = linesOf(err.str());
    return run;
}

// A small book whose pair passes the check without findings; line 14 holds
// a Windows-1252 letter. Tests derive broken pairs from it.
// clang-format off
inline const QByteArray kBook = "Libro di prova\n"   //  1
                                "3\n"                //  2
                                "[1]\n"              //  3
                                "Titolo\n"           //  4
                                "----------\n"       //  5
                                "\n"                 //  6
                                "[2]\n"              //  7
                                "Titolo (1)\n"       //  8
                                "Indice (2)\n"       //  9
                                "Capitolo (3)\n"     // 10
                                "----------\n"       // 11
                                "\n"                 // 12
                                "[3]\n"              // 13
                                "la casa \xe8"
                                " bella\n"           // 14
                                "il gatto dorme\n"   // 15
                                "----------\n";      // 16
// clang-format on

inline const QByteArray kCompanion = "Libro di prova\n"
                                     "3\n"
                                     "[1]\n"
                                     "Titolo\n"
                                     "----------\n"
                                     "\n"
                                     "[2]\n"
                                     "(1) Titolo\n"
                                     "(2) Indice\n"
                                     "(3) Capitolo\n"
                                     "----------\n"
                                     "\n"
                                     "[3]\n"
                                     "bella casa la \xe8\n"
                                     "dorme gatto il\n"
                                     "----------\n";

// bytes is taken by value, so the constant passed in is left as it is; every occurrence of before
// is replaced.
inline QByteArray replacedIn(QByteArray bytes, const QByteArray &before, const QByteArray &after)
{
    return bytes.replace(before, after);
}

} // namespace tool_fixture
