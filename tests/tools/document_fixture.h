// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for the document readers' tests: a small archive built in
// memory, and a reader's lines written out so a table can name them.

#include "chapter_ranges.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <zip.h>

#include <utility>
#include <vector>

namespace document_fixture {

using Members = QList<std::pair<QByteArray, QByteArray>>; // name, bytes

// The ZIP archive of the members, stored as given; empty when libzip fails.
inline QByteArray zipArchive(const Members &members)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        return {};
    }
    zip_source_keep(buffer);
    for (const auto &[name, bytes] : members) {
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(archive, name.constData(), source, 0) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            zip_source_free(buffer);
            return {};
        }
    }
    QByteArray result;
    if (zip_close(archive) == 0 && zip_source_open(buffer) == 0) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_source_stat(buffer, &stat) == 0) {
            result.resize(qsizetype(stat.size));
            if (zip_source_read(buffer, result.data(), stat.size) != zip_int64_t(stat.size))
                result.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return result;
}

// Each line as "LEVEL|TEXT": "2|Il saluto" for a heading of level 2,
// "0|..." for text.
inline QStringList linesOf(const std::vector<book_tools::ReadingLine> &lines)
{
    QStringList written;
    for (const book_tools::ReadingLine &line : lines)
        written.append(QString::number(line.headingLevel) + "|" + QString::fromStdU32String(line.text.text));
    return written;
}

} // namespace document_fixture
