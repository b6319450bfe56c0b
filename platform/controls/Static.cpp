// Static.cpp: the STATIC control — text in three alignments, an icon, or a
// bitmap — painted in the colours its parent gives through WM_CTLCOLORSTATIC.
//
// A new text repaints only where it draws differently from the old one (a
// countdown's new second: a digit or two), as long as the control still
// shows the old one in the look it would paint now; else all of it.
//
// Left to DefWindowProc: every message not in the switch below (text storage
// included; WM_SETTEXT only adds the repaint).
#include "platform/controls/ControlProcs.h"
#include "platform/controls/ControlSupport.h"

#include "platform/graphics/TextChange.h"

#include <optional>

namespace bt::ctl {
namespace {

// Everything a paint's pixels depend on but the text.
struct Look {
    LONG style = 0;
    SIZE size{};
    HFONT font = nullptr;
    HBRUSH brush = nullptr;
    LOGBRUSH brushRecord{};
    COLORREF text = 0;
    COLORREF back = 0;
    int backMode = 0;

    bool operator==(const Look& o) const
    {
        return style == o.style && size.cx == o.size.cx && size.cy == o.size.cy && font == o.font &&
               brush == o.brush && brushRecord.lbStyle == o.brushRecord.lbStyle &&
               brushRecord.lbColor == o.brushRecord.lbColor && brushRecord.lbHatch == o.brushRecord.lbHatch &&
               text == o.text && back == o.back && backMode == o.backMode;
    }
};

struct StaticState {
    HFONT font = nullptr;
    // Pictures: given by the program (never deleted here) or loaded from the template (owned).
    HICON icon = nullptr;
    bool ownsIcon = false;
    HBITMAP bitmap = nullptr;
    std::optional<Look> shown;  // of the last paint
    bool narrowed = false;      // a text invalidated less than all since then
};

LONG styleOf(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE); }

// A template's picture title reaches CreateWindowEx as 0xFFFF followed by the resource id.
void onCreate(HWND hwnd, StaticState& s, const CREATESTRUCT& cs)
{
    // The null test has to come first, as a control may be created without a title.
    if (cs.lpszName == nullptr || cs.lpszName[0] != 0xFFFF) {
        return;
    }
    const WORD id = static_cast<WORD>(cs.lpszName[1]);
    // Blanks the stored title, so the marker and id aren't kept as text. It goes straight to
    // DefWindowProc because no repaint is needed yet.
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    if ((cs.style & SS_TYPEMASK) == SS_ICON) {
        s.icon = static_cast<HICON>(LoadImage(cs.hInstance, MAKEINTRESOURCE(id), IMAGE_ICON, cs.cx, cs.cy, 0));
        // A failed load leaves the icon null and unowned, and the control paints only its
        // background.
        s.ownsIcon = s.icon != nullptr;
    } else if ((cs.style & SS_TYPEMASK) == SS_BITMAP) {
        s.bitmap = LoadBitmap(cs.hInstance, MAKEINTRESOURCE(id));
    }
}

void onDestroy(StaticState& s)
{
    if (s.ownsIcon) {
        DestroyIcon(s.icon);
    }
}

UINT textFormat(LONG style)
{
    UINT format = 0;
    // The type is a number within the mask, not a set of flags, so it is compared whole. Types not
    // listed, plain left among them, wrap at the left edge.
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format = DT_LEFT | DT_SINGLELINE; break;
    default: format = DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_CENTERIMAGE) {
        // DT_VCENTER works only on a single line, so word wrap has to go: SS_CENTER with
        // SS_CENTERIMAGE becomes DT_CENTER, DT_SINGLELINE and DT_VCENTER.
        format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    }
    if (style & SS_NOPREFIX) {
        // Without this flag DrawText takes an ampersand as the mark for an underlined letter.
        format |= DT_NOPREFIX;
    }
    return format;
}

