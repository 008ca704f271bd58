// SPDX-License-Identifier: GPL-3.0-or-later
#include "handler_guard.h"

#include "book_error.h"
#include "windows1252.h"

#include <QScopedValueRollback>

#include <new>
#include <utility>

HandlerGuard::HandlerGuard(Reporter reporter)
    : m_report(std::move(reporter))
{
}

void HandlerGuard::setReporter(Reporter reporter)
{
    m_report = std::move(reporter);
}

void HandlerGuard::run(const std::function<void()> &handler) noexcept
{
    {
        const QScopedValueRollback depth(m_depth, m_depth + 1);
        try {
            handler();
        } catch (...) {
            // An outer handler that went on after a nested failure keeps
            // the first one: that is the one the learner must read.
            if (!m_failure)
                m_failure = std::current_exception();
        }
    }
    if (m_depth > 0 || !m_failure)
        return;
    const std::exception_ptr failure = std::exchange(m_failure, nullptr);
    try {
        m_report(failureMessage(failure));
    } catch (...) {
        // The box itself failed, most likely for want of memory: there is
        // nothing left to show it with.
    }
}

QString failureMessage(const std::exception_ptr &failure)
{
    const QString unexpected = QStringLiteral("Unexpected error");
    try {
        std::rethrow_exception(failure);
    } catch (const book::BookError &error) {
        return windows1252::decode(error.what());
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception &error) {
        const QString text = windows1252::decode(error.what()).trimmed();
        return text.contains(QLatin1Char(' ')) ? text : unexpected;
    } catch (...) {
        return unexpected;
    }
}
