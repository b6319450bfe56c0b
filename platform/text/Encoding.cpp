// Encoding.cpp: the conversions through ICU's substituting converters.
#include "platform/text/Encoding.h"

#include <unicode/ustring.h>

#include <cassert>

namespace bt::text {

std::string utf8FromUtf16(std::u16string_view text)
{
    // A UTF-16 unit never needs more than three bytes (a pair takes four for two units).
    std::string out(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), kReplacementCharacter, nullptr, &status);
    assert(U_SUCCESS(status));
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

std::u16string utf16FromUtf8(std::string_view text)
{
    // A byte never yields more than one unit (four bytes make at most a pair).
    std::u16string out(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), kReplacementCharacter, nullptr, &status);
    assert(U_SUCCESS(status));
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

}  // namespace bt::text
