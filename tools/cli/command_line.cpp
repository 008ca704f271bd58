// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "usage_error.h"
#include "frasorio_config.h"

#include <charconv>
#include <map>
#include <set>
#include <optional>

namespace book_tools {

namespace {

// Recognised both as the command itself and, in parseCommandLine, as any later argument before the
// first "--".
bool isHelp(const std::string &arg)
{
    return arg == "--help" || arg == "-h";
}

// A lone "-" is one character long, so it counts as an operand rather than an option, while "--",
// "-x" and "--seed=5" all count as options.
bool isOption(const std::string &arg)
{
    return arg.size() > 1 && arg.front() == '-';
}

// Reads decimal only, into an unsigned 32-bit value: from_chars takes no sign, so "-1" and "+5"
// fail as invalid, "4294967296" fails as out of range, and "12x" stops before the end. Each of
// these throws, with the offending text quoted back to the user.
std::uint32_t parseSeed(const std::string &text)
{
    std::uint32_t seed = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    if (text.empty() || error != std::errc() || stop != end)
        throw UsageError("--seed needs a whole number from 0 to 4294967295, not '" + text + "'");
    return seed;
}

// What a command accepts besides its operands; every command is read by
// parseArguments with its own shape.
struct CommandShape
{
    // Starts every message that parseArguments throws for this shape, e.g. "scramble: --seed needs
    // a value".
    std::string name;
    bool takesSeed = false; // --seed N, --seed=N
    bool takesForce = false; // --force
    bool doubleDashEndsOptions = false; // "--": all that follows is an operand
    std::string secondOperand; // empty: any number of operands; else the message for a second one
    // A flag or value option outside these sets is an unknown option for this shape, even when
    // another shape accepts it.
    std::set<std::string> flags = {}; // options without a value, e.g. --list
    std::set<std::string> valueOptions = {}; // "--name VALUE" or "--name=VALUE"
};

// Each: name, takes --seed, takes --force, "--" ends the options, message for a second operand.
const CommandShape kCheckShape = { "check", false, false, true, "" };
// Scramble takes --seed and --force and at most one operand. Its last field is thrown as soon as a
// second operand arrives, so only the first operand is ever stored.
const CommandShape kScrambleShape = { "scramble", true, true, false, "scramble: one book file at a time" };
// Import leaves the operand message empty, so parseArguments accepts any count. parseImport then
// asks for exactly one operand with --list and two without.
const CommandShape kImportShape = { "import", true, true, false, "", { "--replace", "--list" },
    { "--level", "--notes", "--title", "--author", "--lines" } };
// Install takes --force but not --seed, so "install a.txt --seed 3" fails with an unknown option
// on "--seed".
const CommandShape kInstallShape = { "install", false, true, false, "install: one book file at a time" };

// What parseArguments collected, kept as text except the seed. Each parse function turns it into
// its command's options and checks the counts and values that the shape alone cannot.
struct Arguments
{
    std::vector<std::string> operands;
    // Empty when no --seed was given, so callers keep their own default through value_or. A
    // repeated --seed keeps the last one read.
    std::optional<std::uint32_t> seed;
    bool force = false;
    // Holds each flag given at least once; a repeated flag leaves one entry.
    std::set<std::string> flags;
    // Keyed by the bare option name, so "--title A" and "--title=A" land on the same entry.
    std::map<std::string, std::string> values; // the last value given wins
};

// Accepts only 1 to 9 inclusive: "0", "10", "+3" and "3.5" all throw, and an empty text throws by
// the explicit check.
int parseLevel(const std::string &text)
{
    int level = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, level);
    if (text.empty() || error != std::errc() || stop != end || level < 1 || level > 9)
        throw UsageError("import: --level needs a whole number from 1 to 9, not '" + text + "'");
    return level;
}

// The name of the value option that arg starts ("--title" for "--title" and
// "--title=..."), or an empty string.
std::string valueOptionOf(const CommandShape &shape, const std::string &arg)
{
    // Needs an exact match or the name followed by "=". So "--titles" matches nothing, while
    // "--title=" matches "--title" and later gives an empty value.
    for (const std::string &name : shape.valueOptions)
        if (arg == name || arg.starts_with(name + "="))
            return name;
    return {};
}

// Reads args[1...] as the shape says; throws UsageError at the first
// argument that does not fit.
Arguments parseArguments(const CommandShape &shape, const std::vector<std::string> &args)
{
    constexpr std::string_view kSeedEquals = "--seed=";
    Arguments parsed;
    // Set only by a "--" in a shape that allows it. From then on even "--" and "-x" are stored as
    // operands.
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Operands are taken in place among the options, so options may come before or after them.
        if (optionsEnded || !isOption(arg)) {
            // With a message set, the second operand throws at once: "scramble a.txt b.txt --bad"
            // fails on b.txt before "--bad" is read.
            if (!shape.secondOperand.empty() && !parsed.operands.empty())
                throw UsageError(shape.secondOperand);
            parsed.operands.push_back(arg);
        } else if (shape.doubleDashEndsOptions && arg == "--") {
            optionsEnded = true;
        } else if (shape.takesForce && arg == "--force") {
            parsed.force = true;
        } else if (shape.takesSeed && arg == "--seed") {
            // "--seed" as the last argument has nothing after it to take as its value.
            if (i + 1 == args.size())
                throw UsageError(shape.name + ": --seed needs a value");
            // The next argument is taken as the value whatever it looks like, so "--seed --force"
            // throws from parseSeed on the text "--force".
            parsed.seed = parseSeed(args[++i]);
        } else if (shape.takesSeed && arg.starts_with(kSeedEquals)) {
            // "--seed=" with nothing after it passes an empty text, which parseSeed rejects.
            parsed.seed = parseSeed(arg.substr(kSeedEquals.size()));
        } else if (shape.flags.contains(arg)) {
            // The order of these tests matters. --force and --seed are tried before the shape's
            // sets, so for a shape that takes neither they fall through to the unknown-option
            // error below.
            parsed.flags.insert(arg);
        } else if (const std::string name = valueOptionOf(shape, arg); !name.empty()) {
            if (arg == name) {
                if (i + 1 == args.size())
                    throw UsageError(shape.name + ": " + name + " needs a value");
                // As with --seed, the following argument is the value even when it starts with
                // "-": "--title -x" gives the title "-x".
                parsed.values[name] = args[++i];
            } else {
                // Skips the name and its "=": "--level=3" stores "3".
                parsed.values[name] = arg.substr(name.size() + 1);
            }
        } else {
            // Reached by any option-like argument this shape does not know, including "--" for
            // shapes where it does not end the options.
            throw UsageError(shape.name + ": unknown option '" + arg + "'");
        }
    }
    return parsed;
}

