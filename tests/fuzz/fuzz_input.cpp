// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_input.h"

namespace fuzz_input {

BookPair split(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    // Only the first separator splits the input; any later one stays in the companion's bytes.
    const auto at = input.find(kSeparator);
    // Without a separator, both views cover the whole input.
    if (at == std::string_view::npos)
        return { input, input };
    return { input.substr(0, at), input.substr(at + kSeparator.size()) };
}

} // namespace fuzz_input
