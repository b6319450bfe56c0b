// TextFormatter.h: the printf-style formatter behind CString::Format and wsprintf.
//
// Written over C varargs because the program's calls are C variadic calls; the
// supported directives are listed on CString::Format.
#pragma once

#include <cstdarg>
#include <string>

namespace bt::fw {

// Formats `format` with the arguments in `args` (copied, so the caller's list is
// left as it was). Never fails: an unknown directive is copied to the output as written.
std::u16string formatText(const char16_t* format, va_list args);

} // namespace bt::fw
