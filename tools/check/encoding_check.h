// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostic.h"
#include "text_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace book_tools {

// True when the bytes are well-formed UTF-8 (QStringDecoder): no overlong
// forms, no surrogates, nothing above U+10FFFF, no sequence cut short.
bool isValidUtf8(std::string_view bytes);

// Books are read as Windows-1252, so a file saved as UTF-8 shows its accented
// letters wrongly. Fed a file's raw lines in order, it gives a warning when
// the file starts with a byte-order mark, or is valid UTF-8 holding
// non-ASCII bytes (at the first line holding them); nothing otherwise.
class EncodingScan
{
public:
    void addRawLine(std::string_view raw);
    std::optional<Diagnostic> warning(const std::string &path) const;

private:
    long m_lines = 0;
    bool m_byteOrderMark = false;
    bool m_notUtf8 = false;
    long m_firstNonAscii = 0;
};

// EncodingScan over the whole file. Throws book::BookError when it can't
// be read.
std::optional<Diagnostic> encodingWarning(const TextFile &file);

} // namespace book_tools
