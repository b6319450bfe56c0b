// Static.cpp: the STATIC control — text in three alignments, an icon, or a
// bitmap — painted in the colours its parent gives through WM_CTLCOLORSTATIC.
//
// Left to DefWindowProc: every message not in the switch below (text storage
// included; WM_SETTEXT only adds the repaint).
#include "platform/controls/ControlProcs.h"
#include "platform/controls/ControlSupport.h"

namespace bt::ctl {
namespace {

// Keeps a font and a picture per control and draws whichever the style's type asks for. The state
// is attached at WM_NCCREATE and freed at WM_NCDESTROY, and the handlers between rely on it. A
// picture comes either from the resource named at creation or later through the image messages;
// the text stays with DefWindowProc and is fetched at each paint. Changes to text or picture only
// invalidate, leaving the drawing to WM_PAINT.
struct StaticState {
    // Borrowed from whoever sent WM_SETFONT and not deleted here; null falls back to the system
    // font when painting.
    HFONT font = nullptr;
    // Pictures: given by the program (never deleted here) or loaded from the template (owned).
    HICON icon = nullptr;
    // True only for an icon loaded in onCreate, and the sole sign that DestroyIcon is due.
    bool ownsIcon = false;
    HBITMAP bitmap = nullptr;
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

void onPaint(HWND hwnd, StaticState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    // Defaults go in before the parent is asked, so colours it sets on the DC in its handler win.
    SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
    SetBkColor(dc, GetSysColor(COLOR_STATIC));
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessage(GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    // The brush belongs to the parent and is not deleted here. Null means it has no preference.
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_STATIC));

    const LONG style = styleOf(hwnd);
    switch (style & SS_TYPEMASK) {
    case SS_ICON:
        if (s.icon) {
            // Stretched to the client area, whatever the icon's own size.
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
    EndPaint(hwnd, &ps);
}

LRESULT onSetText(HWND hwnd, LPARAM lParam)
{
    // The new text must be stored before the repaint is requested, as painting reads it back from
    // the window.
    const LRESULT result = DefWindowProc(hwnd, WM_SETTEXT, 0, lParam);
    InvalidateRect(hwnd, nullptr, TRUE);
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
    // Covers messages that arrive before the state is attached or after it is freed. WM_NCCREATE
    // must pass, since it does the attaching, and it is the one case below where s may be null.
    if (s == nullptr && msg != WM_NCCREATE) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_NCCREATE: attachState<StaticState>(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE: onCreate(hwnd, *s, *reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    // The icon goes here, while the state that records its ownership lasts until WM_NCDESTROY.
    case WM_DESTROY: onDestroy(*s); return 0;
    case WM_NCDESTROY: freeState<StaticState>(hwnd); return 0;
    case WM_PAINT: onPaint(hwnd, *s); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills the whole control
    case WM_SETTEXT: return onSetText(hwnd, lParam);
    case WM_SETFONT: onSetFont(hwnd, *s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    // This message carries the handle in wParam, whereas STM_SETIMAGE has the type there and the
    // handle in lParam.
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