CheckRequest parseCheck(const std::vector<std::string> &args)
{
    // Any "--" has already been consumed by parseArguments, so "check -- -odd.txt" yields the one
    // path "-odd.txt".
    Arguments parsed = parseArguments(kCheckShape, args);
    if (parsed.operands.empty())
        throw UsageError("check: no book file or folder given");
    return { std::move(parsed.operands) };
}

ScrambleOptions parseScramble(const std::vector<std::string> &args)
{
    const Arguments parsed = parseArguments(kScrambleShape, args);
    if (parsed.operands.empty())
        throw UsageError("scramble: no book file given");
    ScrambleOptions options;
    options.bookPath = parsed.operands.front();
    // value_or keeps whatever default ScrambleOptions holds when no --seed was given.
    options.seed = parsed.seed.value_or(options.seed);
    options.force = parsed.force;
    return options;
}

ImportOptions parseImport(const std::vector<std::string> &args)
{
    // Every value is checked before the operand count, so "import --level 0 a.docx" reports the
    // level, not the missing book file.
    const Arguments parsed = parseArguments(kImportShape, args);
    ImportOptions options;
    options.seed = parsed.seed.value_or(options.seed);
    options.force = parsed.force;
    options.replace = parsed.flags.contains("--replace");
    options.list = parsed.flags.contains("--list");
    if (const auto level = parsed.values.find("--level"); level != parsed.values.end())
        options.level = parseLevel(level->second);
    if (const auto notes = parsed.values.find("--notes"); notes != parsed.values.end()) {
        if (notes->second != "keep" && notes->second != "drop")
            throw UsageError("import: --notes takes keep or drop, not '" + notes->second + "'");
        // Only an explicit --notes changes keepNotes; without it the ImportOptions default stands.
        options.keepNotes = notes->second == "keep";
    }
    if (const auto lines = parsed.values.find("--lines"); lines != parsed.values.end()) {
        if (lines->second != "paragraphs" && lines->second != "sentences")
            throw UsageError("import: --lines takes paragraphs or sentences, not '" + lines->second + "'");
        options.sentences = lines->second == "sentences";
    }
    if (const auto title = parsed.values.find("--title"); title != parsed.values.end())
        options.title = title->second;
    if (const auto author = parsed.values.find("--author"); author != parsed.values.end())
        options.author = author->second;
    // With --list no book path is read: the one operand is the source, and bookPath keeps its
    // default.
    if (options.list) {
        if (parsed.operands.size() != 1)
            throw UsageError("import: --list needs one source and no book file, SOURCE");
        options.sourcePath = parsed.operands[0];
        return options;
    }
    // Without --list, both "import a.docx" and "import a b c" fail here.
    if (parsed.operands.size() != 2)
        throw UsageError("import: needs a source and a book file, SOURCE BOOK.txt");
    options.sourcePath = parsed.operands[0];
    options.bookPath = parsed.operands[1];
    return options;
}