void paintBitmap(HDC dc, const RECT& client, HBITMAP bitmap, LONG style)
{
    BITMAP info{};
    // GetObject supplies the size and also rejects a handle that is no longer valid; the
    // background then stays bare.
    if (!bitmap || !GetObject(bitmap, sizeof(info), &info)) {
        return;
    }
    int x = 0, y = 0;
    if (style & SS_CENTERIMAGE) {
        // May be negative: a bitmap 140 wide in a control 100 wide starts at -20, showing its
        // middle.
        x = (client.right - info.bmWidth) / 2;
        y = (client.bottom - info.bmHeight) / 2;
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC before that is deleted, and it can be selected into only
    // one DC at a time.
    SelectObject(memory, old);
    DeleteDC(memory);
}

// The parent's colours for this paint, set in dc; the background brush.
HBRUSH prepareColours(HWND hwnd, HDC dc)
{
    SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
    SetBkColor(dc, GetSysColor(COLOR_STATIC));
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessage(GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    return brush ? brush : GetSysColorBrush(COLOR_STATIC);
}

RECT clientOf(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return client;
}

Look lookOf(HWND hwnd, const StaticState& s, HDC dc, HBRUSH brush)
{
    const RECT client = clientOf(hwnd);
    Look look;
    look.style = styleOf(hwnd);
    look.size = {client.right, client.bottom};
    look.font = fontOrSystem(s.font);
    look.brush = brush;
    GetObject(brush, sizeof(look.brushRecord), &look.brushRecord);
    look.text = GetTextColor(dc);
    look.back = GetBkColor(dc);
    look.backMode = GetBkMode(dc);
    return look;
}

void paintAll(HWND hwnd, const StaticState& s, HDC dc, HBRUSH brush)
{
    RECT client = clientOf(hwnd);
    FillRect(dc, &client, brush);
    const LONG style = styleOf(hwnd);
    switch (style & SS_TYPEMASK) {
    case SS_ICON:
        if (s.icon) {
            DrawIconEx(dc, 0, 0, s.icon, client.right, client.bottom, 0, nullptr, DI_NORMAL);
        }
        break;
    case SS_BITMAP: paintBitmap(dc, client, s.bitmap, style); break;
    default: {
        const std::u16string text = windowText(hwnd);
        HGDIOBJ old = SelectObject(dc, fontOrSystem(s.font));
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &client, textFormat(style));
        SelectObject(dc, old);
        break;
    }
    }
}

void onPaint(HWND hwnd, StaticState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const HBRUSH brush = prepareColours(hwnd, dc);
    const Look look = lookOf(hwnd, s, dc, brush);
    // A new text invalidated only what it changed, but what the control shows
    // around it was painted in another look (the parent's colours changed),
    // or a hollow background would blend the text over what it shows: paint
    // all of it, as the device repaints a static whose text was set.
    if (s.narrowed && (!s.shown || !(*s.shown == look) || look.brushRecord.lbStyle == BS_NULL)) {
        HDC whole = GetDC(hwnd);
        paintAll(hwnd, s, whole, prepareColours(hwnd, whole));
        ReleaseDC(hwnd, whole);
    } else {
        paintAll(hwnd, s, dc, brush);
    }
    s.shown = look;
    s.narrowed = false;
    EndPaint(hwnd, &ps);
}

// Invalidates what the new text changes; all of the control when its look
// changed since the last paint, when it shows a picture, or when the text is
// set again unchanged (the parent may have new colours for it).
void invalidateTextChange(HWND hwnd, StaticState& s, std::u16string_view before, std::u16string_view after)
{
    const LONG style = styleOf(hwnd);
    const RECT client = clientOf(hwnd);
    const LONG type = style & SS_TYPEMASK;
    const bool sameLook = s.shown && s.shown->style == style && s.shown->size.cx == client.right &&
                          s.shown->size.cy == client.bottom && s.shown->font == fontOrSystem(s.font);
    if (type == SS_ICON || type == SS_BITMAP || !sameLook) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    const RECT changed = gfx::textChange(fontOrSystem(s.font), before, after, client, textFormat(style));
    s.narrowed = s.narrowed || !IsRectEmpty(&changed);
    InvalidateRect(hwnd, IsRectEmpty(&changed) ? nullptr : &changed, TRUE);
}

LRESULT onSetText(HWND hwnd, StaticState& s, LPARAM lParam)
{
    const std::u16string before = windowText(hwnd);
    const LRESULT result = DefWindowProc(hwnd, WM_SETTEXT, 0, lParam);
    const auto* after = reinterpret_cast<LPCWSTR>(lParam);
    invalidateTextChange(hwnd, s, before, after != nullptr ? std::u16string_view(after) : std::u16string_view());
    return result;
}

void onSetFont(HWND hwnd, StaticState& s, HFONT font, bool redraw)
{
    s.font = font;
    if (redraw) {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

LRESULT onSetImage(HWND hwnd, StaticState& s, WPARAM type, LPARAM handle)
{
    // The old handle goes back to the sender, which becomes responsible for it; the control frees
    // no picture that a program supplied.
    LRESULT previous = 0;
    if (type == IMAGE_BITMAP) {
        previous = reinterpret_cast<LRESULT>(s.bitmap);
        s.bitmap = reinterpret_cast<HBITMAP>(handle);
    } else if (type == IMAGE_ICON) {
        previous = reinterpret_cast<LRESULT>(s.icon);
        if (s.ownsIcon) {
            DestroyIcon(s.icon);
            // The owned icon has just been destroyed, so 0 is returned in place of a dead handle.
            previous = 0;
        }
        s.icon = reinterpret_cast<HICON>(handle);
        s.ownsIcon = false;
    } else {
        // Other image types change nothing and cause no repaint.
        return 0;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

// Hands out the handle without giving up ownership, so an icon loaded at creation must not be
// destroyed by the caller.
LRESULT onGetImage(const StaticState& s, WPARAM type)
{
    if (type == IMAGE_BITMAP) {
        return reinterpret_cast<LRESULT>(s.bitmap);
    }
    return type == IMAGE_ICON ? reinterpret_cast<LRESULT>(s.icon) : 0;
}

void onLButtonDown(HWND hwnd)
{
    // Reported on the press, not the release, and only to parents that asked for it through the
    // style.
    if (styleOf(hwnd) & SS_NOTIFY) {
        notifyCommand(hwnd, STN_CLICKED);
    }
}

}  // namespace

LRESULT staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    StaticState* s = stateOf<StaticState>(hwnd);
    if (s == nullptr && msg != WM_NCCREATE) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_NCCREATE: attachState<StaticState>(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE: onCreate(hwnd, *s, *reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_DESTROY: onDestroy(*s); return 0;
    case WM_NCDESTROY: freeState<StaticState>(hwnd); return 0;
    case WM_PAINT: onPaint(hwnd, *s); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the whole control
    case WM_SETTEXT: return onSetText(hwnd, *s, lParam);
    case WM_SETFONT: onSetFont(hwnd, *s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case STM_SETICON: return onSetImage(hwnd, *s, IMAGE_ICON, static_cast<LPARAM>(wParam));
    case STM_GETICON: return onGetImage(*s, IMAGE_ICON);
    case STM_SETIMAGE: return onSetImage(hwnd, *s, wParam, lParam);
    case STM_GETIMAGE: return onGetImage(*s, wParam);
    case WM_LBUTTONDOWN: onLButtonDown(hwnd); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace bt::ctl
