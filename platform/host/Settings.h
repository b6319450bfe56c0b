// Settings.h: the device's settings, the BREWTICK_* environment values the
// README lists, read here and nowhere else.
//
// The program has no command line, so the device it runs on is set by these:
//   BREWTICK_PROFILE      qvga (240x320 at 96 dpi, the default) or vga (480x640 at 192 dpi)
//   BREWTICK_DPI          screen density, 48..480; without BREWTICK_SCREEN the screen
//                         size is QVGA scaled by dpi/96 (131 gives 328x437)
//   BREWTICK_SCREEN       WxH, the portrait screen size in pixels (16..4096 each)
//   BREWTICK_ORIENTATION  portrait (default) or landscape
//   BREWTICK_OS_VERSION   major.minor or major.minor.build (default 5.1)
//   BREWTICK_HOLD_MS      tap-and-hold threshold in ms, 1..60000 (default 500)
//   BREWTICK_IDLE_MS      the device's idle time-out in ms, 1..86400000 (default
//                         60000): the desktop is kept awake this long after the
//                         program last reset the idle timer
//   BREWTICK_SCALE        whole window scale factor, 1..16 (default: the largest
//                         that fits the desktop, at least 1, and with none of
//                         these four set the device takes that resolution: screenChosen())
//   BREWTICK_SCREENSHOT   PNG path that F12 writes the device screen to
//                         (default: brewtick-screenshot.png in the current folder)
//   BREWTICK_DATA_HOME    the device's data folder (see dataFolder())
//   BREWTICK_CLOCK        HH:MM, the title bar's time at start (default: the wall clock)
// and the desktop's locale: LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose the
// user-interface languages (UiLanguages.h).
// Each is read when asked for; an invalid value gives one warning line and
// leaves its default. An empty value counts as not set.
#pragma once

#include "platform/host/Device.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace bt::host {

class Settings {
public:
    using Lookup = std::function<std::optional<std::string>(const std::string& name)>;
    using Warn = std::function<void(const std::string& line)>;

    // Settings from any lookup (tests pass a table); every invalid value read
    // gives `warn` one line.
    Settings(Lookup lookup, Warn warn);
    // The process's environment; each warning goes to stderr, once per process
    // however often the setting is read.
    static Settings fromEnvironment();

    Profile profile() const;
    // Whether the screen's size or density, or the window's scale, was asked
    // for (BREWTICK_PROFILE, _DPI, _SCREEN or _SCALE); otherwise a windowed
    // host chooses the density from the size it shows the screen at.
    bool screenChosen() const;
    // The locale of messages (the first set of LC_ALL, LC_MESSAGES, LANG) and
    // LANGUAGE, empty when unset.
    std::string messagesLocale() const;
    std::string languageList() const;
    // The locale of times (the first set of LC_ALL, LC_TIME, LANG), empty when unset.
    std::string timeLocale() const;
    // BREWTICK_CLOCK as milliseconds since midnight; none: the local time.
    std::optional<uint64_t> clockStartOfDayMs() const;
    std::filesystem::path screenshotPath() const;
    // The device's data folder, not created: $BREWTICK_DATA_HOME, else
    // $XDG_DATA_HOME/brewtick (absolute only), else $HOME/.local/share/brewtick;
    // none when no location applies.
    std::optional<std::filesystem::path> dataFolder() const;

private:
    std::optional<std::string> get(const std::string& name) const;
    void warn(const std::string& name, const std::string& value, const std::string& expected) const;
    template <typename T>
    void integer(const std::string& name, long long low, long long high, T* out) const;
    void readModel(Profile* profile) const;
    void readDensity(Profile* profile) const;
    void readScreen(Profile* profile) const;
    void readOrientation(Profile* profile) const;
    void readOsVersion(Profile* profile) const;
    UiLanguages readLanguages() const;

    Lookup m_lookup;
    Warn m_warn;
};

}  // namespace bt::host
