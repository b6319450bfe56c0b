// Profile.cpp: the device profile from environment settings.
//
// Settings (all optional; an invalid value prints one warning line on stderr
// and keeps the default):
//   BREWTICK_PROFILE      qvga (240x320 at 96 dpi, the default) or vga (480x640 at 192 dpi)
//   BREWTICK_DPI          screen density, 48..480; without BREWTICK_SCREEN the screen
//                         size is QVGA scaled by dpi/96 (131 gives 328x437)
//   BREWTICK_SCREEN       WxH, the portrait screen size in pixels (16..4096 each)
//   BREWTICK_ORIENTATION  portrait (default) or landscape
//   BREWTICK_OS_VERSION   major.minor or major.minor.build (default 5.1)
//   BREWTICK_HOLD_MS      tap-and-hold threshold in ms, 1..60000 (default 500)
//   BREWTICK_IDLE_MS      idle time-out in ms, 1..86400000 (default 60000)
//   BREWTICK_SCALE        whole window scale factor, 1..16 (default: the largest
//                         that fits the desktop, at least 1)
#include "Device.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace bt::host {

namespace {

// Builds a Profile from named text settings. One Reader, wrapping the lookup and the warning list,
// goes through the read functions in turn, and each stores its fields only once its whole value
// has parsed, so a missing or invalid setting leaves what was there before. Model, density and
// screen must run in that order, since all three can set the screen size and the last valid one
// wins. The environment version supplies getenv as the lookup and prints the collected warnings
// afterwards.
constexpr int kQvgaWidth = 240;
constexpr int kQvgaHeight = 320;
constexpr int kBaseDpi = 96;

// The number must fill the whole text and lie within the inclusive bounds. from_chars skips no
// blanks and takes no plus sign, so "12px", " 12" and "+12" all give nullopt, as does a number too
// large for long long.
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
    // Only the first separator counts: "5.1.7" gives "5" and "1.7", which readOsVersion splits
    // once more.
    const auto at = text.find(sep);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{text.substr(0, at), text.substr(at + 1)};
}

int scaleFromQvga(int length, int dpi)
{
    // Adding half the divisor rounds to the nearest pixel: 240 at 131 dpi is (31440 + 48) / 96 =
    // 328, where plain division would give 327.
    return (length * dpi + kBaseDpi / 2) / kBaseDpi;
}

// Borrows both the lookup and the warning list, so they must outlive it. A null list drops the
// warnings, while the defaults still apply.
class Reader {
public:
    Reader(const Profile::Lookup& lookup, std::vector<std::string>* warnings)
        : m_lookup(lookup), m_warnings(warnings) {}

    // An empty string is passed on as a set value, so it fails the parsers and draws a warning.
    std::optional<std::string> get(const std::string& name) const { return m_lookup(name); }

    void warn(const std::string& name, const std::string& value, const std::string& expected) const
    {
        if (m_warnings != nullptr) {
            m_warnings->push_back(name + "=" + value + " is not valid (expected " + expected +
                                  "); using the default");
        }
    }

    // A whole number in [low, high] into *out, or a warning.
    template <typename T>
    void integer(const std::string& name, long long low, long long high, T* out) const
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

private:
    const Profile::Lookup& m_lookup;
    std::vector<std::string>* m_warnings;
};

// An absent setting and "qvga" both leave the Profile's initial values alone; "vga" doubles the
// base size and density.
void readModel(const Reader& reader, Profile* profile)
{
    const auto model = reader.get("BREWTICK_PROFILE");
    if (!model || *model == "qvga") {
        return;
    }
    if (*model == "vga") {
        profile->screenWidth = 2 * kQvgaWidth;
        profile->screenHeight = 2 * kQvgaHeight;
        profile->dpi = 2 * kBaseDpi;
        return;
    }
    reader.warn("BREWTICK_PROFILE", *model, "qvga or vga");
}

