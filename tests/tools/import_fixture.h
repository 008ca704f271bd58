// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for the import tests: a source written into a temporary folder,
// imported there, and the tool's messages with the folder left out.

#include "tool_fixture.h"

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

} // namespace import_fixture
