// UiLanguages.cpp: locale names to the device's LANGIDs.
#include "platform/host/UiLanguages.h"

#include <algorithm>

namespace bt::host {

namespace {

// Turns gettext-style locale strings into an ordered list of 16-bit LANGIDs without duplicates.
// uiLanguagesFromLocale decides which of its two strings counts, cuts a LANGUAGE list at its
// colons and hands each piece to langIdOfLocale, which checks the spelling and looks the parts up
// in two constant tables. UiLanguages::add keeps the first mention of an id, so the order of
// preference survives. The environment is not read here: the caller passes the strings in, and a
// name that is malformed or unknown shortens the list instead of raising an error.
struct Language {
    std::string_view code;  // ISO 639
    LangId primary;
};

// The languages the device knows, by the primary LANGIDs it gives them.
constexpr Language kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07},
    {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C}, {"he", 0x0D}, {"hu", 0x0E},
    {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14}, {"no", 0x14},
    {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C},
    {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23}, {"sl", 0x24},
    {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"fa", 0x29}, {"vi", 0x2A}, {"eu", 0x2D}, {"hi", 0x39},
    {"ga", 0x3C}, {"ms", 0x3E}, {"gl", 0x56},
};

// primary has to equal a primary in kLanguages, because langIdOfLocale searches with the value it
// found there. A pair without a row is no error: it gets sublanguage 0.
struct Variant {
    LangId primary;
    std::string_view country;  // ISO 3166
    LangId sublanguage;
};

// The countries' variants the device tells apart, for the languages it is
// translated into and for English.
constexpr Variant kVariants[] = {
    {0x09, "US", 1}, {0x09, "GB", 2}, {0x09, "AU", 3}, {0x09, "CA", 4}, {0x09, "NZ", 5}, {0x09, "IE", 6},
    {0x07, "DE", 1}, {0x07, "CH", 2}, {0x07, "AT", 3}, {0x07, "LU", 4}, {0x07, "LI", 5},
    {0x0C, "FR", 1}, {0x0C, "BE", 2}, {0x0C, "CA", 3}, {0x0C, "CH", 4}, {0x0C, "LU", 5},
    {0x0A, "MX", 2}, {0x0A, "ES", 3}, {0x0A, "AR", 11},
    {0x10, "IT", 1}, {0x10, "CH", 2},
    {0x13, "NL", 1}, {0x13, "BE", 2},
    {0x16, "BR", 1}, {0x16, "PT", 2},
    {0x15, "PL", 1}, {0x19, "RU", 1},
    {0x1D, "SE", 1}, {0x1D, "FI", 2},
};

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Three digits are well formed although no row of kVariants has them, so es_419 gives plain
// Spanish, 0x000A, and not nullopt.
bool isCountry(std::string_view text)
{
    return (text.size() == 2 && isUpper(text[0]) && isUpper(text[1])) ||
           (text.size() == 3 && std::all_of(text.begin(), text.end(), isDigit));
}

bool isCLocale(std::string_view locale)
{
    // C.UTF-8 is not among them: gettext takes LANGUAGE there.
    return locale.empty() || locale == "C" || locale == "POSIX";
}

}  // namespace

void UiLanguages::add(LangId id)
{
    // When the list is full the later ids are dropped, which are the less wanted ones.
    if (m_count < kMax && std::find(begin(), end(), id) == end()) {
        m_ids[m_count++] = id;
    }
}

bool UiLanguages::operator==(const UiLanguages& other) const
{
    // The form with four iterators compares the lengths too, and unused slots of m_ids stay out of
    // it. Order counts: the same ids in another order are unequal.
    return std::equal(begin(), end(), other.begin(), other.end());
}

std::optional<LangId> langIdOfLocale(std::string_view locale)
{
    // ll[_CC][.codeset][@modifier]; the codeset and modifier do not choose the language.
    std::string_view name = locale.substr(0, locale.find('@'));
    if (const size_t dot = name.find('.'); dot != std::string_view::npos) {
        // A dot with nothing after it is malformed: "de." and "de.@euro" both give nullopt.
        if (dot + 1 == name.size()) {
            return std::nullopt;
        }
        name = name.substr(0, dot);
    }
    const size_t underscore = name.find('_');
    const std::string_view code = name.substr(0, underscore);
    // The test for npos is needed: npos + 1 wraps to 0, and substr would return the whole name as
    // the country.
    const std::string_view country = underscore == std::string_view::npos ? "" : name.substr(underscore + 1);
    if (code.size() < 2 || code.size() > 3 || !std::all_of(code.begin(), code.end(), isLower) ||
        (underscore != std::string_view::npos && !isCountry(country))) {
        return std::nullopt;
    }
    const auto language = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                                       [&](const Language& l) { return l.code == code; });
    if (language == std::end(kLanguages)) {
        return std::nullopt;
    }
    // Without a country the search is for "", which no row has, so the sublanguage stays 0.
    const auto variant = std::find_if(std::begin(kVariants), std::end(kVariants), [&](const Variant& v) {
        return v.primary == language->primary && v.country == country;
    });
    const LangId sublanguage = variant == std::end(kVariants) ? 0 : variant->sublanguage;
    // de_CH gives 2 << 10 | 0x07 = 0x0807. The shift is done in int, hence the cast.
    return static_cast<LangId>(sublanguage << 10 | language->primary);
}

UiLanguages uiLanguagesFromLocale(std::string_view language, std::string_view messagesLocale)
{
    UiLanguages languages;
    if (isCLocale(messagesLocale)) {
        return languages;
    }
    if (language.empty()) {
        if (const auto id = langIdOfLocale(messagesLocale)) {
            languages.add(*id);
        }
        return languages;
    }
    // As with gettext, a LANGUAGE that names nothing known leaves the neutral
    // language, not the locale's.
    for (size_t start = 0; start <= language.size();) {
        // After the last colon find gives npos, which min turns into the size, so the last piece
        // ends there and start passes the end. For "de:en" (size 5) start goes 0, 3, 6. An empty
        // piece, as in "de::en", fails the length check of the code and is passed over.
        const size_t colon = std::min(language.find(':', start), language.size());
        if (const auto id = langIdOfLocale(language.substr(start, colon - start))) {
            languages.add(*id);
        }
        start = colon + 1;
    }
    return languages;
}

}  // namespace bt::host
