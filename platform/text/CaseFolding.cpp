// CaseFolding.cpp: simple case folding one code point at a time, from the table
// taken from ICU at build time.
#include "platform/text/CaseFolding.h"

#include "platform/text/SimpleFolding.h"
#include "platform/text/Utf16.h"

#include <algorithm>

namespace bt::text {

namespace {

char32_t foldCodePoint(char32_t c)
{
    // Most names are ASCII: fold those without a search (the registry's lookups are hot).
    if (c < 0x80) {
        return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
    }
    const CodePointFold* end = kSimpleFolds + kSimpleFoldCount;
    const CodePointFold* found =
        std::lower_bound(kSimpleFolds, end, c, [](const CodePointFold& f, char32_t v) { return f.from < v; });
    return found != end && found->from == c ? found->to : c;
}

// The code point at i (an unpaired surrogate as itself), advancing i past it.
char32_t nextFolded(std::u16string_view text, std::size_t& i)
{
    return foldCodePoint(nextCodePoint(text, i));
}

}  // namespace

std::u16string foldCase(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        appendCodePoint(out, nextFolded(text, i));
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
