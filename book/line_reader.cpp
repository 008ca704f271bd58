// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_reader.h"

#include "book_error.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace book {

namespace {

constexpr std::size_t kMinBufferSize = 512;

// The number of LF bytes in [begin, end). In a book most lines are skipped
// and this count is most of what skipping them costs, so on x86-64 it
// compares sixteen bytes at a time.
long countLineEnds(const char *begin, const char *end)
{
    long count = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - begin >= 16) {
        // A byte-wide tally per lane holds at most 255 blocks before it is summed.
        const std::ptrdiff_t blocks = std::min<std::ptrdiff_t>((end - begin) / 16, 255);
        const char *const blocksEnd = begin + blocks * 16;
        __m128i tally = _mm_setzero_si128();
        for (; begin != blocksEnd; begin += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(begin));
            tally = _mm_sub_epi8(tally, _mm_cmpeq_epi8(bytes, lf));
        }
        const __m128i sums = _mm_sad_epu8(tally, _mm_setzero_si128());
        count += _mm_cvtsi128_si64(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    return count + std::count(begin, end, '\n');
}

std::string notRegularFileMessage(const std::string &path)
{
    const auto slash = path.rfind('/');
    return "'" + (slash == std::string::npos ? path : path.substr(slash + 1)) + "' is not a regular file";
}

bool isNotRegularFile(const std::string &path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

} // namespace

LineReader::LineReader(const std::string &path)
    : m_path(path)
{
    // O_NONBLOCK so that a FIFO without a writer cannot hold the open; it is
    // cleared once the descriptor is known to be a regular file.
    do {
        m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        const int openError = errno;
        // A socket cannot be opened at all (ENXIO); name the real reason.
        if (isNotRegularFile(path))
            throw BookError(notRegularFileMessage(path), path);
        throw BookError(fileErrorMessage(openError), path);
    }
    struct stat status;
    if (::fstat(m_fd, &status) != 0) {
        const int statError = errno;
        ::close(m_fd);
        throw BookError(fileErrorMessage(statError), path);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(m_fd);
        throw BookError(notRegularFileMessage(path), path);
    }
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int flagError = errno;
        ::close(m_fd);
        throw BookError(fileErrorMessage(flagError), path);
    }
    m_capacity = std::clamp(
        static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)), kMinBufferSize, kMaxReadSize);
    m_buffer = std::make_unique_for_overwrite<char[]>(m_capacity);
    m_data = m_buffer.get();
}

LineReader::LineReader(std::string_view bytes, std::string name)
    : m_path(std::move(name))
    , m_data(bytes.data())
    , m_end(bytes.size())
    , m_atEnd(true)
{
}

LineReader::~LineReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LineReader::fillBuffer()
{
    if (m_atEnd)
        return false;
    ssize_t count;
    do {
        count = ::read(m_fd, m_buffer.get(), m_capacity);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        throw BookError(fileErrorMessage(errno), m_path, m_lineNumber + 1);
    m_begin = 0;
    m_end = static_cast<std::size_t>(count);
    m_atEnd = count == 0;
    return count > 0;
}

bool LineReader::readRawLine(std::string &raw)
{
    raw.clear();
    for (;;) {
        if (m_begin == m_end && !fillBuffer()) {
            if (raw.empty())
                return false;
            break;
        }
        const char *start = m_data + m_begin;
        const std::size_t available = m_end - m_begin;
        const void *lf = std::memchr(start, '\n', available);
        if (lf) {
            const std::size_t length = static_cast<const char *>(lf) - start + 1;
            raw.append(start, length);
            m_begin += length;
            break;
        }
        raw.append(start, available);
        m_begin = m_end;
    }
    ++m_lineNumber;
    return true;
}

bool LineReader::skipLine()
{
    bool lineHasBytes = false;
    for (;;) {
        if (m_begin == m_end && !fillBuffer())
            break;
        const char *start = m_data + m_begin;
        const void *lf = std::memchr(start, '\n', m_end - m_begin);
        if (lf) {
            m_begin += static_cast<const char *>(lf) - start + 1;
            ++m_lineNumber;
            return true;
        }
        m_begin = m_end;
        lineHasBytes = true;
    }
    if (lineHasBytes)
        ++m_lineNumber;
    return lineHasBytes;
}

bool LineReader::skipPastLine(std::string_view text)
{
    // The line being read is a candidate while its text so far (CRs
    // dropped) is the start of the wanted text; once it is not, the search
    // moves on with memchr.
    bool candidate = true;
    std::size_t matched = 0;
    bool lineHasBytes = false;
    for (;;) {
        if (m_begin == m_end && !fillBuffer())
            break;
        const char *base = m_data;
        const char *p = base + m_begin;
        const char *const end = base + m_end;
        while (p < end) {
            if (!candidate && !text.empty()) {
                // Only a line whose first byte other than CR is the text's
                // first byte can match: jump from one such byte to the next,
                // counting the line ends passed, so that most lines are never
                // looked at one by one.
                const auto *hit = static_cast<const char *>(std::memchr(p, text[0], end - p));
                const char *stop = hit ? hit : end;
                const auto *lastLf = static_cast<const char *>(memrchr(p, '\n', stop - p));
                if (lastLf) {
                    m_lineNumber += countLineEnds(p, lastLf + 1);
                    const char *lineStart = lastLf + 1;
                    if (std::all_of(lineStart, stop, [](char c) { return c == '\r'; })) {
                        candidate = true;
                        matched = 0;
                        lineHasBytes = lineStart < stop;
                        p = stop;
                        continue;
                    }
                }
                lineHasBytes = true;
                p = hit ? hit + 1 : end;
                continue;
            }
            if (!candidate) {
                const auto *lf = static_cast<const char *>(std::memchr(p, '\n', end - p));
                lineHasBytes = lf == nullptr;
                if (!lf) {
                    p = end;
                    break;
                }
                p = lf + 1;
                ++m_lineNumber;
                candidate = true;
                matched = 0;
                continue;
            }
            const char c = *p++;
            if (c == '\n') {
                ++m_lineNumber;
                lineHasBytes = false;
                if (matched == text.size()) {
                    m_begin = static_cast<std::size_t>(p - base);
                    return true;
                }
                matched = 0;
                continue;
            }
            lineHasBytes = true;
            if (c == '\r')
                continue;
            if (matched < text.size() && c == text[matched])
                ++matched;
            else
                candidate = false;
        }
        m_begin = m_end;
    }
    // The last line needs no line end.
    if (!lineHasBytes)
        return false;
    ++m_lineNumber;
    return candidate && matched == text.size();
}

namespace {

void dropLineEnd(std::string &line)
{
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // Nearly every line holds no other CR; looking for one is cheaper than
    // rewriting the line.
    if (std::memchr(line.data(), '\r', line.size()) != nullptr)
        std::erase(line, '\r');
}

} // namespace

std::string lineText(std::string_view raw)
{
    std::string text(raw);
    dropLineEnd(text);
    return text;
}

bool LineReader::readLine(std::string &line)
{
    if (!readRawLine(line))
        return false;
    dropLineEnd(line);
    return true;
}

} // namespace book
