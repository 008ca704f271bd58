// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes "import" from Markdown, all in memory: the text read into a book,
// checked, written as a book pair and checked again.

#include "fuzz_import.h"
#include "markdown_source.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    fuzz_import::checkImported(book_tools::readMarkdownSource("fonte.md", bytes, {}), std::uint32_t(size));
    return 0;
}
