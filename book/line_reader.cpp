#include "line_reader.h"

#include "book_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace book {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
}

LineReader::LineReader(const std::string &path)
    : m_path(path)
{
    do {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        throw BookError(fileErrorMessage(errno), path);
    m_buffer.resize(kBufferSize);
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
        count = ::read(m_fd, m_buffer.data(), m_buffer.size());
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
        const char *start = m_buffer.data() + m_begin;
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

namespace {

void dropLineEnd(std::string &line)
{
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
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
