// WindowQueries.cpp: the window tree as the program sees it: relations, ids,
// visibility and enabling, lookup by point or name.
#include "platform/windowing/ClassLookup.h"
#include "platform/windowing/WindowSystem.h"

#include "platform/text/CaseFolding.h"

#include <algorithm>

using namespace bt::win;

namespace {

// Looks up the window and runs fn with the mutex held, so fn can follow parent, owner and child
// pointers. The reference it gets must not outlive the call. The results of fn and failValue need
// a common type, hence HWND{} rather than a bare nullptr.
template <typename Fn>
auto withWindow(HWND hwnd, auto failValue, Fn fn)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.findOrFail(hwnd);
    return w ? fn(*w) : failValue;
}

}  // namespace

// The answer is a snapshot: once the mutex is released, another call may destroy the window.
BOOL IsWindow(HWND hWnd)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    return sys.find(hWnd) != nullptr;
}

BOOL IsWindowVisible(HWND hWnd)
{
    return withWindow(hWnd, FALSE, [](Window& w) { return visibleChain(w) ? TRUE : FALSE; });
}

// Looks only at the window's own WS_DISABLED bit; a disabled parent makes no difference.
BOOL IsWindowEnabled(HWND hWnd)
{
    return withWindow(hWnd, FALSE, [](Window& w) { return (w.style & WS_DISABLED) ? FALSE : TRUE; });
}

// Returns whether the window was disabled before the call, so FALSE does not by itself mean
// failure.
BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    bool wasDisabled = false;
    bool changed = false;
    HWND dropFocus = nullptr;
    {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        Window* w = sys.findOrFail(hWnd);
        if (!w) {
            return FALSE;
        }
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // Comparing a disabled state with an enabling request makes equality mean a change:
        // disabled and enable, or enabled and disable. The cast lets any nonzero bEnable count as
        // true.
        changed = wasDisabled == static_cast<bool>(bEnable);
        if (bEnable) {
            w->style &= ~WS_DISABLED;
        } else {
            w->style |= WS_DISABLED;
            if (sys.focus == hWnd) {
                dropFocus = hWnd;
            }
        }
    }
    // Focus goes first and WM_ENABLE follows, both after the mutex has been released.
    if (dropFocus) {
        SetFocus(nullptr);
    }
    if (changed) {
        sendTo(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* parent = sys.find(hWndParent);
    Window* w = sys.find(hWnd);
    if (!parent || !w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Starting at the parent means a window is not its own child. Grandchildren count, but owned
    // popups do not, since only parent links are followed.
    for (Window* p = w->parent; p; p = p->parent) {
        if (p == parent) {
            return TRUE;
        }
    }
    return FALSE;
}

// A child reports its parent, a top-level window its owner.
HWND GetParent(HWND hWnd)
{
    return withWindow(hWnd, HWND{}, [](Window& w) { return w.parent ? w.parent->handle : handleOf(w.owner); });
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    return withWindow(hWnd, HWND{}, [uCmd](Window& w) -> HWND {
        auto& siblings = WindowSystem::instance().siblingsOf(w);
        // Relies on each window being in its own sibling list. That makes the list non-empty and
        // lets the cases below step from this position once they have checked the ends.
        const auto at = std::find(siblings.begin(), siblings.end(), &w);
        switch (uCmd) {
        case GW_CHILD: return w.children.empty() ? nullptr : w.children.front()->handle;
        case GW_HWNDFIRST: return siblings.front()->handle;
        case GW_HWNDLAST: return siblings.back()->handle;
        case GW_HWNDNEXT: return (at + 1 == siblings.end()) ? nullptr : (*(at + 1))->handle;
        case GW_HWNDPREV: return (at == siblings.begin()) ? nullptr : (*(at - 1))->handle;
        case GW_OWNER: return handleOf(w.owner);
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
        }
    });
}

// Searches direct children only, in list order, so the first of several with the same id wins.
// Children being destroyed are passed over.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    return withWindow(hDlg, HWND{}, [nIDDlgItem](Window& w) -> HWND {
        for (Window* c : w.children) {
            if (static_cast<int>(c->id) == nIDDlgItem && !c->destroying) {
                return c->handle;
            }
        }
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    });
}

int GetDlgCtrlID(HWND hWnd)
{
    // A top-level window has no control id, so it gives 0 even if GWL_ID was set on it.
    return withWindow(hWnd, 0, [](Window& w) { return w.parent ? static_cast<int>(w.id) : 0; });
}

HWND FindWindow(LPCWSTR lpClassName, LPCWSTR lpWindowName)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    std::shared_ptr<WindowClass> cls;
    if (lpClassName) {
        // The class is resolved once, and windows are then matched by class object rather than by
        // name. An unknown class ends the search at once.
        cls = findClass(lpClassName);
        if (!cls) {
            return nullptr;
        }
    }
    for (Window* top : sys.topLevels()) {
        if (top->destroying || (cls && top->cls != cls)) {
            continue;
        }
        // A null title matches any window, so with both arguments null the frontmost window not
        // being destroyed is returned. Hidden windows are found too.
        if (!lpWindowName || bt::text::equalIgnoringCase(top->text, lpWindowName)) {
            return top->handle;
        }
    }
    return nullptr;
}

HWND WindowFromPoint(POINT Point)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    // The handle is taken while the mutex is still held, as the window hitTest found could
    // otherwise go away first.
    return handleOf(hitTest(Point));
}

