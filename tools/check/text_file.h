// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace book_tools {

// A book or companion file held whole in memory, split into lines the way
// book::LineReader splits it. Index i holds line number i + 1.
struct TextFile
{
    std::string path;
    std::vector<std::string> rawLines; // as stored: the LF and every CR kept
    std::vector<std::string> lines; // the text: LF and CRs dropped
};

// Reads the whole file. Throws book::BookError when it can't be opened or
// read.
TextFile readTextFile(const std::string &path);

// The same lines from the file's bytes in memory, as if read under that path.
TextFile textFileFromBytes(std::string path, std::string_view bytes);

// A file made of the given raw lines, as if read from disk under that path.
TextFile textFileFromRawLines(std::string path, std::vector<std::string> rawLines);

// The CRs and the LF that end a raw line; empty when it has no line end.
std::string_view lineEnd(std::string_view raw);

} // namespace book_tools
