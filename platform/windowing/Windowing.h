// Windowing.h: what the windowing layer offers the layers above it (shell,
// controls, framework) beyond the API in api/user.h.
//
// The shell paints its title and menu bars as ordinary top-level windows of its
// own (WS_EX_TOPMOST | WS_EX_NOACTIVATE); what it needs besides is here: a
// chance to look at input before the program does, the work area, and news of
// activation, titles and screen changes.
#pragma once

#include "platform/host/AccessibleTree.h"

#include <api/user.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bt::win {

// An input filter sees every input message (WM_LBUTTONDOWN/MOVE/UP, WM_KEYDOWN/UP,
// WM_CHAR) that GetMessage or PeekMessage(PM_REMOVE) is about to return, on the
// receiving thread, after routing: msg.hwnd is the target, lParam in its client
// coordinates, msg.pt in screen pixels. Returning true consumes the message (the
// retrieval goes on with the next one). Filters run newest first, without any
// windowing lock held: they may call any API, including modal loops.
using InputFilter = std::function<bool(MSG& msg)>;
using FilterId = uint64_t;
FilterId addInputFilter(InputFilter filter);
void removeInputFilter(FilterId id);  // safe from inside the filter itself

// The rectangle (screen pixels) that SPI_GETWORKAREA reports; the shell sets it
// when it lays out its bars. Defaults to the whole screen.
void setWorkArea(const RECT& area);

// What the shell follows to keep its bars current.
enum class ShellEvent {
    Activated,     // hwnd became the active top-level window (NULL: none)
    TitleChanged,  // a top-level window's text changed
    Shown,         // a top-level window became visible
    Hidden,        // a top-level window was hidden
    Destroyed,     // a top-level window is being destroyed
    ScreenResized, // the screen changed size (hwnd NULL); read SM_CXSCREEN/SM_CYSCREEN
};
// Called on the thread that caused the event (the injecting thread for
// ScreenResized), without any windowing lock held. Post to your own windows
// rather than paint from here.
using ShellListener = std::function<void(ShellEvent event, HWND hwnd)>;
void setShellListener(ShellListener listener);

// Decides where a top-level window goes: called for every top-level (non-child)
// window once while it is created (after it exists, before WM_NCCREATE, so
// WM_CREATE already sees the size) and each time it is about to become visible.
// Returns the window rectangle in screen pixels, or none to leave it. Called on
// the creating/showing thread without any windowing lock held.
using PlacementHook = std::function<std::optional<RECT>(HWND hwnd)>;
void setPlacementHook(PlacementHook hook);

// Registers window classes on demand: when CreateWindowEx or GetClassInfo meets
// a class name (or atom) that is not registered, each provider is asked in turn
// and may call RegisterClass; the lookup is then tried once more. Return true
// when the provider registered something. Called without any windowing lock.
using ClassProvider = std::function<bool(LPCWSTR className)>;
void addClassProvider(ClassProvider provider);

// What a window draws that a screen reader needs as objects of their own (a
// bar's soft keys, a menu's items, a list's rows and cells), published by the
// window's own procedure when it paints: what is read is what is drawn.
// Publish only while host::accessibilityActive(); the tree reads them under
// the windowing lock.
struct AccessiblePart {
    host::AccessibleRole role = host::AccessibleRole::Unknown;
    std::u16string name;
    RECT rect{};  // client coordinates of the window
    host::AccessibleStates states = 0;  // beyond the window's own
    std::u16string action;  // its action, a tap in the middle of rect; empty for none
    std::u16string keyBinding;
    int row = -2, column = -1;  // a table's cell (row -1: a column header)
    int depth = 0;  // 1: a child of the part before it with depth 0 (a row's cells)
};
void publishAccessibleParts(HWND hwnd, std::vector<AccessiblePart> parts);

// What an edit shows, published by its procedure when it paints, as the parts
// are: its text, the caret, and the selection's other end (UTF-16 offsets).
struct AccessibleTextState {
    std::u16string text;
    size_t caret = 0;
    size_t anchor = 0;
};
void publishAccessibleText(HWND hwnd, AccessibleTextState state);

// A value a window shows that is not one of the platform's controls (a
// program's own bar of steps), asked of it by kAccessibleValueMessage when it
// ends a paint while a reader may ask (EndPaint; with wParam one of the codes
// below). A window that does not answer has lowest == highest == 0: no value.
inline constexpr const char16_t* kAccessibleValueMessage = u"AccessibleValue";
enum class AccessibleValueCode : WPARAM { Current = 0, Lowest = 1, Highest = 2, Choose = 3 };  // Choose: lParam
struct AccessibleValue {
    int current = 0;
    int lowest = 0;
    int highest = 0;
};

// The handle GetForegroundWindow returns while another program is in front.
HWND otherProgramWindow();

}  // namespace bt::win
