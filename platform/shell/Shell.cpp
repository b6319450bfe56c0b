// Shell.cpp: the shell's start, its thread, and its hooks into windowing.
#include "platform/shell/Shell.h"

#include "platform/shell/MenuBar.h"
#include "platform/shell/PopupMenu.h"
#include "platform/shell/ScreenLayout.h"
#include "platform/shell/ShellClasses.h"
#include "platform/shell/ShellPaint.h"
#include "platform/shell/TitleBar.h"

#include "platform/windowing/Windowing.h"

#include <memory>
#include <mutex>
#include <vector>

// Named by the library's link options so the linker keeps this file, and with
// it the installation below, in every program and test that links the shell.
extern "C" {
// Ties the shell to windowing through hooks installed during static initialisation and runs the
// bars on a thread of their own. Placing the first top-level window starts that thread, and the
// starter waits until the title bar exists. Window events then refresh a shared record of the
// foreground window, guarded by one mutex, and post messages that make the title bar read it
// again. At exit a static object stops the thread and waits for it.
int bt_shell_autostart = 0;
}

namespace bt::shell {

namespace {

// True only on the thread that runs the bars. It keeps that thread from trying to start the shell,
// or place its windows, while creating them.
thread_local bool t_shellThread = false;

// The mutex guards every other field. While started is false the title bar handle is withheld from
// callers, even if it is already set.
struct ShellState {
    std::mutex mutex;
    bool started = false;
    HWND titleBar = nullptr;
    Foreground foreground;
    std::size_t titleIcons = 0;
    std::vector<std::shared_ptr<LayoutListener>> layoutListeners;
};

ShellState& state()
{
    static ShellState* s = new ShellState();  // the shell thread outlives static destruction
    return *s;
}

// Separate from the state mutex because the starter holds this one while waiting for the shell
// thread, which needs the state mutex to store its title bar. One mutex for both would deadlock.
std::mutex& startMutex()
{
    static std::mutex* m = new std::mutex();
    return *m;
}

DWORD WINAPI shellThreadMain(LPVOID ready)
{
    t_shellThread = true;
    const HWND titleBar = createTitleBar();
    createBarBackdrop();
    {
        std::lock_guard lock(state().mutex);
        state().titleBar = titleBar;
    }
    // Signalled only after the handle is stored, so the starter cannot go on without it.
    SetEvent(static_cast<HANDLE>(ready));
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

HWND titleBarWindow()
{
    std::lock_guard lock(state().mutex);
    return state().started ? state().titleBar : nullptr;
}

// Window calls are made before the lock and the post after it, so the mutex covers only the copy.
// Titles are cut at 255 characters plus the terminator. With no active window an empty record is
// stored.
void refreshForeground()
{
    Foreground fg;
    fg.window = GetActiveWindow();
    if (fg.window) {
        WCHAR text[256] = {};
        GetWindowText(fg.window, text, 256);
        fg.title = text;
        fg.okButton = (static_cast<DWORD>(GetWindowLong(fg.window, GWL_EXSTYLE)) & WS_EX_CAPTIONOKBTN) != 0;
    }
    HWND titleBar = nullptr;
    {
        std::lock_guard lock(state().mutex);
        state().foreground = std::move(fg);
        titleBar = state().started ? state().titleBar : nullptr;
    }
    if (titleBar) {
        PostMessage(titleBar, kMsgSync, 0, 0);
    }
}

void onShellEvent(win::ShellEvent event, HWND hwnd)
{
    // Drops events from before the start is complete and after shutdown has begun.
    if (!titleBarWindow()) {
        return;
    }
    switch (event) {
    case win::ShellEvent::ScreenResized:
        // The new work area is set at once, and moving the windows is left to the posted message.
        win::setWorkArea(currentLayout().workArea);
        PostMessage(titleBarWindow(), kMsgRelayout, 0, 0);
        return;
    case win::ShellEvent::TitleChanged:
        if (hwnd == GetActiveWindow()) {
            refreshForeground();
        }
        return;
    case win::ShellEvent::Shown:
    case win::ShellEvent::Hidden:
        // Drop-downs and the shell's own windows come and go without changing the foreground or
        // the bars.
        if (!isProgramTopLevel(hwnd)) {
            return;
        }
        break;
    case win::ShellEvent::Activated:
    case win::ShellEvent::Destroyed:
        break;
    }
    refreshForeground();
    syncMenuBars();
}

// An empty result leaves the window where its creator put it.
std::optional<RECT> place(HWND hwnd)
{
    if (t_shellThread) {
        return std::nullopt;
    }
    ensureShellStarted();
    if (!isProgramTopLevel(hwnd)) {
        return std::nullopt;
    }
    return currentLayout().workArea;
}

// F1 and F2 are the soft keys: they never reach the program's focus window.
bool filterSoftKeys(MSG& msg)
{
    if ((msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) || (msg.wParam != VK_F1 && msg.wParam != VK_F2)) {
        return false;
    }
    // With a popup open on this thread, either key just closes it. Otherwise F1 presses soft key 0
    // and F2 soft key 1. Releases are swallowed without effect.
    if (msg.message == WM_KEYDOWN && !cancelPopupOnThisThread()) {
        if (const HWND bar = activeMenuBar()) {
            PostMessage(bar, kMsgPressKey, msg.wParam == VK_F1 ? 0 : 1, 0);
        }
    }
    return true;
}

struct Installer {
    Installer()
    {
        win::setPlacementHook(place);
        win::setShellListener(onShellEvent);
        win::addInputFilter(filterSoftKeys);
    }
};
const Installer g_installer;

}  // namespace

bool onShellThread() { return t_shellThread; }

namespace {

// Ends the shell thread while the process exits, before the graphics it paints
// with is torn down.
class ShellThreadStopper {
public:
    ShellThreadStopper(HANDLE thread, DWORD id) : m_thread(thread), m_id(id) {}
    // Clearing started first makes titleBarWindow return null, so late events post nothing. The
    // lock is dropped before the wait because the shell thread may need it to finish.
    ~ShellThreadStopper()
    {
        {
            std::lock_guard lock(state().mutex);
            state().started = false;
        }
        PostThreadMessage(m_id, WM_QUIT, 0, 0);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
    ShellThreadStopper(const ShellThreadStopper&) = delete;
    ShellThreadStopper& operator=(const ShellThreadStopper&) = delete;

private:
    HANDLE m_thread;
    DWORD m_id;
};

// Graphics keeps its handle table and font library in function-local statics;
// made before the stopper, they are destroyed after it has run.
void touchGraphics()
{
    DeleteObject(CreateSolidBrush(kBarColour));
    const HDC dc = GetDC(nullptr);
    {
        ScopedFont font(dc, shellFont(currentLayout(), 16, FW_BOLD));
        SIZE extent{};
        GetTextExtentPoint32(dc, u"0", 1, &extent);
    }
    ReleaseDC(nullptr, dc);
}

}  // namespace

void ensureShellStarted()
{
    // The shell thread must leave before taking startMutex: the starter holds it while waiting for
    // this very thread.
    if (t_shellThread) {
        return;
    }
    std::lock_guard lock(startMutex());
    {
        std::lock_guard stateLock(state().mutex);
        // A thread that waited on startMutex during another's start finds the work done here.
        if (state().started) {
            return;
        }
    }
    win::setWorkArea(currentLayout().workArea);
    touchGraphics();
    const HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    const HANDLE thread = CreateThread(nullptr, 0, shellThreadMain, ready, 0, &id);
    if (thread) {
        WaitForSingleObject(ready, INFINITE);
        // Built once, right after the graphics statics, and so destroyed before them.
        static ShellThreadStopper stopper(thread, id);
    }
    // The wait above has ended, so the thread has already signalled the event and will not use it
    // again.
    CloseHandle(ready);
    std::lock_guard stateLock(state().mutex);
    // If the thread could not be created this stays false, and the next call tries again.
    state().started = thread != nullptr;
}

// WS_CAPTION is made of two bits, so the test compares with the full value; a popup with only
// WS_BORDER does not count as captioned.
bool isProgramTopLevel(HWND hwnd)
{
    const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE));
    if (!IsWindow(hwnd) || (style & WS_CHILD) || (exStyle & (WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW))) {
        return false;
    }
    // A captionless popup is a drop-down or the like, placed by its owner.
    return !(style & WS_POPUP) || (style & WS_CAPTION) == WS_CAPTION;
}

Foreground foreground()
{
    std::lock_guard lock(state().mutex);
    return state().foreground;
}

void setTitleIconsShown(std::size_t count)
{
    HWND titleBar = nullptr;
    {
        std::lock_guard lock(state().mutex);
        // An unchanged count returns early and spares the title bar a repaint.
        if (state().titleIcons == count) {
            return;
        }
        state().titleIcons = count;
        titleBar = state().started ? state().titleBar : nullptr;
    }
    if (titleBar) {
        PostMessage(titleBar, kMsgSync, 0, 0);
    }
}

std::size_t titleIconsShown()
{
    std::lock_guard lock(state().mutex);
    return state().titleIcons;
}

void relayoutScreen()
{
    const ScreenLayout layout = currentLayout();
    const RECT& wa = layout.workArea;
    const HWND titleBar = titleBarWindow();
    // Starts from the title bar only to reach its topmost sibling, then walks down through all
    // top-level windows.
    for (HWND w = GetWindow(titleBar, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (isProgramTopLevel(w)) {
            SetWindowPos(w, nullptr, wa.left, wa.top, wa.right - wa.left, wa.bottom - wa.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    syncMenuBars();
    std::vector<std::shared_ptr<LayoutListener>> listeners;
    {
        std::lock_guard lock(state().mutex);
        // Listeners run from a copy without the lock, so one may call back into the shell. One
        // added during the round is first called on the next.
        listeners = state().layoutListeners;
    }
    for (const auto& listener : listeners) {
        (*listener)();
    }
}

void addLayoutListener(LayoutListener listener)
{
    std::lock_guard lock(state().mutex);
    state().layoutListeners.push_back(std::make_shared<LayoutListener>(std::move(listener)));
}

}  // namespace bt::shell
