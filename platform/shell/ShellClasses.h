// ShellClasses.h: the shell's own window classes and private messages.
#pragma once

#include <windows.h>

namespace bt::shell {

inline constexpr const char16_t* kPopupClass = u"BtShellPopup";
inline constexpr const char16_t* kMenuBarClass = u"BtShellMenuBar";
inline constexpr const char16_t* kTitleBarClass = u"BtShellTitleBar";
inline constexpr const char16_t* kBarBackdropClass = u"BtShellBarBackdrop";

// Private to the shell's classes (above the toolbar messages the bar answers).
inline constexpr UINT kMsgSync = WM_USER + 0x200;      // re-read layout and foreground
inline constexpr UINT kMsgPressKey = WM_USER + 0x201;  // wParam: soft key index
inline constexpr UINT kMsgRelayout = WM_USER + 0x202;  // the screen turned
inline constexpr UINT kMsgTimeChanged = WM_USER + 0x203;  // the wall clock jumped

// Registers a class once per process; false if it cannot be registered.
bool registerShellClass(const char16_t* name, WNDPROC proc);

}  // namespace bt::shell
