// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What ties the tool's check to the window's reading: for a pair that
// "check" finds no error in, every section from 1 to the count line loads
// through the book library with the lines the check saw, in both files.
// Used by the fuzz targets and the tool's tests alike.

#include "diagnostic.h"
#include "text_file.h"

#include <string>
#include <string_view>

namespace pairproperties {

// The first way in which the pair, read from these bytes, breaks the
// promise above; empty when it keeps it or when the check finds an error.
std::string brokenPromise(std::string_view bookBytes, std::string_view companionBytes);

// The same for a pair held as lines (an import's or scramble's output).
std::string brokenPromise(const book_tools::TextFile &book, const book_tools::TextFile &companion);

// The same for a pair whose findings the caller has from checkPairText (or
// from checkBookText and checkCompanionText, in that order), so that the
// pair is not checked twice.
std::string brokenPromise(const book_tools::TextFile &book, const book_tools::TextFile &companion,
    const book_tools::Diagnostics &findings);

} // namespace pairproperties
