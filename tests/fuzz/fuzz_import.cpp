// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_import.h"

#include "book_writer.h"
#include "character_repair.h"
#include "companion_builder.h"
#include "pair_check.h"
#include "pair_properties.h"
#include "source_check.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz_import {

namespace {

// Prints what went wrong and aborts, so that the fuzzer records the input as a crash.
[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

} // namespace

void checkImported(const book_tools::SourceReading &reading, std::uint32_t seed)
{
    using namespace book_tools;
    // A reading with errors is one that import refuses, so there is no pair to test.
    if (countErrors(reading.findings) > 0)
        return;
    // The repairs "import" makes before it writes: a chapter name's
    // parentheses become brackets, characters without a Windows-1252 form
    // are errors.
    SourceBook source = reading.book;
    // The repairs act on a copy, in this order; any error that they or the source check report
    // ends the test quietly.
    if (countErrors(repairChapterNames(source, "fonte")) > 0
        || countErrors(repairCharacters(source, "fonte", false)) > 0
        || countErrors(checkSourceBook(source)) > 0)
        return;
    const TextFile book = textFileFromRawLines("libro.txt", bookFileLines(source));
    // The seed goes on to buildCompanionLines; the fuzz targets pass the input's size as the seed.
    const TextFile companion = textFileFromRawLines("libro.tx2", buildCompanionLines(book, seed));
    const Diagnostics findings = checkPairText(book, companion);
    for (const Diagnostic &finding : findings) {
        // Only errors fail here; warnings go on with the rest of the findings to brokenPromise.
        if (finding.severity == Severity::Error)
            fail("the imported pair fails the check: " + formatDiagnostic(finding));
    }
    if (const std::string broken = pairproperties::brokenPromise(book, companion, findings); !broken.empty())
        fail(broken);
}

} // namespace fuzz_import
