/*
 * Turns the arguments after the program name into a Request for check, scramble, help or version,
 * and reports every usage problem as a book::BookError whose text is the message for the user.
 * ParseCommandLine looks at the first argument and answers help and version itself. It then scans
 * for a help option before any "--", and only after that hands the whole list to ParseCheck or
 * ParseScramble, which read from the second argument on. Each parser keeps its own small state,
 * whether options have ended or whether a book was seen. It checks its operand count at the first
 * extra operand or after the loop.
 */
#include "command_line.h"

#include "book_error.h"
#include "frasorio_config.h"

#include <charconv>

namespace book_tools {

namespace {

bool IsHelp(const std::string &arg)
{
    return arg == "--help" || arg == "-h";
}

// A lone "-" is one character long, so it passes as a path or a book name.
bool IsOption(const std::string &arg)
{
    return arg.size() > 1 && arg.front() == '-';
}

// Decimal and unsigned: a sign, a trailing character or a value above 4294967295 makes from_chars
// fail or stop early, and the text is then quoted back.
std::uint32_t ParseSeed(const std::string &text)
{
    std::uint32_t seed = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    if (text.empty() || error != std::errc() || stop != end)
        throw book::BookError("--seed needs a whole number from 0 to 4294967295, not '" + text + "'");
    return seed;
}

CheckRequest ParseCheck(const std::vector<std::string> &args)
{
    CheckRequest request;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Only the first "--" ends the options; a second one, like everything after the first,
        // becomes a path.
        if (!optionsEnded && arg == "--")
            optionsEnded = true;
        else if (!optionsEnded && IsOption(arg))
            throw book::BookError("check: unknown option '" + arg + "'");
        else
            request.paths.push_back(arg);
    }
    if (request.paths.empty())
        throw book::BookError("check: no book file or folder given");
    return request;
}

ScrambleOptions ParseScramble(const std::vector<std::string> &args)
{
    ScrambleOptions options;
    bool haveBook = false;
    constexpr std::string_view kSeedEquals = "--seed=";
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--force") {
            options.force = true;
        } else if (arg == "--seed") {
            if (i + 1 == args.size())
                throw book::BookError("scramble: --seed needs a value");
            options.seed = ParseSeed(args[++i]);
        } else if (arg.starts_with(kSeedEquals)) {
            options.seed = ParseSeed(arg.substr(kSeedEquals.size()));
        } else if (IsOption(arg)) {
            throw book::BookError("scramble: unknown option '" + arg + "'");
        } else if (haveBook) {
            throw book::BookError("scramble: one book file at a time");
        } else {
            options.bookPath = arg;
            haveBook = true;
        }
    }
    if (!haveBook)
        throw book::BookError("scramble: no book file given");
    return options;
}

} // namespace

Request ParseCommandLine(const std::vector<std::string> &args)
{
    if (args.empty())
        throw book::BookError("no command given");
    const std::string &command = args.front();
    if (IsHelp(command))
        return HelpRequest {};
    if (command == "--version")
        return VersionRequest {};
    // A help option anywhere before the first "--" wins, even for an unknown command or over a bad
    // option.
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
        if (IsHelp(args[i]))
            return HelpRequest {};
    }
    if (command == "check")
        return ParseCheck(args);
    if (command == "scramble")
        return ParseScramble(args);
    // A "--version" placed after a command never comes here; it reaches that command's parser and
    // fails as an unknown option.
    throw book::BookError("unknown command '" + command + "'");
}

std::string UsageText()
{
    // The macros after the raw string are string literals, joined to it by the compiler.
    return R"(Usage: frasorio-libro check PATH...
       frasorio-libro scramble BOOK.txt [--seed N] [--force]
       frasorio-libro --help | --version

Authoring tool for Frasorio books. A book is a pair of Windows-1252 text
files: BOOK.txt with the reference text and its companion BOOK.tx2, whose
line i of section [n] holds the words of line i of the book's section [n]
in a scrambled order.

Commands:
  check PATH...
      Checks book files and their companions. PATH is a book file or a
      folder, whose *.txt files (any case, hidden files left out, no
      subfolders) are checked in order of name. Prints one line per finding,
      FILE:LINE: error|warning: message, then a summary line. Writes no file.
      A companion section with fewer lines than the book's is an error; one
      with more lines is a warning: the extra lines have no reference line,
      so the exercise shows them red as soon as anything is typed there.

  scramble BOOK.txt [--seed N] [--force]
      Writes BOOK.tx2: lines 1 and 2, markers, terminators and lines outside
      the sections copied as they are; the words of every other line put in
      a new order and joined by single spaces, each line keeping its line
      end. The same seed gives the same file.
      --seed N   a whole number from 0 to 4294967295 (default 1)
      --force    replace an existing BOOK.tx2
      A book with errors that check reports is not scrambled; the errors are
      printed instead. The file is written whole or not at all.

Exit status: 0 success (check: no errors), 1 errors found or the command
failed, 2 usage error.

)" FRASORIO_TITLE ", " FRASORIO_PUBLISHER_ADDRESS "\n";
}

std::string VersionText()
{
    return "frasorio-libro (" FRASORIO_TITLE ")\n";
}

} // namespace book_tools
