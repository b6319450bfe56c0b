// CaseFolding.cpp: simple case folding one code point at a time, through ICU.
#include "platform/text/CaseFolding.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace bt::text {

namespace {

// The code point at i (an unpaired surrogate as itself), advancing i past it.
UChar32 nextFolded(std::u16string_view text, std::size_t& i)
{
    UChar32 c = 0;
    U16_NEXT(text.data(), i, text.size(), c);
    // Most names are ASCII: fold those without asking ICU (the registry's lookups are hot).
    if (c < 0x80) {
        return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
    }
    return u_foldCase(c, U_FOLD_CASE_DEFAULT);
}

}  // namespace

std::u16string foldCase(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const UChar32 c = nextFolded(text, i);
        if (c > 0xFFFF) {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

bool equalIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (nextFolded(a, i) != nextFolded(b, j)) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace bt::text
