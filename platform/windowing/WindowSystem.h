// WindowSystem.h: the state behind every window call: classes, the window
// tree, per-thread queues, focus/capture/activation, all under one mutex.
//
// Rule of the layer: state is read and changed only while holding
// WindowSystem::mutex(), and no window procedure, listener or filter is ever
// called while holding it. The helpers below that say "(mutex held)" or
// "without holding the mutex" assert it (debug builds). Handles are never
// reused, so a stale HWND stays invalid forever.
#pragma once

#include "platform/windowing/Windowing.h"
#include "platform/graphics/Region.h"
#include "platform/kernel/CheckedMutex.h"
#include "platform/kernel/Wait.h"

#include <api/kernel.h>
#include <api/user.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace bt::host { struct InputEvent; }

namespace bt::win {

using gfx::Region;
using host::PixelRect;

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    WNDCLASSW info{};          // lpszClassName/lpszMenuName point into the strings here
    std::u16string menuName;
    bool menuIsId = false;
};

struct Window {
    HWND handle = nullptr;
    uint32_t threadId = 0;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<uint8_t> extra;
    std::u16string text;
    std::vector<AccessiblePart> accessibleParts;
    std::optional<AccessibleTextState> accessibleText;
    std::optional<AccessibleValue> accessibleValue;

    Window* parent = nullptr;  // children only
    Window* owner = nullptr;   // top-level popups only
    std::vector<Window*> children;  // z-order, front first

    RECT rect{};  // in the parent's client coordinates (screen for top-level)

    Region invalid;        // client coordinates
    bool eraseNeeded = false;
    bool frameDirty = false;

    bool destroying = false;
    bool dead = false;
};

struct SentMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    // Set (release) after result; the sender reads it without the windowing lock.
    std::atomic<bool> done{false};
    kernel::Signal doneSignal{kernel::ResetMode::Manual};
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    uint32_t interval;
    uint64_t due;
    TIMERPROC proc;
};

struct RawInput {
    int kind;  // host::InputKind
    int x, y;
    uint32_t key;
    char16_t ch;
};
using QueuedItem = std::variant<MSG, RawInput>;

// The QS_ kinds a posted message (WM_QUIT too) counts as.
inline constexpr DWORD kPostedKinds = QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;

struct ThreadQueue {
    uint32_t threadId = 0;
    bool dead = false;
    kernel::Signal wake{kernel::ResetMode::Auto};
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<QueuedItem> posted;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    // What a MsgWaitForMultipleObjects wakes for: the QS_ kinds that arrived since
    // the thread last looked at its queue (GetMessage, PeekMessage), and when that
    // was (a timer that fell due after it is new). Input that was already there
    // when the thread looked wakes only an MWMO_INPUTAVAILABLE wait.
    DWORD arrived = 0;
    uint64_t lookedAt = 0;

    // Something of these QS_ kinds is now in the queue (mutex held).
    void arrive(DWORD kinds);
    // The same without the wake, for a caller that sets wake once it has let
    // the mutex go (the woken thread takes the mutex first thing; mutex held).
    void noteArrival(DWORD kinds);
};

// The width of a window's frame: WS_BORDER alone gives a 1-pixel frame. With a
// caption (WS_BORDER | WS_DLGFRAME) the shell's title bar stands for the frame.
inline int frameWidth(const Window& w)
{
    return (w.style & WS_CAPTION) == WS_BORDER ? 1 : 0;
}

class WindowSystem {
public:
    static WindowSystem& instance();
    kernel::CheckedMutex& mutex() { return m_mutex; }

    // All of these need the mutex held.
    Window* find(HWND hwnd) const;                 // null for bogus or dead handles
    Window* findOrFail(HWND hwnd) const;           // same, sets ERROR_INVALID_WINDOW_HANDLE
    std::shared_ptr<ThreadQueue> queueOf(uint32_t threadId) const;
    std::shared_ptr<ThreadQueue> currentQueue();  // creates it on first use
    Window& adopt(std::unique_ptr<Window> window);
    void forget(Window& window);                   // unlinks and drops the window
    std::vector<Window*>& topLevels()
    {
        assert(m_mutex.heldByThisThread());
        return m_topLevels;
    }
    std::vector<Window*>& siblingsOf(Window& w)
    {
        assert(m_mutex.heldByThisThread());
        return w.parent ? w.parent->children : m_topLevels;
    }
    std::map<std::u16string, std::shared_ptr<WindowClass>>& classes()
    {
        assert(m_mutex.heldByThisThread());
        return m_classes;
    }
    // Wakes the thread's queue wait; with kinds, something of those QS_ kinds arrived.
    void wakeThread(uint32_t threadId, DWORD kinds = 0);

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    RECT workArea{};
    bool workAreaSet = false;
    uint16_t nextAtom = 0xC000;
    uint8_t keyDown[256] = {};

private:
    WindowSystem() = default;
    void onThreadExit(uint32_t threadId);

