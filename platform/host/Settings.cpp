// Settings.cpp: each setting's reader, and the environment as their lookup.
#include "platform/host/Settings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace bt::host {

namespace {

// Turns environment text into checked values for the device. Readers fetch text through get(),
// which treats an empty value as unset, then parse it with the helpers below and store a result
// only once the whole text has passed. A refused value goes to warn() and leaves the caller's
// field as it was. profile() runs its readers in a fixed order over one Profile, so later ones
// override earlier ones. Nothing is cached: each call asks the lookup again.
constexpr int kQvgaWidth = 240;
constexpr int kQvgaHeight = 320;
constexpr int kBaseDpi = 96;
constexpr uint64_t kMinuteMs = 60'000;

// The whole text must be one decimal number within low..high, both inclusive. from_chars skips no
// spaces and takes no plus sign, and the ptr != end test refuses trailing characters, so "96dpi"
// and " 96" both fail. A number too large for long long fails through ec.
std::optional<long long> parseInteger(std::string_view text, long long low, long long high)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Splits "a<sep>b" into its two parts; nullopt when sep is absent.
std::optional<std::pair<std::string_view, std::string_view>> split(std::string_view text, char sep)
{
    // Only the first separator counts; later ones stay in the second part, which lets
    // readOsVersion split twice. Both parts are views into the caller's text and must not outlive
    // it.
    const auto at = text.find(sep);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{text.substr(0, at), text.substr(at + 1)};
}

int scaleFromQvga(int length, int dpi)
{
    // Adding half the divisor rounds to nearest instead of down: 240 at 131 dpi is (31440 + 48) /
    // 96 = 328, where plain division would give 327.
    return (length * dpi + kBaseDpi / 2) / kBaseDpi;
}

// "HH:MM", two digits each, as milliseconds since midnight.
std::optional<uint64_t> parseTimeOfDay(std::string_view text)
{
    const auto parts = split(text, ':');
    if (!parts || parts->first.size() != 2 || parts->second.size() != 2) {
        return std::nullopt;
    }
    const auto hours = parseInteger(parts->first, 0, 23);
    const auto minutes = parseInteger(parts->second, 0, 59);
    if (!hours || !minutes) {
        return std::nullopt;
    }
    // "07:30" gives (7 * 60 + 30) * 60000 = 27000000.
    return static_cast<uint64_t>(*hours * 60 + *minutes) * kMinuteMs;
}

}  // namespace

Settings::Settings(Lookup lookup, Warn warn) : m_lookup(std::move(lookup)), m_warn(std::move(warn)) {}

Settings Settings::fromEnvironment()
{
    return Settings(
        [](const std::string& name) -> std::optional<std::string> {
            // The value is copied into a string at once, because a later change to the environment
            // may invalidate getenv's pointer.
            const char* value = std::getenv(name.c_str());
            return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        },
        [](const std::string& line) {
            static std::mutex mutex;
            // Shared by every Settings made here, and keyed by the whole line: the same bad value
            // is reported once, but a different bad value for the same name is reported again. The
            // mutex covers both the set and the printing.
            static std::set<std::string> said;
            std::lock_guard lock(mutex);
            if (said.insert(line).second) {
                std::fprintf(stderr, "brewtick: %s\n", line.c_str());
            }
        });
}

std::optional<std::string> Settings::get(const std::string& name) const
{
    auto value = m_lookup(name);
    return value && !value->empty() ? value : std::nullopt;
}

void Settings::warn(const std::string& name, const std::string& value, const std::string& expected) const
{
    m_warn(name + "=" + value + " is not valid (expected " + expected + "); using the default");
}

// The cast to T is unchecked, so low..high must fit the type of the target field.
template <typename T>
void Settings::integer(const std::string& name, long long low, long long high, T* out) const
{
    const auto text = get(name);
    if (!text) {
        return;
    }
    if (const auto value = parseInteger(*text, low, high)) {
        *out = static_cast<T>(*value);
    } else {
        warn(name, *text, std::to_string(low) + ".." + std::to_string(high));
    }
}

void Settings::readModel(Profile* profile) const
{
    const auto model = get("BREWTICK_PROFILE");
    if (!model || *model == "qvga") {
        return;
    }
    if (*model == "vga") {
        profile->screenWidth = 2 * kQvgaWidth;
        profile->screenHeight = 2 * kQvgaHeight;
        profile->dpi = 2 * kBaseDpi;
        return;
    }
    warn("BREWTICK_PROFILE", *model, "qvga or vga");
}

void Settings::readDensity(Profile* profile) const
{
    const auto text = get("BREWTICK_DPI");
    if (!text) {
        return;
    }
    const auto dpi = parseInteger(*text, 48, 480);
    if (!dpi) {
        warn("BREWTICK_DPI", *text, "48..480");
        return;
    }
    profile->dpi = static_cast<int>(*dpi);
    // Replaces the size readModel chose as well as its density, so vga together with 120 dpi ends
    // as 300x400 at 120.
    profile->screenWidth = scaleFromQvga(kQvgaWidth, profile->dpi);
    profile->screenHeight = scaleFromQvga(kQvgaHeight, profile->dpi);
}

