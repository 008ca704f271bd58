// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_box.h"
#include "exercise_window.h"

#include "frasorio_config.h"

#include <QApplication>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kUsageError = 2;

constexpr std::string_view kUsage = "Usage: frasorio [--help | --version]\n";

void printHelp()
{
    std::fputs(kUsage.data(), stdout);
    std::fputs(R"(
Opens the Frasorio exercise window: pick a book and a chapter, and type the
chapter's scrambled lines back in their proper order. The books are read from
the folder "libri" beside the program and from the user's book folder,
$XDG_DATA_HOME/frasorio/libri (~/.local/share/frasorio/libri).

Options:
  -h, --help     Prints this help and exits.
  --version      Prints the version and exits.

Qt's own options (-platform NAME, -style NAME, -reverse, ...) are passed to Qt.

Home page: )" FRASORIO_HOMEPAGE R"(
Report bugs at: )" FRASORIO_BUGTRACKER "\n",
        stdout);
}

// Qt reads these from the command line itself (QGuiApplication, QApplication
// and the X11 platform), so they keep working; there is no way to ask Qt
// which options it takes before the QApplication exists, and making one needs
// a display.
constexpr std::array kQtOptionsWithValue
    = { "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
          "qwindowtitle", "style", "stylesheet", "session", "display", "geometry" };
constexpr std::array kQtFlags = { "reverse", "widgetcount", "nograb", "dograb", "sync" };

// How many arguments a Qt option takes up: 1 for a flag or "-name=value", 2
// for "-name value"; none when the argument is not one of Qt's options.
std::optional<int> qtOptionLength(std::string_view arg)
{
    std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
    const bool withEquals = name.find('=') != std::string_view::npos;
    name = name.substr(0, name.find('='));
    const auto named = [name](std::string_view option) { return option == name; };
    if (std::any_of(kQtFlags.begin(), kQtFlags.end(), named) && !withEquals)
        return 1;
    if (std::any_of(kQtOptionsWithValue.begin(), kQtOptionsWithValue.end(), named))
        return withEquals ? 1 : 2;
    return std::nullopt;
}

int usageError(const std::string &message)
{
    std::fprintf(stderr, "frasorio: %s\n%sTry 'frasorio --help'.\n", message.c_str(), kUsage.data());
    return kUsageError;
}

// Reads the program's own options before any display is touched: --help and
// --version print and end the program with 0, anything Qt does not take
// either is a usage error (2). Returns nothing when the window should open.
std::optional<int> handleOptions(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printHelp();
            return 0;
        }
        if (arg == "--version") {
            std::fputs("frasorio (" FRASORIO_TITLE ")\n", stdout);
            return 0;
        }
        if (!arg.starts_with('-') || arg == "-" || arg == "--")
            return usageError("unexpected argument '" + std::string(arg) + "'");
        const std::optional<int> length = qtOptionLength(arg);
        if (!length)
            return usageError("unknown option '" + std::string(arg) + "'");
        if (i + *length > argc)
            return usageError("option '" + std::string(arg) + "' needs a value");
        i += *length - 1;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = handleOptions(argc, argv))
        return std::fflush(stdout) == 0 ? *status : 1;

    QApplication application(argc, argv);
    // The name, not the display name: Qt would add a display name to every
    // window caption.
    QApplication::setApplicationName(kApplicationTitle);
    TForm1 window;
    window.show();
    return application.exec();
}
