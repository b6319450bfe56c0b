// CommandLine.cpp: the help and version texts and the one-line refusal, in the
// user's language (MessageCatalogue.h).
#include "platform/entry/CommandLine.h"

#include "platform/entry/MessageCatalogue.h"

#include <version.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace bt::entry {

namespace {

// Printed by both the help and the refusal, through "%.*s" with an explicit length, because a
// string_view does not promise a terminating null.
constexpr std::string_view kSyntax = "brewtick [--help | --version]";

// Marks a text for the catalogue without translating it where it stands.
constexpr const char* N_(const char* msgid) { return msgid; }

// The tables are constexpr, so text holds the untranslated msgid and printLines looks it up when
// printing. A null text means the term stands alone on its line.
struct Line {
    std::string_view term;  // as typed: never translated
    const char* text;
};

// Used for display only: answerCommandLine compares against its own spellings, so a new option has
// to be added in both places.
constexpr Line kOptions[] = {
    {"--help, -h", N_("show this help and exit")},
    {"--version", N_("show the version and exit")},
};

// The settings' short form; the README's table and brewtick(1) give each in full.
constexpr Line kSettings[] = {
    {"BREWTICK_PROFILE=qvga|vga", N_("240x320 at 96 dpi (default) or 480x640 at 192 dpi")},
    {"BREWTICK_DPI=48..480", N_("screen density; QVGA scaled by dpi/96")},
    {"BREWTICK_SCREEN=WxH", N_("portrait screen size in pixels")},
    {"BREWTICK_ORIENTATION=portrait|landscape", nullptr},
    {"BREWTICK_OS_VERSION=5.1", N_("the handheld's system version, major.minor")},
    {"BREWTICK_HOLD_MS=500", N_("tap-and-hold threshold in ms")},
    {"BREWTICK_IDLE_MS=60000", N_("idle time-out in ms")},
    {"BREWTICK_SCALE=N", N_("whole window scale (default: the largest that fits)")},
    {"BREWTICK_SCREENSHOT=FILE.png", N_("where F12 writes the device screen")},
    {"BREWTICK_DATA_HOME=FOLDER", N_("the device's data folder")},
    {"BREWTICK_CLOCK=HH:MM", N_("the title bar's time at start (default: local time)")},
};

// The whole string is the lookup key in the catalogue. Editing even one character here makes the
// text appear untranslated until the catalogue has the same msgid.
constexpr const char* kIntro = N_(
    "Brewtick, a tea-steeping countdown timer for handhelds, in a window that\n"
    "shows the handheld's screen. It takes no other arguments: the device it\n"
    "runs on is set by environment settings (an invalid value prints one\n"
    "warning and keeps the default).");
constexpr const char* kLanguage = N_(
    "Language: the device's texts and this help follow LANGUAGE, LC_ALL,\n"
    "LC_MESSAGES and LANG; the title bar's clock takes its 12- or 24-hour\n"
    "form from LC_TIME.");
constexpr const char* kKeys = N_(
    "Keys: the mouse is the stylus; F1 and F2 are the soft keys; arrows, Enter,\n"
    "Escape, Tab, Backspace, Delete, Home and End are the keypad; F9 turns the\n"
    "device; F12 takes a screenshot.");
constexpr const char* kFiles = N_(
    "Files: the data folder is $BREWTICK_DATA_HOME, else $XDG_DATA_HOME/brewtick,\n"
    "else ~/.local/share/brewtick. It holds registry.db (the device's registry)\n"
    "and storage/ (the device's files, such as \\Windows\\Alarm1.wav).");

// column is the least width of a term, not a limit: a longer one is printed whole and pushes its
// text to the right.
void printLines(std::FILE* out, std::span<const Line> lines, int column)
{
    for (const Line& line : lines) {
        const int term = static_cast<int>(line.term.size());
        if (line.text == nullptr) {
            std::fprintf(out, "  %.*s\n", term, line.term.data());
        } else {
            // The first int pads and the second bounds the read. With column 14, the 10 characters
            // of "--help, -h" get 4 spaces of padding.
            std::fprintf(out, "  %-*.*s %s\n", column, term, line.term.data(), translated(line.text));
        }
    }
}

// Print results are not checked here; a failed write leaves the stream's error indicator set,
// which written() reads afterwards.
void printHelp(std::FILE* out)
{
    std::fprintf(out, "%s %.*s\n\n%s\n\n", translated("usage:"), static_cast<int>(kSyntax.size()), kSyntax.data(),
                 translated(kIntro));
    printLines(out, kOptions, 14);
    std::fprintf(out, "\n%s\n", translated("Settings:"));
    // One more than the longest term with a text, the 28 characters of
    // BREWTICK_SCREENSHOT=FILE.png. The orientation line is longer but has no text to align.
    printLines(out, kSettings, 29);
    std::fprintf(out, "\n%s\n\n%s\n\n%s\n", translated(kLanguage), translated(kKeys), translated(kFiles));
}

// 0, or 1 with the reason on err when out could not take the text.
int written(std::FILE* out, std::FILE* err)
{
    // Buffered output may fail only when flushed, while ferror also catches a write that failed
    // earlier.
    if (std::fflush(out) == 0 && std::ferror(out) == 0) {
        return 0;
    }
    // Copied first, since the calls below may change errno before strerror needs it.
    const int error = errno;
    std::fprintf(err, "brewtick: %s: %s\n", translated("cannot write the answer"), std::strerror(error));
    return 1;
}

}  // namespace

// The answers are in the user's language only if useUsersLanguage() has run before, as main
// arranges.
std::optional<int> answerCommandLine(std::span<const char* const> arguments, std::FILE* out, std::FILE* err)
{
    if (arguments.empty()) {
        return std::nullopt;
    }
    const auto isHelp = [](std::string_view a) { return a == "--help" || a == "-h"; };
    const auto isVersion = [](std::string_view a) { return a == "--version"; };
    if (arguments.size() == 1 && isHelp(arguments.front())) {
        printHelp(out);
        return written(out, err);
    }
    if (arguments.size() == 1 && isVersion(arguments.front())) {
        std::fprintf(out, "brewtick %s\n", BREWTICK_VERSION);
        return written(out, err);
    }
    // The first argument that is no option, or else the one too many.
    const auto stray =
        std::ranges::find_if_not(arguments, [&](std::string_view a) { return isHelp(a) || isVersion(a); });
    // Here, if every argument is an option, there are at least two, so arguments[1] exists.
    // "--help foo" reports foo; "--help --version" reports --version.
    const std::string_view wrong = stray != arguments.end() ? *stray : arguments[1];
    std::fprintf(err, "brewtick: ");
    // The translation serves as the format string, so it must keep "%.*s", which consumes the
    // length and the pointer.
    std::fprintf(err, translated("unexpected argument '%.*s'"), static_cast<int>(wrong.size()), wrong.data());
    std::fprintf(err, " (%s %.*s)\n", translated("usage:"), static_cast<int>(kSyntax.size()), kSyntax.data());
    return 2;
}

}  // namespace bt::entry
