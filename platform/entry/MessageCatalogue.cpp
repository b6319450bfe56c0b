// MessageCatalogue.cpp: binding the gettext domain and choosing its language.
#include "platform/entry/MessageCatalogue.h"

#include "platform/host/Settings.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <libintl.h>

namespace bt::entry {

namespace {

constexpr const char* kDomain = "brewtick";

std::filesystem::path catalogueFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path folder = exe.parent_path();
    return folder.filename() == "bin" ? folder.parent_path() / "share" / "locale" : folder / "locale";
}

}  // namespace

void useUsersLanguage()
{
    // The messages' category only: the window's input and the platform's numbers
    // and times keep the C locale's forms, and the catalogue's texts are handed
    // over in UTF-8 (bind_textdomain_codeset) whatever the character type.
    if (std::setlocale(LC_MESSAGES, "") == nullptr) {
        // The user's locale is not installed here. gettext still takes its
        // language from LANGUAGE, so name the locale's language there.
        std::setlocale(LC_MESSAGES, "C.UTF-8");
        const host::Settings settings = host::Settings::fromEnvironment();
        const std::string locale = settings.messagesLocale();
        if (settings.languageList().empty() && host::langIdOfLocale(locale)) {
            setenv("LANGUAGE", locale.substr(0, locale.find_first_of(".@")).c_str(), 1);
        }
    }
    const std::filesystem::path folder = catalogueFolder();
    if (!folder.empty()) {
        bindtextdomain(kDomain, folder.c_str());
    }
    bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* translated(const char* msgid)
{
    return dgettext(kDomain, msgid);
}

}  // namespace bt::entry
