// LanguageChoice.h: which of a resource's languages a lookup takes.
//
// A resource may exist in several languages under one type and name. A lookup
// takes, for each of the user's languages in turn, that exact language, then the
// language as a whole (SUBLANG_NEUTRAL), then any other country's variant of it;
// after all of them the neutral resource (LANG_NEUTRAL), then US English, then any
// English one; failing all of these, the first in the image.
#pragma once

#include "platform/host/UiLanguages.h"

#include <cstddef>

namespace bt::res {

// Lower is wanted more; equal ranks keep the image's order.
size_t languageRank(host::LangId resourceLanguage, const host::UiLanguages& wanted);

// The languages the device's user wants (its profile), read once per process.
const host::UiLanguages& deviceLanguages();

}  // namespace bt::res