// A valid density replaces the size too, even the one the model chose: vga with 131 dpi ends at
// 328x437, not 480x640.
void readDensity(const Reader& reader, Profile* profile)
{
    const auto text = reader.get("BREWTICK_DPI");
    if (!text) {
        return;
    }
    const auto dpi = parseInteger(*text, 48, 480);
    if (!dpi) {
        reader.warn("BREWTICK_DPI", *text, "48..480");
        return;
    }
    profile->dpi = static_cast<int>(*dpi);
    profile->screenWidth = scaleFromQvga(kQvgaWidth, profile->dpi);
    profile->screenHeight = scaleFromQvga(kQvgaHeight, profile->dpi);
}

void readScreen(const Reader& reader, Profile* profile)
{
    const auto text = reader.get("BREWTICK_SCREEN");
    if (!text) {
        return;
    }
    const auto parts = split(*text, 'x');
    // Without an "x" both sides become nullopt, so a missing separator and a bad number share one
    // warning. Neither dimension is stored unless both are valid.
    const auto width = parts ? parseInteger(parts->first, 16, 4096) : std::nullopt;
    const auto height = parts ? parseInteger(parts->second, 16, 4096) : std::nullopt;
    if (!width || !height) {
        reader.warn("BREWTICK_SCREEN", *text, "WxH, each 16..4096");
        return;
    }
    profile->screenWidth = static_cast<int>(*width);
    profile->screenHeight = static_cast<int>(*height);
}

// Sets only the flag; the width and height stay in portrait terms. The match is case-sensitive.
void readOrientation(const Reader& reader, Profile* profile)
{
    const auto text = reader.get("BREWTICK_ORIENTATION");
    if (!text) {
        return;
    }
    if (*text == "portrait" || *text == "landscape") {
        profile->landscape = *text == "landscape";
    } else {
        reader.warn("BREWTICK_ORIENTATION", *text, "portrait or landscape");
    }
}

void readOsVersion(const Reader& reader, Profile* profile)
{
    const auto text = reader.get("BREWTICK_OS_VERSION");
    if (!text) {
        return;
    }
    const auto majorRest = split(*text, '.');
    std::optional<long long> major, minor, build = 0;
    if (majorRest) {
        major = parseInteger(majorRest->first, 1, 99);
        if (const auto minorBuild = split(majorRest->second, '.')) {
            minor = parseInteger(minorBuild->first, 0, 99);
            // The upper bound is the largest uint32_t, so the later cast loses nothing.
            build = parseInteger(minorBuild->second, 0, 0xFFFFFFFFLL);
        } else {
            minor = parseInteger(majorRest->second, 0, 99);
        }
    }
    if (!major || !minor || !build) {
        reader.warn("BREWTICK_OS_VERSION", *text, "major.minor or major.minor.build");
        return;
    }
    profile->osMajor = static_cast<int>(*major);
    profile->osMinor = static_cast<int>(*minor);
    profile->osBuild = static_cast<uint32_t>(*build);
}

}  // namespace

Profile Profile::fromSettings(const Lookup& lookup, std::vector<std::string>* warnings)
{
    const Reader reader(lookup, warnings);
    Profile profile;
    readModel(reader, &profile);
    readDensity(reader, &profile);
    readScreen(reader, &profile);
    readOrientation(reader, &profile);
    readOsVersion(reader, &profile);
    // The cast inside integer() is unchecked, so the bounds given here must fit the type of the
    // field.
    reader.integer("BREWTICK_HOLD_MS", 1, 60000, &profile.holdTimeMs);
    reader.integer("BREWTICK_IDLE_MS", 1, 86400000, &profile.idleTimeMs);
    reader.integer("BREWTICK_SCALE", 1, 16, &profile.windowScale);
    return profile;
}

Profile Profile::fromEnvironment()
{
    std::vector<std::string> warnings;
    const Profile profile = fromSettings(
        [](const std::string& name) -> std::optional<std::string> {
            const char* value = std::getenv(name.c_str());
            if (value == nullptr) {
                return std::nullopt;
            }
            return std::string(value);
        },
        &warnings);
    for (const auto& line : warnings) {
        std::fprintf(stderr, "brewtick: %s\n", line.c_str());
    }
    return profile;
}

}  // namespace bt::host
