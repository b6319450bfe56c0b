// WindowLifecycle.cpp: creating and destroying windows.
//
// Creation: WM_NCCREATE, WM_CREATE (-1 fails it), WM_SIZE, WM_MOVE, then the
// show when WS_VISIBLE was asked for. Destruction: owned popups first; the
// window is hidden and loses focus, capture and activation; then WM_DESTROY
// goes to it and down its tree (parent first), WM_NCDESTROY back up
// (children first, the parent last), and the handle dies.
#include "platform/windowing/ClassLookup.h"
#include "platform/windowing/WindowSystem.h"

#include "platform/kernel/Kernel.h"

#include <algorithm>

namespace bt::win {

namespace {

bool isInTree(const WindowSystem& sys, HWND candidate, const Window& root)
{
    Window* w = sys.find(candidate);
    for (; w; w = w->parent) {
        if (w == &root) {
            return true;
        }
    }
    return false;
}

void destroyTree(HWND hwnd)
{
    auto& sys = WindowSystem::instance();
    sendTo(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        std::lock_guard lock(sys.mutex());
        if (Window* w = sys.find(hwnd)) {
            for (Window* c : w->children) {
                if (!c->destroying) {
                    c->destroying = true;
                    children.push_back(c->handle);
                }
            }
        }
    }
    for (HWND child : children) {
        destroyTree(child);
    }
    sendTo(hwnd, WM_NCDESTROY, 0, 0);
    std::lock_guard lock(sys.mutex());
    if (Window* w = sys.find(hwnd)) {
        // Children created during WM_DESTROY go with it, without messages.
        auto drop = [&sys](auto& self, Window& node) -> void {
            while (!node.children.empty()) {
                self(self, *node.children.front());
            }
            node.dead = true;
            sys.forget(node);
        };
        drop(drop, *w);
    }
}

HWND nextToActivate(WindowSystem& sys, HWND preferred)
{
    // The owner comes back even while still disabled: a modal loop ending may
    // re-enable it only after its popup is gone, and there is no other program to fall to.
    if (Window* w = sys.find(preferred); w && !w->destroying && (w->style & WS_VISIBLE)) {
        return w->handle;
    }
    for (Window* top : sys.topLevels()) {
        if (!top->destroying && (top->style & WS_VISIBLE) && !(top->style & WS_DISABLED) &&
            !(top->exStyle & WS_EX_NOACTIVATE)) {
            return top->handle;
        }
    }
    return nullptr;
}

}  // namespace

}  // namespace bt::win

using namespace bt::win;

