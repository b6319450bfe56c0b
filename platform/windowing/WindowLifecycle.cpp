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


// Creation, step by step. Each step that reads or changes the window system holds
// its mutex itself; messages are sent with it let go.

// A failure has been reported through SetLastError when none comes back.
struct NewWindow {
    HWND hwnd = nullptr;
    bool topLevel = false;
    CREATESTRUCTW cs{};
};

// CW_USEDEFAULT: a top-level window fills the work area, a child starts empty at its parent's origin.
void applyDefaultPlacement(bool child, int& x, int& y, int& nWidth, int& nHeight)
{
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
}

// Links a new window into the tree: a child below its older siblings (creation order
// is tab order), a top-level window at the top of its band of the z-order.
void linkWindow(WindowSystem& sys, Window& w, Window* parent, bool child, DWORD dwExStyle)
{
    if (child) {
        w.parent = parent;
        parent->children.push_back(&w);
        return;
    }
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

// The record of a new window of this thread; hidden until it is shown after creation.
std::unique_ptr<Window> windowRecord(const std::shared_ptr<WindowClass>& cls, DWORD dwExStyle, LPCWSTR lpWindowName,
                                     DWORD dwStyle, bool child, RECT rect, HMENU hMenu, HINSTANCE hInstance)
{
    auto w = std::make_unique<Window>();
    w->threadId = bt::kernel::currentThreadId();
    w->cls = cls;
    w->proc = cls->info.lpfnWndProc;
    w->style = dwStyle & ~WS_VISIBLE;
    w->exStyle = dwExStyle;
    w->instance = hInstance;
    w->id = child ? reinterpret_cast<LONG_PTR>(hMenu) : 0;
    w->extra.assign(static_cast<size_t>(cls->info.cbWndExtra), 0);
    w->rect = rect;
    if (lpWindowName && !IS_INTRESOURCE(lpWindowName)) {
        w->text = lpWindowName;
    }
    return w;
}

// The window, made and linked but sent nothing yet.
NewWindow makeWindow(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int x, int y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    auto cls = findClass(lpClassName);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return {};
    }
    Window* parent = nullptr;
    if (hWndParent) {
        parent = sys.findOrFail(hWndParent);
        if (!parent || parent->destroying) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return {};
        }
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    if (child && !parent) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return {};
    }
    applyDefaultPlacement(child, x, y, nWidth, nHeight);
    const RECT rect{x, y, x + nWidth, y + nHeight};
    Window& w = sys.adopt(windowRecord(cls, dwExStyle, lpWindowName, dwStyle, child, rect, hMenu, hInstance));
    linkWindow(sys, w, parent, child, dwExStyle);
    sys.currentQueue();
    return NewWindow{w.handle, !child,
                     CREATESTRUCTW{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, y, x,
                                   static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle}};
}

// The shell's place for a top-level window, which the creation messages then report.
void placeNewTopLevel(NewWindow& made)
{
    const std::optional<RECT> placed = placeTopLevel(made.hwnd);
    if (!placed) {
        return;
    }
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    if (Window* w = sys.find(made.hwnd)) {
        w->rect = RECT{placed->left, placed->top, std::max(placed->left, placed->right),
                       std::max(placed->top, placed->bottom)};
        made.cs.x = w->rect.left;
        made.cs.y = w->rect.top;
        made.cs.cx = w->rect.right - w->rect.left;
        made.cs.cy = w->rect.bottom - w->rect.top;
    }
}

// WM_NCCREATE and WM_CREATE; false when either refused or the window went during them.
bool acceptsCreation(HWND hwnd, CREATESTRUCTW& cs)
{
    return sendTo(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) && IsWindow(hwnd) &&
           sendTo(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) != -1 && IsWindow(hwnd);
}

