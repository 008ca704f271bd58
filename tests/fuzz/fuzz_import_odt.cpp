// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes "import" from OpenDocument, all in memory: the document's bytes read into a
// book, checked, written as a book pair and checked again.

#include "fuzz_import.h"
#include "source_reader.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    fuzz_import::checkImported(
        book_tools::readDocumentSource("fonte.odt", bytes, book_tools::SourceFormat::OpenDocument, {}),
        std::uint32_t(size));
    return 0;
}