void Settings::readScreen(Profile* profile) const
{
    const auto text = get("BREWTICK_SCREEN");
    if (!text) {
        return;
    }
    // The separator is a lowercase x. Both sides are parsed before either is stored, so a
    // half-valid size changes nothing; the density set earlier stays.
    const auto parts = split(*text, 'x');
    const auto width = parts ? parseInteger(parts->first, 16, 4096) : std::nullopt;
    const auto height = parts ? parseInteger(parts->second, 16, 4096) : std::nullopt;
    if (!width || !height) {
        warn("BREWTICK_SCREEN", *text, "WxH, each 16..4096");
        return;
    }
    profile->screenWidth = static_cast<int>(*width);
    profile->screenHeight = static_cast<int>(*height);
}

void Settings::readOrientation(Profile* profile) const
{
    const auto text = get("BREWTICK_ORIENTATION");
    if (!text) {
        return;
    }
    if (*text == "portrait" || *text == "landscape") {
        // Sets only the flag; the stored width and height are not swapped here.
        profile->landscape = *text == "landscape";
    } else {
        warn("BREWTICK_ORIENTATION", *text, "portrait or landscape");
    }
}

void Settings::readOsVersion(Profile* profile) const
{
    const auto text = get("BREWTICK_OS_VERSION");
    if (!text) {
        return;
    }
    const auto majorRest = split(*text, '.');
    std::optional<long long> major, minor, build = 0;
    if (majorRest) {
        major = parseInteger(majorRest->first, 1, 99);
        if (const auto minorBuild = split(majorRest->second, '.')) {
            minor = parseInteger(minorBuild->first, 0, 99);
            build = parseInteger(minorBuild->second, 0, 0xFFFFFFFFLL);
        } else {
            minor = parseInteger(majorRest->second, 0, 99);
        }
    }
    if (!major || !minor || !build) {
        warn("BREWTICK_OS_VERSION", *text, "major.minor or major.minor.build");
        return;
    }
    profile->osMajor = static_cast<int>(*major);
    profile->osMinor = static_cast<int>(*minor);
    profile->osBuild = static_cast<uint32_t>(*build);
}

std::string Settings::messagesLocale() const
{
    // LC_ALL overrides the specific category and LANG is the fallback, as in POSIX. An empty
    // LC_ALL falls through to the next name.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = get(name)) {
            return *value;
        }
    }
    return {};
}

std::string Settings::timeLocale() const
{
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        if (auto value = get(name)) {
            return *value;
        }
    }
    return {};
}

std::string Settings::languageList() const
{
    return get("LANGUAGE").value_or("");
}

UiLanguages Settings::readLanguages() const
{
    return uiLanguagesFromLocale(languageList(), messagesLocale());
}

bool Settings::screenChosen() const
{
    for (const char* name : {"BREWTICK_PROFILE", "BREWTICK_DPI", "BREWTICK_SCREEN", "BREWTICK_SCALE"}) {
        // Tests presence only, so a value its reader would refuse still counts as chosen.
        if (get(name)) {
            return true;
        }
    }
    return false;
}

Profile Settings::profile() const
{
    Profile profile;
    // Model, density and screen must run in this order, from general to specific, since each may
    // overwrite the size left by the one before.
    readModel(&profile);
    readDensity(&profile);
    readScreen(&profile);
    readOrientation(&profile);
    readOsVersion(&profile);
    integer("BREWTICK_HOLD_MS", 1, 60000, &profile.holdTimeMs);
    integer("BREWTICK_IDLE_MS", 1, 86400000, &profile.idleTimeMs);
    integer("BREWTICK_SCALE", 1, 16, &profile.windowScale);
    profile.languages = readLanguages();
    return profile;
}

std::optional<uint64_t> Settings::clockStartOfDayMs() const
{
    const auto text = get("BREWTICK_CLOCK");
    if (!text) {
        return std::nullopt;
    }
    const auto start = parseTimeOfDay(*text);
    if (!start) {
        warn("BREWTICK_CLOCK", *text, "HH:MM, 00:00..23:59");
    }
    // Empty after a refused value too, so the caller treats it like an unset clock.
    return start;
}

std::filesystem::path Settings::screenshotPath() const
{
    return get("BREWTICK_SCREENSHOT").value_or("brewtick-screenshot.png");
}

std::optional<std::filesystem::path> Settings::dataFolder() const
{
    if (auto own = get("BREWTICK_DATA_HOME")) {
        return std::filesystem::path(*own);
    }
    // A relative XDG_DATA_HOME is passed over without a warning and HOME is tried next;
    // BREWTICK_DATA_HOME above is taken even when relative.
    if (auto xdg = get("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "brewtick";
    }
    if (auto home = get("HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / "brewtick";
    }
    return std::nullopt;
}

}  // namespace bt::host
