// SPDX-License-Identifier: GPL-3.0-or-later
#include "chapter_limit.h"

#include "book_error.h"

#include <cstdio>

namespace book {

namespace {

// "20,0 MB", "300 KB": sizes as the learner reads them, in Italian.
std::string sizeText(std::size_t bytes)
{
    constexpr double kMega = 1024.0 * 1024.0;
    char text[32];
    // One decimal place from 1 MiB up. Below that, the size is rounded up to whole KB: 300 bytes
    // gives (300+1023)/1024 = 1, shown "1 KB".
    if (bytes >= 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / kMega);
    else
        std::snprintf(text, sizeof text, "%zu KB", (bytes + 1023) / 1024);
    std::string shown = text;
    // The decimal point becomes a comma: 1.5 MiB prints "1.5 MB" and is shown as "1,5 MB".
    if (const auto point = shown.find('.'); point != std::string::npos)
        shown[point] = ',';
    return shown;
}

// "100.000": thousands grouped with points, as in Italian.
std::string countText(std::size_t count)
{
    const std::string digits = std::to_string(count);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A point goes before a digit when the count of digits from it to the end is a multiple of
        // three: "100000" gets one before index 3, giving "100.000".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += '.';
        grouped += digits[i];
    }
    return grouped;
}

std::string tooLargeStart(std::int32_t section)
{
    // The escaped byte is a single Windows-1252 byte, not UTF-8, like all of the window's
    // messages.
    return "Il capitolo " + std::to_string(section) + " \xe8 troppo grande per la finestra: ";
}

} // namespace

std::size_t unbrokenBytes(std::string_view line)
{
    // A run longer than kShortRun needs a line longer than that.
    if (line.size() <= kShortRun)
        return 0;
    std::size_t total = 0;
    std::size_t run = 0;
    // Only runs longer than kShortRun are added, and a blank or tab closes a run. For example,
    // 1500 bytes, a space, then 10 bytes gives 1500.
    const auto endRun = [&] {
        if (run > kShortRun)
            total += run;
        run = 0;
    };
    for (const char c : line) {
        if (c == ' ' || c == '\t')
            endRun();
        else
            ++run;
    }
    // The last run has no blank after it to close it.
    endRun();
    return total;
}

bool ChapterSizeLimit::add(std::string_view line)
{
    if (line.size() > kMaxChapterLineBytes) {
        // It is marked refused before the throw, so refused() stays true if the caller catches the
        // error.
        m_refused = true;
        throw BookError(lineTooLongMessage(m_section, line.size()));
    }
    ++m_lines;
    m_bytes += line.size();
    m_unbroken += unbrokenBytes(line);
    // Once set, m_refused is never cleared, and later lines are still counted, so finish() reports
    // the section's full totals.
    if (m_lines > kMaxChapterLines || m_bytes > kMaxChapterBytes || m_unbroken > kMaxUnbrokenBytes)
        m_refused = true;
    return !m_refused;
}

void ChapterSizeLimit::finish() const
{
    if (m_refused)
        throw BookError(chapterTooLargeMessage(m_section, m_lines, m_bytes, m_unbroken));
}

std::optional<std::string> chapterSizeProblem(const SectionSize &size)
{
    const std::string refused = " the window shows; the window refuses this section";
    // The checks run in a fixed order and only the first problem is reported; the over-long line
    // comes first, as in add().
    if (size.longestLine > kMaxChapterLineBytes)
        return "a line of " + std::to_string(size.longestLine) + " characters, more than the "
            + std::to_string(kMaxChapterLineBytes) + refused;
    if (size.lines > kMaxChapterLines)
        return std::to_string(size.lines) + " lines, more than the " + std::to_string(kMaxChapterLines)
            + refused;
    if (size.bytes > kMaxChapterBytes)
        return std::to_string(size.bytes) + " characters, more than the " + std::to_string(kMaxChapterBytes)
            + refused;
    if (size.unbroken > kMaxUnbrokenBytes)
        return std::to_string(size.unbroken) + " characters in runs of over " + std::to_string(kShortRun)
            + " without a blank, more than the " + std::to_string(kMaxUnbrokenBytes) + refused;
    return std::nullopt;
}

std::string lineTooLongMessage(std::int32_t section, std::size_t lineBytes)
{
    return tooLargeStart(section) + "ha una riga di " + sizeText(lineBytes)
        + ", e la finestra ne mostra al massimo " + sizeText(kMaxChapterLineBytes) + " per riga.";
}

std::string chapterTooLargeMessage(
    std::int32_t section, std::size_t lines, std::size_t bytes, std::size_t unbroken)
{
    // Lines are checked first, then bytes; otherwise the unbroken count is what went over.
    if (lines > kMaxChapterLines)
        return tooLargeStart(section) + "ha " + countText(lines)
            + " righe, e la finestra ne mostra al massimo " + countText(kMaxChapterLines) + ".";
    if (bytes > kMaxChapterBytes)
        return tooLargeStart(section) + "ha " + sizeText(bytes)
            + " di testo, e la finestra ne mostra al massimo " + sizeText(kMaxChapterBytes) + ".";
    return tooLargeStart(section) + "ha " + sizeText(unbroken)
        + " di testo senza spazi, e la finestra ne mostra al massimo " + sizeText(kMaxUnbrokenBytes) + ".";
}

} // namespace book