    kernel::CheckedMutex m_mutex;
    std::map<uintptr_t, std::unique_ptr<Window>> m_windows;
    uintptr_t m_nextHandle = 0x10000;
    std::vector<Window*> m_topLevels;
    std::map<uint32_t, std::shared_ptr<ThreadQueue>> m_queues;
    std::map<std::u16string, std::shared_ptr<WindowClass>> m_classes;
};

// Whether the calling thread holds the windowing mutex, or does not: for the
// rules above, in assertions only (release builds do not know, and say true).
inline bool windowingLockHeld() { return WindowSystem::instance().mutex().heldByThisThread(); }
inline bool windowingLockNotHeld() { return WindowSystem::instance().mutex().notHeldByThisThread(); }

inline void ThreadQueue::noteArrival(DWORD kinds)
{
    assert(windowingLockHeld());
    arrived |= kinds;
}

inline void ThreadQueue::arrive(DWORD kinds)
{
    noteArrival(kinds);
    wake.set();
}

// Lazily connects windowing to the device (input sink, system colours).
void ensureInitialised();
// SPI_GETWORKAREA's rectangle: the shell's, else the whole screen (mutex held).
RECT currentWorkArea();

// Geometry helpers (mutex held).
RECT clientRectOf(const Window& w);          // client coordinates: (0, 0, cx, cy)
POINT clientOriginOnScreen(const Window& w);
RECT windowRectOnScreen(const Window& w);
bool visibleChain(const Window& w);          // the window and all its ancestors visible
Window* topLevelOf(Window& w);
// Whether owner owns w, directly or through owned windows in between.
inline bool ownedBy(const Window& w, const Window& owner)
{
    assert(windowingLockHeld());
    for (const Window* o = w.owner; o; o = o->owner) {
        if (o == &owner) {
            return true;
        }
    }
    return false;
}
Window* hitTest(POINT screen);               // deepest visible enabled window

// Painting helpers (mutex held).
enum class Area { Client, Whole };
Region visibleRegion(const Window& w, Area area);  // screen pixels
// Children repaint with their parent unless it clips them; what a moved or
// hidden window uncovers reaches the children beneath either way.
enum class Reach { Normal, Uncovered };
void invalidateClient(Window& w, const Region& clientRegion, bool erase, Reach reach = Reach::Normal);
void invalidateWhole(Window& w);          // window and its descendants, with frame
void exposeScreen(const PixelRect& screenRect, const Window* except);  // what was under a moved window
bool windowNeedsPaint(const Window& w);

// Window DCs (mutex held). The part of the screen a DC draws on follows its
// window: call refreshLiveDcs() after any change to a window's place,
// size, z-order, visibility or frame. A BeginPaint DC is further limited to
// the update region it was handed (client coordinates).
enum class DcPart { Client, Frame };
HDC openWindowDc(const Window& w, DcPart part, std::optional<Region> updateClient = std::nullopt);
void closeWindowDc(HDC dc);  // forgets it; release it after dropping the mutex
void refreshLiveDcs();

// Calls into other windows without holding the mutex.
LRESULT sendTo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void notifyShell(ShellEvent event, HWND hwnd);
// Asks the window for the value it shows and keeps the answer (AccessibleParts.cpp).
void askAccessibleValue(HWND hwnd);
// The shell's placement of a top-level window, if it has one.
std::optional<RECT> placeTopLevel(HWND hwnd);
// Asks the class providers for a missing class; true when one registered something.
bool provideClass(LPCWSTR className);
// Input filters, newest first; true when one consumed the message.
bool runInputFilters(MSG& msg);

// Turns a queued raw input event into a message for its target; none when no
// window takes it, or when it moved to another thread's queue (mutex held).
std::optional<MSG> routeRawInput(ThreadQueue& queue, const RawInput& input);
// The QS_ kind of a queued raw input event (QS_KEY, QS_MOUSEBUTTON or QS_MOUSEMOVE).
DWORD queueKindOf(const RawInput& input);

PixelRect toPixelRect(const RECT& r);
RECT toRect(const PixelRect& r);

inline HWND handleOf(const Window* w) { return w ? w->handle : nullptr; }

}  // namespace bt::win
