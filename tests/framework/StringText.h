// StringText.h: lets string comparisons in tests print readable values on failure.
#pragma once

#include <afxstr.h>

#include <string>

inline std::u16string text(const CString& s)
{
    return std::u16string(static_cast<LPCTSTR>(s));
}