InstallOptions parseInstall(const std::vector<std::string> &args)
{
    const Arguments parsed = parseArguments(kInstallShape, args);
    if (parsed.operands.empty())
        throw UsageError("install: no book file given");
    InstallOptions options;
    options.bookPath = parsed.operands.front();
    options.force = parsed.force;
    return options;
}

} // namespace

Request parseCommandLine(const std::vector<std::string> &args)
{
    // args holds no program name, so args[0] is the command, and an empty list means no command at
    // all.
    if (args.empty())
        throw UsageError("no command given");
    const std::string &command = args.front();
    // Help and version are answered before any command is looked up. Only help is also searched
    // for among the later arguments.
    if (isHelp(command))
        return HelpRequest {};
    if (command == "--version")
        return VersionRequest {};
    // A help option anywhere before the first "--" wins over everything else: "frob --help" and
    // "scramble --seed --help" both return help. After "--", "--help" stays an operand, which for
    // check is a path.
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
        if (isHelp(args[i]))
            return HelpRequest {};
    }
    // From here on the first argument must be a command. So a "--version" in a later place reaches
    // the command's parser and fails there as an unknown option.
    if (command == "check")
        return parseCheck(args);
    if (command == "scramble")
        return parseScramble(args);
    if (command == "import")
        return parseImport(args);
    if (command == "install")
        return parseInstall(args);
    throw UsageError("unknown command '" + command + "'");
}

