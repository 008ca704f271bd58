// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for the import tests: a source written into a temporary folder,
// imported there, and the tool's messages with the folder left out.

#include "book_file.h"
#include "tool_fixture.h"
#include "windows1252.h"

namespace import_fixture {

// The lines with "FOLDER/" taken out, so that messages can be compared.
inline QByteArrayList withoutFolder(QByteArrayList lines, const testsupport::BookPairFolder &dir)
{
    const QByteArray prefix = QFile::encodeName(dir.path()) + "/";
    for (QByteArray &line : lines)
        line.replace(prefix, "");
    return lines;
}

// Imports dir/sourceName into dir/libro.txt.
inline tool_fixture::ToolRun importSource(
    const testsupport::BookPairFolder &dir, const QString &sourceName, const QStringList &options = {})
{
    return tool_fixture::runCommand(
        QStringList { "import", dir.filePath(sourceName), dir.filePath("libro.txt") } + options);
}

// Section `section` of the book file at path, decoded, as the window reads it.
inline QStringList sectionLines(const QString &path, std::int32_t section)
{
    QStringList lines;
    book::loadSection(path.toStdString(), section,
        [&](const std::string &line) { lines.append(windows1252::decode(line)); });
    return lines;
}

#ifdef FIXTURES_DIR
// A fixture in tests/tools/fixtures, for the tests built with FIXTURES_DIR.
inline QString fixturePath(const QString &name)
{
    return QStringLiteral(FIXTURES_DIR "/") + name;
}
#endif

} // namespace import_fixture
