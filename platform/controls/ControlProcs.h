// ControlProcs.h: the window procedures of the classes this library registers.
#pragma once

#include <windows.h>

namespace bt::ctl {

LRESULT staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT comboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT comboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT headerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT listViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT messageBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Internal class names (not part of the API).
inline constexpr const WCHAR* kComboListClass = u"ComboLBox";
inline constexpr const WCHAR* kMessageBoxClass = u"BtMessageBox";

}  // namespace bt::ctl
