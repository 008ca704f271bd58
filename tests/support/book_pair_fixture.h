// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A temporary folder for book files: pairs and single files written byte
// for byte (no line-end translation), read back, listed. Every write
// returns whether it worked, for the test body to check.

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace testsupport {

// Lines joined with CR LF, as the sample books store them.
inline QByteArray crlfLines(const QByteArrayList &lines)
{
    return lines.join("\r\n") + "\r\n";
}

// False when the file cannot be written whole.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// For names that are bytes in no particular encoding, which a QString
// cannot carry.
inline bool writeNativeFile(const std::string &path, const QByteArray &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    return file.write(bytes.constData(), bytes.size()) && file.flush();
}

// Empty when the file cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BookPairFolder
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // A path as the book library takes it: the folder's bytes, a slash,
    // then the name's bytes as they are.
    std::string nativePath(const QByteArray &name) const
    {
        return (QFile::encodeName(path()) + '/' + name).toStdString();
    }
    std::string nativePath(const QString &name) const { return nativePath(QFile::encodeName(name)); }
    std::string nativePath(const char *name) const { return nativePath(QByteArray(name)); }

    bool write(const QString &name, const QByteArray &bytes) const
    {
        return isValid() && writeFile(filePath(name), bytes);
    }

    // The book file BASE.txt and, unless `companion` is null, BASE.tx2.
    bool writePair(const QString &baseName, const QByteArray &book, const QByteArray &companion) const
    {
        return write(baseName + QStringLiteral(".txt"), book)
            && (companion.isNull() || write(baseName + QStringLiteral(".tx2"), companion));
    }

    // A file under a name of raw bytes (see nativePath).
    bool writeNative(const QByteArray &name, const QByteArray &bytes) const
    {
        return isValid() && writeNativeFile(nativePath(name), bytes);
    }

    bool makeFolder(const QString &name) const { return isValid() && QDir(path()).mkdir(name); }

    QByteArray read(const QString &name) const { return readFile(filePath(name)); }

    // Every entry of the folder, hidden ones included.
    QSet<QString> entries() const
    {
        const QStringList names
            = QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        return { names.begin(), names.end() };
    }

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
