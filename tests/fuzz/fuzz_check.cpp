// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the authoring tool's check on one book pair in memory, and the
// promises the window and "scramble" rely on: a pair that check finds no
// error in loads, section by section, through the book library with the
// lines the check saw; a book that check finds no error in gets a built
// companion that check finds no error in either.

#include "book_check.h"
#include "companion_builder.h"
#include "companion_check.h"
#include "fuzz_input.h"
#include "pair_properties.h"
#include "text_file.h"

#include <cstdio>
#include <cstdlib>

namespace {

void abortIfBroken(const std::string &broken)
{
    if (broken.empty())
        return;
    std::fprintf(stderr, "%s\n", broken.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fuzz_input::BookPair pair = fuzz_input::split(data, size);
    abortIfBroken(pairproperties::brokenPromise(pair.book, pair.companion));

    const book_tools::TextFile book = book_tools::textFileFromBytes("libro.txt", pair.book);
    if (book_tools::countErrors(book_tools::checkBookText(book)) == 0) {
        const auto companion = book_tools::textFileFromRawLines(
            "libro.tx2", book_tools::buildCompanionLines(book, static_cast<std::uint32_t>(size)));
        if (book_tools::countErrors(book_tools::checkCompanionText(book, companion)) != 0)
            std::abort();
        abortIfBroken(pairproperties::brokenPromise(book, companion));
    }
    return 0;
}
