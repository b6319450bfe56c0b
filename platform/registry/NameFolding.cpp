// NameFolding.cpp: full case folding through ICU.
#include "NameFolding.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cassert>

namespace bt::registry {

std::u16string foldName(std::u16string_view name)
{
    if (name.empty()) {
        return {};
    }
    // Full folding expands a code point to at most three.
    std::u16string folded(name.size() * 3, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), name.data(),
                                         static_cast<int32_t>(name.size()), U_FOLD_CASE_DEFAULT, &status);
    assert(U_SUCCESS(status));
    folded.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return U_SUCCESS(status) ? folded : std::u16string(name);
}

} // namespace bt::registry