std::string usageText()
{
    // The macros after the raw string are string literals, which the compiler joins to it into one
    // text.
    return R"(Usage: frasorio-libro check PATH...
       frasorio-libro scramble BOOK.txt [--seed N] [--force]
       frasorio-libro import SOURCE BOOK.txt [--seed N] [--force] [--replace]
                      [--level N] [--notes keep|drop] [--title T] [--author A]
                      [--lines paragraphs|sentences]
       frasorio-libro import --list SOURCE [options as above]
       frasorio-libro install BOOK.txt [--force]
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

  import SOURCE BOOK.txt [--seed N] [--force] [--replace] [--level N]
         [--notes keep|drop] [--title TEXT] [--author TEXT]
         [--lines paragraphs|sentences]
  import --list SOURCE [the same options]
      Writes BOOK.txt and BOOK.tx2 (scrambled as by scramble) from SOURCE,
      prints what the book holds and what was left out ("book written: 12
      chapters, 3,411 lines; left out: 2 pages (cover, contents), 40
      notes"), then checks the pair as check does. SOURCE is the document
      you have, its format told by what the file holds before its name:
      Word (.docx), LibreOffice Writer (.odt), a web page (.html), Markdown
      as pandoc reads it (.md), an EPUB 2 or 3 (.epub), else plain text.
      Every format gives the same book by the same rules. The title and
      authors come from the metadata (document properties, <title>, a
      Markdown YAML block with title: and author: or % title lines; several
      authors in one field are separated by ";", or by " & " in calibre's
      Word files); without a title there, one heading above all others is
      the title and its own text the front lines; a first heading that
      repeats the title, followed only by the authors, is a title page. Chapters come from headings (heading styles in
      any language, h1-h6, Markdown # and underlined headings, an EPUB's
      contents): a heading with no heading below it is a chapter; a heading
      with headings below it (a part) keeps its own text before the first
      of them as a chapter; text before the first heading, or a document
      without headings, is a chapter named by the title. Each paragraph is
      a line (Markdown joins a paragraph's lines as pandoc does; a line
      ending in \ or two blanks ends a line); a verse of a line block
      (| verse) and each line of a code block stay lines; a list item is a
      line, an ordered one with its number or letter ("a. ..."); a table
      row is one line, its cells joined by " – "; a <q> quotation gets
      the document's quotation marks (« » in Italian, “ ” otherwise). Any
      line over 300 characters gets a warning at its place in the source.
      Plain UTF-8 text, and a Markdown file in this form without metadata
      block, is read line by line:
          # Title
          Author, source (optional lines)
          ## First chapter name
          Lines of the first chapter...
          ## Second chapter name
          ...
      A line that starts with \ is the rest of it as it stands (\# is a
      line, not a title). Tabs and no-break spaces become blanks, runs of
      blanks one blank, and blanks at either end of a line go.
      An EPUB's title and authors come from its metadata. Its chapters come
      from its table of contents at every level: each entry without
      entries below it is a chapter; an entry with entries below it (a
      part) keeps its own text before the first of them as a chapter. Text
      before the first entry is a chapter named by its first heading, else
      by the title. When the contents has one level only, a chapter is
      also split at the headings below its own (LibreOffice lists only the
      parts, and names a page holding several headings by all of them).
      In a text without heading elements, paragraphs of a style whose
      lines are all short, not ended like a sentence and never one after
      another are headings (LibreOffice writes them so). When the contents
      leads nowhere useful (no entry, only a cover or title page, only
      notes, only LibreOffice's "Section N"), the headings make the
      chapters as a document's headings do, else each page is one. Left
      out, and counted in the summary: covers (also a first page holding
      only an image), title pages and contents pages (as the EPUB marks
      them, by a label such as Contents or Indice, or by holding only links
      or only the title and authors; a contents page not headed as one
      keeps its text that is not links); notes with their markers and
      back-links; a chapter's first line when it repeats its name, with or
      without its section number. When
      fewer than 90 % of the EPUB's words reach the book, nothing is
      written. A character with no Windows-1252 form is an error, reported
      once with its count, its first place and the words around it.
      Invisible format characters (zero-width, variation selectors) are
      dropped; ( and ) in a chapter name are written as [ and ], with a
      warning. Other errors, reported as SOURCE:LINE:COLUMN: error: message
      (an EPUB's page as SOURCE:MEMBER:LINE): no title or a second one, no
      chapter, an empty chapter name, a line that reads as a marker [n] or
      a terminator ----------. An EPUB with DRM or without a table of
      contents cannot be imported.
      --seed N   as for scramble
      --force    replace an existing BOOK.txt or BOOK.tx2, and write the
                 book even when words are missing
      --replace  write each character with no Windows-1252 form as a close
                 one (a dotless i as i, a not-equal sign as !=, Cyrillic
                 as Latin letters; emoji dropped), with one warning per
                 character
      --level N  the chapters are the headings (an EPUB's contents entries)
                 of depth N or less (1: the top level), each with the text
                 of those below
      --notes keep  the notes as a last chapter "Note" (default: drop)
      --lines sentences  a line per sentence instead of per paragraph
                 (ICU's sentence boundaries; Italian abbreviations such
                 as ecc., pag., sig., dott., prof., es. end none)
      --title TEXT, --author TEXT  instead of the source's title and front
                 lines; an EPUB without a title otherwise takes its first
                 page title, with a warning
      --list     write nothing: print each chapter (number, name, lines,
                 words, first line) and what is left out, to choose --level
      A source with errors writes nothing; each file is written whole or
      not at all.

  install BOOK.txt [--force]
      Checks BOOK.txt and its companion as check does, then copies both
      files, byte for byte, into the user's book folder
      $XDG_DATA_HOME/frasorio/libri (~/.local/share/frasorio/libri when
      XDG_DATA_HOME is unset, empty or relative), making it when needed. The
      companion is copied as BOOK.tx2. Frasorio lists these books with its
      own; a book of the same name there is shown in their place.
      --force    replace an existing BOOK.txt or BOOK.tx2 there
      A pair with errors is not copied; the findings are printed instead.
      Each file is written whole or not at all.

Exit status: 0 success (check: no errors), 1 errors found or the command
failed, 2 usage error.

)" FRASORIO_TITLE ", " FRASORIO_PUBLISHER_ADDRESS "\n";
}

std::string versionText()
{
    // The title macro is likewise joined to the surrounding literals at compile time.
    return "frasorio-libro (" FRASORIO_TITLE ")\n";
}

} // namespace book_tools
