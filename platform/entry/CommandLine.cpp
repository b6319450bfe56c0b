// CommandLine.cpp: the help and version texts and the one-line refusal.
#include "platform/entry/CommandLine.h"

#include <version.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace bt::entry {

namespace {

// Decides from the arguments whether the program runs or answers and exits. An option is accepted
// only as the sole argument, and any other non-empty list is refused. Answers go to out and are
// flushed at once, so that a failed write can change the exit status; refusals and write errors go
// to err. The usage line is shared by the help text and the refusal.
constexpr std::string_view kUsage = "usage: brewtick [--help | --version]";

// The settings' short form; the README's table and brewtick(1) give each in full.
constexpr std::string_view kHelp =
    R"(Brewtick, a tea-steeping countdown timer for handhelds, in a window that
shows the handheld's screen. It takes no other arguments: the device it
runs on is set by environment settings (an invalid value prints one
warning and keeps the default).

  --help, -h     show this help and exit
  --version      show the version and exit

Settings:
  BREWTICK_PROFILE=qvga|vga     240x320 at 96 dpi (default) or 480x640 at 192 dpi
  BREWTICK_DPI=48..480          screen density; QVGA scaled by dpi/96
  BREWTICK_SCREEN=WxH           portrait screen size in pixels
  BREWTICK_ORIENTATION=portrait|landscape
  BREWTICK_OS_VERSION=5.1       the handheld's system version, major.minor
  BREWTICK_HOLD_MS=500          tap-and-hold threshold in ms
  BREWTICK_IDLE_MS=60000        idle time-out in ms
  BREWTICK_SCALE=N              whole window scale (default: the largest that fits)
  BREWTICK_SCREENSHOT=FILE.png  where F12 writes the device screen
  BREWTICK_DATA_HOME=FOLDER     the device's data folder
  BREWTICK_CLOCK=HH:MM          the title bar's time at start (default: local time)

Keys: the mouse is the stylus; F1 and F2 are the soft keys; arrows, Enter,
Escape, Tab, Backspace, Delete, Home and End are the keypad; F9 turns the
device; F12 takes a screenshot.

Files: the data folder is $BREWTICK_DATA_HOME, else $XDG_DATA_HOME/brewtick,
else ~/.local/share/brewtick. It holds registry.db (the device's registry)
and storage/ (the device's files, such as \Windows\Alarm1.wav).
)";

// 0, or 1 with the reason on err when out could not take the text.
int written(std::FILE* out, std::FILE* err)
{
    // The text may still sit in the stream's buffer, so the flush comes first to bring out a full
    // disk or closed pipe. ferror then catches a failure from an earlier write that the flush
    // itself wouldn't report.
    if (std::fflush(out) == 0 && std::ferror(out) == 0) {
        return 0;
    }
    // Copied before the next library call can overwrite it.
    const int error = errno;
    std::fprintf(err, "brewtick: cannot write the answer: %s\n", std::strerror(error));
    return 1;
}

}  // namespace

std::optional<int> answerCommandLine(std::span<const char* const> arguments, std::FILE* out, std::FILE* err)
{
    // Also guards the code below, which reads the first argument.
    if (arguments.empty()) {
        return std::nullopt;
    }
    // Taking a string_view makes the comparison one of characters; comparing the raw pointers
    // would not match.
    const auto isHelp = [](std::string_view a) { return a == "--help" || a == "-h"; };
    const auto isVersion = [](std::string_view a) { return a == "--version"; };
    if (arguments.size() == 1 && isHelp(arguments.front())) {
        // A string_view carries its length and need not end in a null, so the length is passed as
        // the precision, which printf wants as an int.
        std::fprintf(out, "%.*s\n\n%.*s", static_cast<int>(kUsage.size()), kUsage.data(),
                     static_cast<int>(kHelp.size()), kHelp.data());
        return written(out, err);
    }
    if (arguments.size() == 1 && isVersion(arguments.front())) {
        std::fprintf(out, "brewtick %s\n", BREWTICK_VERSION);
        return written(out, err);
    }
    // The first argument that is no option, or else the one too many.
    const auto stray =
        std::ranges::find_if_not(arguments, [&](std::string_view a) { return isHelp(a) || isVersion(a); });
    // If every argument is an option there are at least two, since a single one was answered
    // above, so index 1 exists. "--help foo" names foo, while "--help --version" names --version.
    const std::string_view wrong = stray != arguments.end() ? *stray : arguments[1];
    std::fprintf(err, "brewtick: unexpected argument '%.*s' (%.*s)\n", static_cast<int>(wrong.size()), wrong.data(),
                 static_cast<int>(kUsage.size()), kUsage.data());
    // Differs from the 1 of a failed write, so a script can tell a bad call from an answer that
    // was lost.
    return 2;
}

}  // namespace bt::entry
