#pragma once

// Turns one fuzz input into a book pair on disk. The input is the book
// file's bytes, then kSeparator, then the companion's; without a separator
// the companion is a copy of the book. The files live in one private folder
// for the whole run and are rewritten for every input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz_input {

inline constexpr std::string_view kSeparator = "\n@@tx2@@\n";

struct BookPair
{
    std::string book;
    std::string companion;
};

BookPair split(const std::uint8_t *data, std::size_t size);

// Writes the pair as "<folder>/<bookName>" and "<folder>/<companionName>"
// and returns the book's path. Aborts when the files cannot be written.
std::string writePair(const BookPair &pair, const char *bookName, const char *companionName);

} // namespace fuzz_input
