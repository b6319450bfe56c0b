// LanguageChoice.cpp: ranking a resource's language against the user's.
#include "platform/resources/LanguageChoice.h"

#include "platform/host/Device.h"

namespace bt::res {

namespace {

constexpr host::LangId kPrimaryEnglish = 0x09;

}  // namespace

size_t languageRank(host::LangId resourceLanguage, const host::UiLanguages& wanted)
{
    size_t rank = 0;
    for (const host::LangId language : wanted) {
        if (resourceLanguage == language) {
            return rank;
        }
        if (resourceLanguage == host::primaryLanguage(language)) {
            return rank + 1;
        }
        if (host::primaryLanguage(resourceLanguage) == host::primaryLanguage(language)) {
            return rank + 2;
        }
        rank += 3;
    }
    if (host::primaryLanguage(resourceLanguage) == host::kLangNeutral) {
        return rank;
    }
    if (resourceLanguage == host::kLangEnglishUs) {
        return rank + 1;
    }
    if (host::primaryLanguage(resourceLanguage) == kPrimaryEnglish) {
        return rank + 2;
    }
    return rank + 3;
}

const host::UiLanguages& deviceLanguages()
{
    // The device's language is fixed for its life, as the handheld's is until a
    // restart; reading it once keeps the profile's lock out of every lookup.
    static const host::UiLanguages languages = host::Device::instance().profile().languages;
    return languages;
}

}  // namespace bt::res
