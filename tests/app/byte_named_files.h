// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files whose names are given as bytes, which need not be UTF-8. Qt cannot
// name such files, so QTemporaryDir cannot remove them: they are removed
// here when the test ends, however it ends.

#include <QByteArray>
#include <QByteArrayList>

#include <fstream>
#include <unistd.h>

class ByteNamedFiles
{
public:
    ByteNamedFiles() = default;
    ByteNamedFiles(const ByteNamedFiles &) = delete;
    ByteNamedFiles &operator=(const ByteNamedFiles &) = delete;
    ~ByteNamedFiles()
    {
        for (const QByteArray &path : m_paths)
            ::unlink(path.constData());
    }

    // False when the file cannot be written whole.
    bool write(const QByteArray &path, const QByteArray &bytes)
    {
        m_paths.append(path);
        std::ofstream file(path.toStdString(), std::ios::binary);
        file.write(bytes.constData(), bytes.size());
        return bool(file.flush());
    }

private:
    QByteArrayList m_paths;
};