// WM_SIZE and WM_MOVE with the client size and origin; false when the window has gone.
bool reportInitialGeometry(HWND hwnd)
{
    auto& sys = WindowSystem::instance();
    RECT client{};
    POINT origin{};
    {
        std::lock_guard lock(sys.mutex());
        Window* w = sys.find(hwnd);
        if (!w) {
            return false;
        }
        client = clientRectOf(*w);
        const int b = frameWidth(*w);
        origin = POINT{w->rect.left + b, w->rect.top + b};
    }
    sendTo(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    sendTo(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    return true;
}

// Destruction, step by step.

// What a window gave up when it was hidden for destruction, to be told once the mutex is let go.
struct Released {
    HWND lostFocus = nullptr;
    HWND lostCapture = nullptr;
    bool wasActive = false;
    bool topLevel = false;
    HWND owner = nullptr;
};

enum class Start { NoWindow, AlreadyGoing, Started };

// Marks the window as going and collects the popups it owns, which go first.
Start startDestroying(HWND hWnd, std::vector<HWND>& popups)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.findOrFail(hWnd);
    if (!w) {
        return Start::NoWindow;
    }
    if (w->destroying) {
        return Start::AlreadyGoing;
    }
    w->destroying = true;
    for (Window* top : sys.topLevels()) {
        if (top->owner == w && !top->destroying) {
            popups.push_back(top->handle);
        }
    }
    return Start::Started;
}

// Hides the window (what it covered is repainted) and takes focus, capture and
// activation from its tree; nullopt when it went while its popups were destroyed.
std::optional<Released> hideAndRelease(HWND hWnd)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.find(hWnd);
    if (!w) {
        return std::nullopt;
    }
    Released released;
    released.topLevel = w->parent == nullptr;
    released.owner = handleOf(w->owner);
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
        released.lostFocus = sys.focus;
        sys.focus = nullptr;
    }
    if (sys.capture && isInTree(sys, sys.capture, *w)) {
        released.lostCapture = sys.capture;
        sys.capture = nullptr;
    }
    if (sys.active == hWnd) {
        released.wasActive = true;
        sys.active = nullptr;
    }
    return released;
}

void tellReleased(HWND hWnd, const Released& released)
{
    if (released.lostFocus) {
        sendTo(released.lostFocus, WM_KILLFOCUS, 0, 0);
    }
    if (released.lostCapture) {
        sendTo(released.lostCapture, WM_CAPTURECHANGED, 0, 0);
    }
    if (released.wasActive) {
        sendTo(hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    if (released.topLevel) {
        notifyShell(ShellEvent::Destroyed, hWnd);
    }
}

// After the active window has gone: its owner, else the topmost window that can be active.
void activateSuccessor(HWND owner)
{
    auto& sys = WindowSystem::instance();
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

}  // namespace

}  // namespace bt::win

using namespace bt::win;

HWND CreateWindowEx(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    ensureInitialised();
    if (!classRegistered(lpClassName)) {
        provideClass(lpClassName);
    }
    NewWindow made = makeWindow(dwExStyle, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                                hMenu, hInstance, lpParam);
    if (!made.hwnd) {
        return nullptr;
    }
    if (made.topLevel) {
        placeNewTopLevel(made);
    }
    if (!acceptsCreation(made.hwnd, made.cs)) {
        DestroyWindow(made.hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!reportInitialGeometry(made.hwnd)) {
        return nullptr;
    }
    if (dwStyle & WS_VISIBLE) {
        ShowWindow(made.hwnd, SW_SHOW);
    }
    return IsWindow(made.hwnd) ? made.hwnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd)
{
    std::vector<HWND> popups;
    switch (startDestroying(hWnd, popups)) {
    case Start::NoWindow: return FALSE;
    case Start::AlreadyGoing: return TRUE;
    case Start::Started: break;
    }
    for (HWND popup : popups) {
        DestroyWindow(popup);
    }
    const std::optional<Released> released = hideAndRelease(hWnd);
    if (!released) {
        return TRUE;
    }
    tellReleased(hWnd, *released);
    destroyTree(hWnd);
    if (released->wasActive) {
        activateSuccessor(released->owner);
    }
    return TRUE;
}
