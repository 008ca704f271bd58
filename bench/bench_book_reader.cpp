// Times the book library's line reading on a generated ~50 MB book:
// opening the book and loading its last section (a scan of the whole file),
// and reading every line with ReadLine and with ReadRawLine.
//
// Usage: bench_book_reader [megabytes] [repeats]

#include "book_file.h"
#include "line_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each generated section has this many body lines. Every tenth one (indexes 9, 19, 29 and 39) is
// left empty, so a section holds 36 sentences and 4 blank lines.
constexpr int kLinesPerSection = 40;

// Every word is plain lowercase ASCII, which Sentence relies on when it turns the first letter
// into a capital.
const char *const kWords[] = {
    "il",
    "la",
    "di",
    "che",
    "non",
    "una",
    "per",
    "con",
    "sono",
    "aveva",
    "quando",
    "sempre",
    "tempo",
    "casa",
    "strada",
    "mattina",
    "sera",
    "piccolo",
    "grande",
    "vecchio",
    "giovane",
    "parole",
    "libro",
    "pagina",
    "finestra",
    "montagna",
    "fiume",
    "silenzio",
    "ricordo",
    "domani",
    "lentamente",
    "guardava",
};

// Deterministic, so every run times the same book.
std::uint32_t Next(std::uint32_t &state)
{
    // Unsigned arithmetic wraps modulo 2^32, so the same seed always gives the same sequence. The
    // low 8 bits are dropped, so the result fits in 24 bits.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A sentence of 50-110 characters, the length of a typical exercise line.
std::string Sentence(std::uint32_t &state)
{
    // Next % 61 lies in 0..60, so the target is 50..110. Words are added until the line reaches
    // it, so the finished line can pass the target by one word plus the final full stop.
    const std::size_t target = 50 + Next(state) % 61;
    std::string line;
    while (line.size() < target) {
        if (!line.empty())
            line += ' ';
        line += kWords[Next(state) % std::size(kWords)];
    }
    // Shifts the first letter from lowercase to uppercase by its ASCII distance; for example 'c'
    // becomes 'C'.
    line[0] = static_cast<char>(line[0] - 'a' + 'A');
    line += '.';
    return line;
}

// Returns the number of the last section.
std::int32_t WriteBook(const fs::path &path, std::size_t targetBytes)
{
    // Binary mode writes the CR LF line ends exactly as given, with no translation.
    std::ofstream out(path, std::ios::binary);
    std::uint32_t state = 12345;
    std::vector<std::string> chapters;
    std::string body;
    // Body sections start at 3 because the header puts the title in [1] and the table of contents
    // in [2].
    std::int32_t section = 3;
    // Only body bytes count toward the target, so the header makes the file a little larger. The
    // loop stops after the first section that reaches the target.
    for (std::size_t written = 0; written < targetBytes; ++section) {
        std::string chapter = "[" + std::to_string(section) + "]\r\n";
        for (int i = 0; i < kLinesPerSection; ++i)
            chapter += (i % 10 == 9) ? std::string("\r\n") : Sentence(state) + "\r\n";
        chapter += "----------\r\n";
        written += chapter.size();
        body += chapter;
        // The contents entry for section n reads "Capitolo n-2 (n)"; for example, section 3 gives
        // "Capitolo 1 (3)".
        chapters.push_back("Capitolo " + std::to_string(section - 2) + " (" + std::to_string(section) + ")");
    }
    // The loop increments after writing the last chapter, so the last written section is one less
    // than the counter.
    const std::int32_t last = section - 1;
    // The header needs the last section number and the contents list, so the whole body is built
    // in memory first and written after them.
    out << "Libro di prova\r\n" << last << "\r\n[1]\r\nLibro di prova\r\n----------\r\n[2]\r\n";
    for (const auto &entry : chapters)
        out << entry << "\r\n";
    out << "----------\r\n" << body;
    return last;
}

struct Timing
{
    double best = 0;
    double median = 0;
};

// Runs the action repeats times and sorts the durations. best is the fastest, and median is the
// element at size/2, which is the upper middle one for an even count. main rejects a non-positive
// repeats, so the vector is never empty here.
Timing Time(int repeats, const std::function<void()> &action)
{
    std::vector<double> seconds;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        action();
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return { seconds.front(), seconds[seconds.size() / 2] };
}

void Report(const char *what, double megabytes, Timing timing)
{
    // Megabytes per second is the decimal size in MB divided by the seconds of one run.
    std::printf("%-40s best %8.1f ms %8.1f MB/s   median %8.1f ms %8.1f MB/s\n", what, timing.best * 1000,
        megabytes / timing.best, timing.median * 1000, megabytes / timing.median);
}

} // namespace

int main(int argc, char **argv)
{
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
    if (megabytes == 0 || repeats <= 0) {
        std::fprintf(stderr, "usage: %s [megabytes] [repeats]\n", argv[0]);
        return 2;
    }

    // The process id keeps concurrent runs from sharing a folder.
    const fs::path folder = fs::temp_directory_path() / ("frasorio-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path bookPath = folder / "Libro.txt";
    const std::string path = bookPath.string();

    int status = 0;
    try {
        // Decimal megabytes, to match the 1e6 divisor used for the reported size.
        const std::int32_t last = WriteBook(bookPath, megabytes * 1000 * 1000);
        const double size = static_cast<double>(fs::file_size(bookPath)) / 1e6;
        std::printf("book: %.1f MB, %d sections, %d repeats (file in the page cache)\n", size, last, repeats);

        std::size_t sink = 0; // keeps the reads from being optimised away
        Report("open + find last section + read it", size, Time(repeats, [&] {
            std::size_t lines = 0;
            // Each line adds its length plus one, so the total roughly counts the characters read,
            // line ends included.
            book::LoadSection(path, last, [&](const std::string &line) { lines += 1 + line.size(); });
            sink += lines;
        }));
        Report("read all lines (ReadLine)", size, Time(repeats, [&] {
            book::LineReader reader(path);
            std::string line;
            while (reader.ReadLine(line))
                sink += line.size();
        }));
        Report("read all lines (ReadRawLine)", size, Time(repeats, [&] {
            book::LineReader reader(path);
            std::string raw;
            while (reader.ReadRawLine(raw))
                sink += raw.size();
        }));
        std::printf("(checksum %zu)\n", sink);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        status = 1;
    }
    std::error_code ignored;
    // The error_code overload keeps cleanup from throwing, so a failed removal leaves the exit
    // status unchanged.
    fs::remove_all(folder, ignored);
    return status;
}
