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
#include <string>
#include <string_view>
#include <vector>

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
    using namespace book_tools;
    const fuzz_input::BookPair pair = fuzz_input::split(data, size);
    const TextFile book = textFileFromBytes("libro.txt", pair.book);
    const TextFile companion = textFileFromBytes("libro.tx2", pair.companion);

    // Each file is checked once: the book's findings serve both promises,
    // as checkPairText would give them.
    const LineLayout bookLayout(book);
    const Diagnostics bookFindings = checkBookText(book, bookLayout);
    const auto pairFindings = [&](const TextFile &other) {
        Diagnostics findings = bookFindings;
        const Diagnostics otherFindings = checkCompanionText(book, bookLayout, other, LineLayout(other));
        findings.insert(findings.end(), otherFindings.begin(), otherFindings.end());
        return findings;
    };
    abortIfBroken(pairproperties::brokenPromise(book, companion, pairFindings(companion)));

    if (countErrors(bookFindings) == 0) {
        std::vector<std::string> lines;
        writeCompanionLines(book, bookLayout, static_cast<std::uint32_t>(size),
            [&lines](std::string_view raw) { lines.emplace_back(raw); });
        const TextFile built = textFileFromRawLines("libro.tx2", lines);
        const Diagnostics findings = pairFindings(built);
        if (countErrors(findings) != 0)
            std::abort();
        abortIfBroken(pairproperties::brokenPromise(book, built, findings));
    }
    return 0;
}
