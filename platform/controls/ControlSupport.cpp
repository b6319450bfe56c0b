// ControlSupport.cpp: the helpers of ControlSupport.h.
#include "platform/controls/ControlSupport.h"

#include "platform/host/Device.h"

#include <iterator>

namespace bt::ctl {

// Adding 48, half of 96, before the division rounds to the nearest pixel for values from zero up:
// at 120 dpi, 2 gives (240 + 48) / 96 = 3.
int scaled(int v)
{
    const int dpi = host::Device::instance().profile().dpi;
    return (v * dpi + 48) / 96;
}

HFONT fontOrSystem(HFONT font)
{
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

int fontHeight(HFONT font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, fontOrSystem(font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The old font goes back before the release, so the caller's font is no longer selected in any
    // DC here and may be deleted.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

int textWidth(HDC dc, const std::u16string& text, size_t count)
{
    if (count == 0) {
        return 0;
    }
    SIZE size{};
    // A count past the end is cut to the text's length, so callers need not check it.
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(std::min(count, text.size())), &size);
    return size.cx;
}

void notifyCommand(HWND control, int code)
{
    SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                reinterpret_cast<LPARAM>(control));
}

LRESULT notifyParent(HWND control, UINT code, NMHDR* hdr)
{
    hdr->hwndFrom = control;
    hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    hdr->code = code;
    // SendMessage returns only after the parent has answered, so hdr may live on the caller's
    // stack.
    return SendMessage(GetParent(control), WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

void drawFrame(HDC dc, const RECT& rect)
{
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

std::u16string windowText(HWND hwnd)
{
    // Most texts fit a small buffer: one WM_GETTEXT instead of two messages.
    char16_t shortText[64];
    const int got = GetWindowText(hwnd, shortText, static_cast<int>(std::size(shortText)));
    // The buffer holds 63 units and a terminator. A result of 63 may have been cut short, so only
    // 62 or fewer counts as complete.
    if (got < static_cast<int>(std::size(shortText)) - 1) {
        return std::u16string(shortText, static_cast<size_t>(std::max(0, got)));
    }
    const int length = GetWindowTextLength(hwnd);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const int copied = GetWindowText(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(0, copied)));
    return text;
}

}  // namespace bt::ctl
