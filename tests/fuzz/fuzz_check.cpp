// Fuzzes the authoring tool's "check" on one book pair, and the promise
// that "scramble" relies on: a book that check finds no error in gets a
// built companion that check finds no error in either.

#include "book_check.h"
#include "check_command.h"
#include "companion_builder.h"
#include "companion_check.h"
#include "fuzz_input.h"
#include "text_file.h"

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzz_input::BookPair pair = fuzz_input::split(data, size);
    const std::string bookPath = fuzz_input::writePair(pair, "libro.txt", "libro.TX2");

    std::ostringstream report;
    const int status = book_tools::runCheck({ bookPath }, report);
    if (status != 0 && status != 1)
        std::abort();

    const book_tools::TextFile book = book_tools::readTextFile(bookPath);
    if (book_tools::countErrors(book_tools::checkBookText(book)) == 0) {
        const auto companion = book_tools::textFileFromRawLines(
            "libro.tx2", book_tools::buildCompanionLines(book, static_cast<std::uint32_t>(size)));
        if (book_tools::countErrors(book_tools::checkCompanionText(book, companion)) != 0)
            std::abort();
    }
    return 0;
}
