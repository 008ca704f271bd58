#pragma once

// Small helpers shared by the book tests: the folder fixture, and catching
// a BookError to look at its message.

#include "book_error.h"
#include "book_pair_fixture.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace booktest {

using testsupport::BookPairFolder;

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
