#pragma once

// Small helpers shared by the book tests: byte-exact fixture files and
// catching a BookError to look at its message.

#include "book_error.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace booktest {

inline std::string FilePath(const QTemporaryDir &dir, const QString &name)
{
    return dir.filePath(name).toStdString();
}

// Raw mode so that no line-end translation touches the fixture bytes.
inline bool WriteBytes(const std::string &path, const QByteArray &bytes)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

template <typename Action> std::optional<book::BookError> CaughtBookError(Action &&action)
{
    try {
        action();
    } catch (const book::BookError &error) {
        return error;
    }
    return std::nullopt;
}

inline QString Message(const book::BookError &error)
{
    return QString::fromStdString(error.what());
}

inline QByteArray Bytes(const std::string &text)
{
    return QByteArray::fromStdString(text);
}

} // namespace booktest
