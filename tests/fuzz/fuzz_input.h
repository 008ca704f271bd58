// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Turns one fuzz input into a book pair in memory. The input is the book
// file's bytes, then kSeparator, then the companion's; without a separator
// the companion is a copy of the book.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz_input {

inline constexpr std::string_view kSeparator = "\n@@tx2@@\n";

struct BookPair
{
    std::string_view book;
    std::string_view companion;
};

// Views into the input, which must outlive them.
BookPair split(const std::uint8_t *data, std::size_t size);

} // namespace fuzz_input
