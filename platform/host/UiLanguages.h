// UiLanguages.h: the device's user-interface languages, taken from the desktop's
// locale as desktop programs take the language of their messages.
//
// The locale of messages is the first set of LC_ALL, LC_MESSAGES and LANG; when it
// is unset or the plain C (or POSIX) locale the interface is neutral (English) and
// LANGUAGE does not count, as with gettext. Otherwise LANGUAGE, a colon-separated list most
// wanted first, overrides it. The device knows a language by its LANGID: the
// primary language in the low ten bits, the sub-language (a country's variant)
// above them; SUBLANG_NEUTRAL (0) names the language as a whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bt::host {

using LangId = uint16_t;

constexpr LangId kLangNeutral = 0x0000;
constexpr LangId kLangEnglishUs = 0x0409;

constexpr LangId primaryLanguage(LangId id) { return static_cast<LangId>(id & 0x3FF); }

// The wanted languages, most wanted first; empty means neutral (English).
class UiLanguages {
public:
    static constexpr size_t kMax = 8;

    // Adds id unless it is already there or the list is full.
    void add(LangId id);
    const LangId* begin() const { return m_ids.data(); }
    const LangId* end() const { return m_ids.data() + m_count; }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    bool operator==(const UiLanguages& other) const;

private:
    std::array<LangId, kMax> m_ids{};
    size_t m_count = 0;
};

// One locale name, "ll", "ll_CC", either with ".codeset" and "@modifier", as a
// LANGID: the country's variant when the device knows it, else the language as
// a whole. nullopt for an unknown language or a malformed name.
std::optional<LangId> langIdOfLocale(std::string_view locale);

// The list from LANGUAGE and the messages locale (empty strings for unset ones).
// Entries that are malformed or of an unknown language are passed over.
UiLanguages uiLanguagesFromLocale(std::string_view language, std::string_view messagesLocale);

}  // namespace bt::host
