// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>
#include <functional>

// Runs the window's event handlers so that no exception passes through Qt's
// signal emission or event dispatch.
//
// run() is the boundary of every slot and event handler: it catches what
// the handler throws and keeps it. A handler that runs nested inside
// another one (a change event fired by a statement of the outer handler)
// thus returns normally into Qt; the outer handler then ends at that
// statement, because it made the change through changeNested(), which
// throws the kept failure again. When the outermost handler has ended, the
// reporter receives the failure's message, once.
class HandlerGuard
{
public:
    using Reporter = std::function<void(const QString &message)>;

    explicit HandlerGuard(Reporter reporter);
    void setReporter(Reporter reporter);

    // Runs a handler called by Qt. Never throws.
    void run(const std::function<void()> &handler) noexcept;

    // Runs a statement of a handler that may fire another handler nested
    // inside it; when that handler failed, throws its failure here.
    template <class Statement> void changeNested(Statement statement)
    {
        statement();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    Reporter m_report;
    int m_depth = 0;
    std::exception_ptr m_failure;
};

// The error box's message for a failure: the program's own message; "Out
// of memory" when memory ran out; another library exception's own text, or
// "Unexpected error" where that text is no sentence (empty, or one word
// such as a type name); "Unexpected error" for anything else thrown.
QString failureMessage(const std::exception_ptr &failure);