HWND CreateWindowEx(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    ensureInitialised();
    auto& sys = WindowSystem::instance();
    if (!classRegistered(lpClassName)) {
        provideClass(lpClassName);
    }
    HWND hwnd = nullptr;
    CREATESTRUCTW cs{};
    bool topLevel = false;
    {
        std::lock_guard lock(sys.mutex());
        auto cls = findClass(lpClassName);
        if (!cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        Window* parent = nullptr;
        if (hWndParent) {
            parent = sys.findOrFail(hWndParent);
            if (!parent || parent->destroying) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
        }
        const bool child = (dwStyle & WS_CHILD) != 0;
        if (child && !parent) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        const RECT area = currentWorkArea();
        if (!child) {
            if (x == CW_USEDEFAULT) { x = area.left; y = area.top; }
            if (nWidth == CW_USEDEFAULT) { nWidth = area.right - area.left; nHeight = area.bottom - area.top; }
        } else {
            if (x == CW_USEDEFAULT) { x = 0; y = 0; }
            if (nWidth == CW_USEDEFAULT) { nWidth = 0; nHeight = 0; }
        }
        nWidth = std::max(0, nWidth);
        nHeight = std::max(0, nHeight);

        auto owned = std::make_unique<Window>();
        owned->threadId = bt::kernel::currentThreadId();
        owned->cls = cls;
        owned->proc = cls->info.lpfnWndProc;
        owned->style = dwStyle & ~WS_VISIBLE;
        owned->exStyle = dwExStyle;
        owned->instance = hInstance;
        owned->id = child ? reinterpret_cast<LONG_PTR>(hMenu) : 0;
        owned->extra.assign(static_cast<size_t>(cls->info.cbWndExtra), 0);
        owned->rect = RECT{x, y, x + nWidth, y + nHeight};
        if (lpWindowName && !IS_INTRESOURCE(lpWindowName)) {
            owned->text = lpWindowName;
        }
        Window& w = sys.adopt(std::move(owned));
        ++cls->liveWindows;
        if (child) {
            w.parent = parent;
            parent->children.push_back(&w);  // below its older siblings: creation order is tab order
        } else {
            w.owner = parent ? topLevelOf(*parent) : nullptr;
            auto& tops = sys.topLevels();
            auto at = tops.begin();
            if (!(dwExStyle & WS_EX_TOPMOST)) {
                while (at != tops.end() && ((*at)->exStyle & WS_EX_TOPMOST)) {
                    ++at;
                }
            }
            tops.insert(at, &w);
        }
        sys.currentQueue();
        hwnd = w.handle;
        topLevel = !child;
        cs = CREATESTRUCTW{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, y, x,
                           static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
    }
    if (topLevel) {
        if (const std::optional<RECT> placed = placeTopLevel(hwnd)) {
            std::lock_guard lock(sys.mutex());
            if (Window* w = sys.find(hwnd)) {
                w->rect = RECT{placed->left, placed->top, std::max(placed->left, placed->right),
                               std::max(placed->top, placed->bottom)};
                cs.x = w->rect.left;
                cs.y = w->rect.top;
                cs.cx = w->rect.right - w->rect.left;
                cs.cy = w->rect.bottom - w->rect.top;
            }
        }
    }
    if (!sendTo(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || !IsWindow(hwnd) ||
        sendTo(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !IsWindow(hwnd)) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RECT client{};
    POINT origin{};
    {
        std::lock_guard lock(sys.mutex());
        Window* w = sys.find(hwnd);
        if (!w) {
            return nullptr;
        }
        client = clientRectOf(*w);
        const int b = frameWidth(*w);
        origin = POINT{w->rect.left + b, w->rect.top + b};
    }
    sendTo(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    sendTo(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    if (dwStyle & WS_VISIBLE) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd)
{
    auto& sys = WindowSystem::instance();
    std::vector<HWND> popups;
    {
        std::lock_guard lock(sys.mutex());
        Window* w = sys.findOrFail(hWnd);
        if (!w) {
            return FALSE;
        }
        if (w->destroying) {
            return TRUE;
        }
        w->destroying = true;
        for (Window* top : sys.topLevels()) {
            if (top->owner == w && !top->destroying) {
                popups.push_back(top->handle);
            }
        }
    }
    for (HWND popup : popups) {
        DestroyWindow(popup);
    }
    HWND lostFocus = nullptr;
    HWND lostCapture = nullptr;
    bool wasActive = false;
    bool topLevel = false;
    HWND owner = nullptr;
    {
        std::lock_guard lock(sys.mutex());
        Window* w = sys.find(hWnd);
        if (!w) {
            return TRUE;
        }
        topLevel = w->parent == nullptr;
        owner = handleOf(w->owner);
        if (visibleChain(*w)) {
            const RECT r = windowRectOnScreen(*w);
            w->style &= ~WS_VISIBLE;
            if (w->parent) {
                const POINT o = clientOriginOnScreen(*w->parent);
                Region under(PixelRect{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y});
                invalidateClient(*w->parent, under, true, Reach::Uncovered);
            } else {
                exposeScreen(toPixelRect(r), w);
            }
        }
        w->style &= ~WS_VISIBLE;
        refreshLiveDcs();
        if (sys.focus && isInTree(sys, sys.focus, *w)) {
            lostFocus = sys.focus;
            sys.focus = nullptr;
        }
        if (sys.capture && isInTree(sys, sys.capture, *w)) {
            lostCapture = sys.capture;
            sys.capture = nullptr;
        }
        if (sys.active == hWnd) {
            wasActive = true;
            sys.active = nullptr;
        }
    }
    if (lostFocus) {
        sendTo(lostFocus, WM_KILLFOCUS, 0, 0);
    }
    if (lostCapture) {
        sendTo(lostCapture, WM_CAPTURECHANGED, 0, 0);
    }
    if (wasActive) {
        sendTo(hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    if (topLevel) {
        notifyShell(ShellEvent::Destroyed, hWnd);
    }
    destroyTree(hWnd);
    if (wasActive) {
        HWND next = nullptr;
        {
            std::lock_guard lock(sys.mutex());
            next = nextToActivate(sys, owner);
        }
        if (next) {
            SetActiveWindow(next);
        } else {
            notifyShell(ShellEvent::Activated, nullptr);
        }
    }
    return TRUE;
}
