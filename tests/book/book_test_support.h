// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers shared by the book tests: the folder fixture, readers over
// the same bytes from memory and from a file, and catching a BookError to
// look at its message.

#include "book_error.h"
#include "book_pair_fixture.h"
#include "line_reader.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace booktest {

using testsupport::BookPairFolder;

template <typename Action> std::optional<book::BookError> caughtBookError(Action &&action)
{
    try {
        action();
    } catch (const book::BookError &error) {
        return error;
    }
    return std::nullopt;
}

inline QString messageOf(const book::BookError &error)
{
    return QString::fromStdString(error.what());
}

inline QByteArray bytesOf(const std::string &text)
{
    return QByteArray::fromStdString(text);
}

// The two ways to read a book's bytes, which must give the same lines.
enum class ReadFrom
{
    Memory,
    File
};

inline const char *nameOf(ReadFrom from)
{
    return from == ReadFrom::Memory ? "from memory" : "from a file";
}

// Opens readers over one text: in memory directly, or through a file
// "book.txt" written once, on first use.
class ReaderSource
{
public:
    explicit ReaderSource(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }

    std::unique_ptr<book::LineReader> open(ReadFrom from)
    {
        if (from == ReadFrom::Memory)
            return std::make_unique<book::LineReader>(
                std::string_view(m_bytes.constData(), size_t(m_bytes.size())), "book.txt");
        if (!m_dir) {
            m_dir.emplace();
            if (!m_dir->write("book.txt", m_bytes))
                throw std::runtime_error("cannot write the test file");
        }
        return std::make_unique<book::LineReader>(m_dir->nativePath("book.txt"));
    }

    // The path the reader's errors name.
    std::string path(ReadFrom from) const
    {
        return from == ReadFrom::Memory || !m_dir ? std::string("book.txt") : m_dir->nativePath("book.txt");
    }

private:
    QByteArray m_bytes;
    std::optional<BookPairFolder> m_dir;
};

} // namespace booktest
