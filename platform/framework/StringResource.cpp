// StringResource.cpp: CString::LoadString and the module handle it loads from.
//
// Kept apart from String.cpp so that code using CString without resources does not
// need the resource loader linked in.
#include <afx.h>

#include <vector>

HINSTANCE AfxGetInstanceHandle()
{
    return GetModuleHandle(nullptr);
}

BOOL CString::LoadString(UINT nID)
{
    // The loader truncates to the buffer, so grow until the text fits with room to spare.
    std::vector<WCHAR> buffer(256);
    for (;;) {
        const int length = ::LoadString(AfxGetInstanceHandle(), nID, buffer.data(), static_cast<int>(buffer.size()));
        if (length <= 0) {
            return FALSE;
        }
        if (length < static_cast<int>(buffer.size()) - 1) {
            *this = CString(buffer.data(), length);
            return TRUE;
        }
        buffer.resize(buffer.size() * 2);
    }
}
