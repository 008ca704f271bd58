// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure_message.h"

#include <new>

namespace book_tools {

std::string failureMessage(const std::exception_ptr &failure)
{
    const std::string unexpected = "unexpected error";
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc &) {
        return "out of memory";
    } catch (const std::exception &error) {
        // The standard library's own texts are single words such as
        // "basic_string::_M_create" or "vector::reserve".
        const std::string text = error.what();
        return text.find(' ') != std::string::npos ? text : unexpected;
    } catch (...) {
        return unexpected;
    }
}

} // namespace book_tools
