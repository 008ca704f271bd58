#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace fuzz_input {

namespace {

const std::string &folder()
{
    // In memory when the system offers it: the files are rewritten for
    // every input, thousands of times a second.
    static const std::string folder = [] {
        std::string pattern
            = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/frasorio-fuzz-XXXXXX" : "/tmp/frasorio-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return folder;
}

void writeFile(const std::string &path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::abort();
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written <= 0)
            std::abort();
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(fd);
}

} // namespace

BookPair split(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const auto at = input.find(kSeparator);
    if (at == std::string_view::npos)
        return { std::string(input), std::string(input) };
    return { std::string(input.substr(0, at)), std::string(input.substr(at + kSeparator.size())) };
}

std::string writePair(const BookPair &pair, const char *bookName, const char *companionName)
{
    const std::string book = folder() + "/" + bookName;
    writeFile(book, pair.book);
    writeFile(folder() + "/" + companionName, pair.companion);
    return book;
}

} // namespace fuzz_input
