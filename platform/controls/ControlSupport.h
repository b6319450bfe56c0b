// ControlSupport.h: what every control here shares — per-window state kept in
// the window's extra bytes, density scaling, fonts, and notifications to the parent.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>

namespace bt::ctl {

// Registers STATIC, COMBOBOX, EDIT, SysListView32, SysHeader32 and #32770 once.
// Safe to call any number of times from any thread.
void registerControlClasses();

// Extra bytes every control class reserves for its state pointer.
inline constexpr int kStateBytes = static_cast<int>(sizeof(LONG_PTR));

// The state a control keeps behind its window; created in WM_NCCREATE, freed in WM_NCDESTROY.
template <class State>
State* stateOf(HWND hwnd)
{
    return reinterpret_cast<State*>(GetWindowLongPtr(hwnd, 0));
}

template <class State>
State* attachState(HWND hwnd)
{
    auto state = std::make_unique<State>();
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(state.get()));
    return state.release();
}

template <class State>
void freeState(HWND hwnd)
{
    std::unique_ptr<State> owned(stateOf<State>(hwnd));
    SetWindowLongPtr(hwnd, 0, 0);
}

// Logical (96-dpi) pixels to device pixels.
int scaled(int v);

// The font a control draws with: the one WM_SETFONT gave, else the system font.
HFONT fontOrSystem(HFONT font);
// The cell height of the font.
int fontHeight(HFONT font);
// The width of the first `count` units of text in the font.
int textWidth(HDC dc, const std::u16string& text, size_t count);

// WM_COMMAND to the parent: MAKEWPARAM(id, code), lParam the control.
void notifyCommand(HWND control, int code);
// WM_NOTIFY to the parent with hdr's hwndFrom, idFrom and code filled in.
LRESULT notifyParent(HWND control, UINT code, NMHDR* hdr);

// Draws a 1-pixel black frame inside rect.
void drawFrame(HDC dc, const RECT& rect);

std::u16string windowText(HWND hwnd);

}  // namespace bt::ctl
