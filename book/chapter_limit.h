// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The largest chapter the window shows quickly. Showing a chapter costs
// time in proportion to its lines and bytes (each line is laid out, read and
// checked; a 1 MB line of words takes under a second), but in proportion to
// the square of the length of a run of characters without a blank, which
// the window has to break anywhere: 64 KB of them take about a second, 128
// KB several. Beyond these limits the window refuses the chapter at load,
// and the tool's check warns about it, so that no book freezes the window.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace book {

inline constexpr std::size_t kMaxChapterLines = 100'000;
inline constexpr std::size_t kMaxChapterBytes = 8 * 1024 * 1024;
inline constexpr std::size_t kMaxChapterLineBytes = 1024 * 1024;
// The bytes in runs without a blank longer than kShortRun, over the chapter.
inline constexpr std::size_t kMaxUnbrokenBytes = 64 * 1024;
inline constexpr std::size_t kShortRun = 1024;

// The bytes of the line that lie in runs without a blank (or tab) longer
// than kShortRun.
std::size_t unbrokenBytes(std::string_view line);

// Counts a section's lines as they are read; refuses a line too long at
// once, and a section too large once all of it is counted.
class ChapterSizeLimit
{
public:
    explicit ChapterSizeLimit(std::int32_t section)
        : m_section(section)
    {
    }

    // False once the section is larger than the window shows: this line and
    // the ones after it are only counted. Throws BookError when the line
    // itself is too long.
    bool add(std::string_view line);

    // Throws BookError naming the section's size when it was too large.
    void finish() const;

    // True once the section was found beyond a limit.
    bool refused() const { return m_refused; }

private:
    std::int32_t m_section;
    std::size_t m_lines = 0;
    std::size_t m_bytes = 0;
    std::size_t m_unbroken = 0;
    bool m_refused = false;
};

// What the tool needs to know of a section: its lines, its bytes, its
// longest line and its unbrokenBytes().
struct SectionSize
{
    std::size_t lines = 0;
    std::size_t bytes = 0;
    std::size_t longestLine = 0;
    std::size_t unbroken = 0;
};

// Why a section of this size is beyond what the window shows; nothing when
// it is not. English, for the tool.
std::optional<std::string> chapterSizeProblem(const SectionSize &size);

// The window's messages (Windows-1252) for a section refused at load.
std::string lineTooLongMessage(std::int32_t section, std::size_t lineBytes);
std::string chapterTooLargeMessage(
    std::int32_t section, std::size_t lines, std::size_t bytes, std::size_t unbroken);

} // namespace book
