// InputRouter.cpp: device input into thread queues.
//
// The device calls onInput on the injecting thread. The event goes, still raw,
// into the queue of the thread that would take it now; the window it is for is
// decided again when that thread retrieves it (the capture window, else the
// deepest visible enabled window under the point; keys to the focus window,
// else the active one), so a window created or moved in between gets it.
#include "platform/windowing/WindowSystem.h"

#include "platform/host/Device.h"
#include "platform/kernel/Kernel.h"

#include <cassert>

namespace bt::win {

namespace {

using host::InputKind;

// Feeds device input to windows in two steps that share targetOf. Router::onInput records the key
// state, then queues the raw event for the target's thread. routeRawInput, run for the retrieving
// queue, chooses the target afresh and either builds the MSG or hands the event on to another
// thread. onInput takes the windowing mutex itself, while routeRawInput expects it held.
bool isPointer(int kind)
{
    return kind == static_cast<int>(InputKind::PointerDown) || kind == static_cast<int>(InputKind::PointerMove) ||
           kind == static_cast<int>(InputKind::PointerUp);
}

// A capture handle that no longer finds a window falls back to the hit test, as a lost focus falls
// back to the active window. Null means that nothing takes the event.
Window* targetOf(WindowSystem& sys, const RawInput& input)
{
    if (isPointer(input.kind)) {
        if (Window* w = sys.find(sys.capture)) {
            return w;
        }
        return hitTest(POINT{input.x, input.y});
    }
    if (Window* w = sys.find(sys.focus)) {
        return w;
    }
    return sys.find(sys.active);
}

class Router : public host::InputSink {
public:
    void onInput(const host::InputEvent& event) override
    {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        RawInput raw{static_cast<int>(event.kind), event.x, event.y, event.key, event.ch};
        // Key state is recorded before a target is sought, so it stays right even when no window
        // takes the event. For pointer events key is replaced by the button state that becomes
        // wParam: down, move, up carry MK_LBUTTON, MK_LBUTTON, 0.
        switch (event.kind) {
        case InputKind::PointerDown: sys.keyDown[VK_LBUTTON] = 1; raw.key = MK_LBUTTON; break;
        case InputKind::PointerMove: raw.key = sys.keyDown[VK_LBUTTON] ? MK_LBUTTON : 0; break;
        case InputKind::PointerUp: sys.keyDown[VK_LBUTTON] = 0; raw.key = 0; break;
        // The mask keeps the index within 0 to 255.
        case InputKind::KeyDown: sys.keyDown[event.key & 0xFF] = 1; break;
        case InputKind::KeyUp: sys.keyDown[event.key & 0xFF] = 0; break;
        case InputKind::Char: break;
        }
        Window* target = targetOf(sys, raw);
        if (!target) {
            return;
        }
        if (auto queue = sys.queueOf(target->threadId); queue && !queue->dead) {
            queue->posted.push_back(raw);
            queue->arrive(queueKindOf(raw));
        }
    }

    // The inner scope ends the lock before notifyShell, which asserts that it is free;
    // refreshLiveDcs needs it held.
    void onScreenResized(int, int) override
    {
        {
            auto& sys = WindowSystem::instance();
            std::lock_guard lock(sys.mutex());
            for (Window* top : sys.topLevels()) {
                if (top->style & WS_VISIBLE) {
                    invalidateWhole(*top);
                }
            }
            refreshLiveDcs();
        }
        notifyShell(ShellEvent::ScreenResized, nullptr);
    }
};

Router g_router;

}  // namespace

// An empty result means there is no message for this thread: the event found no window, or belongs
// to another thread.
std::optional<MSG> routeRawInput(ThreadQueue& queue, const RawInput& input)
{
    assert(windowingLockHeld());
    auto& sys = WindowSystem::instance();
    Window* target = targetOf(sys, input);
    if (!target) {
        return std::nullopt;
    }
    if (target->threadId != queue.threadId) {
        if (auto other = sys.queueOf(target->threadId); other && !other->dead) {
            other->posted.push_back(input);
            other->arrive(queueKindOf(input));
        }
        return std::nullopt;
    }
    // The time is that of retrieval, and the point stays in screen coordinates; lParam below holds
    // client ones.
    MSG msg{target->handle, 0, 0, 0, static_cast<DWORD>(kernel::nowMs()), POINT{input.x, input.y}};
    switch (static_cast<InputKind>(input.kind)) {
    case InputKind::PointerDown:
    case InputKind::PointerMove:
    case InputKind::PointerUp: {
        msg.message = input.kind == static_cast<int>(InputKind::PointerDown)   ? WM_LBUTTONDOWN
                      : input.kind == static_cast<int>(InputKind::PointerMove) ? WM_MOUSEMOVE
                                                                                : WM_LBUTTONUP;
        const POINT o = clientOriginOnScreen(*target);
        msg.wParam = input.key;
        // A pointer at x 110 over a client area starting at 100 gives 10. Under capture the
        // difference can be negative: -5 is stored as 0xFFFB, so readers must take each half as
        // signed.
        msg.lParam = MAKELPARAM(static_cast<WORD>(input.x - o.x), static_cast<WORD>(input.y - o.y));
        break;
    }
    case InputKind::KeyDown:
        msg.message = WM_KEYDOWN;
        msg.wParam = input.key;
        msg.lParam = 1;
        break;
    case InputKind::KeyUp:
        msg.message = WM_KEYUP;
        msg.wParam = input.key;
        msg.lParam = static_cast<LPARAM>(0xC0000001u);
        break;
    case InputKind::Char:
        msg.message = WM_CHAR;
        msg.wParam = input.ch;
        msg.lParam = 1;
        break;
    }
    return msg;
}

DWORD queueKindOf(const RawInput& input)
{
    switch (static_cast<InputKind>(input.kind)) {
    case InputKind::PointerMove: return QS_MOUSEMOVE;
    case InputKind::PointerDown:
    case InputKind::PointerUp: return QS_MOUSEBUTTON;
    case InputKind::KeyDown:
    case InputKind::KeyUp:
    case InputKind::Char: return QS_KEY;
    }
    // kind is a plain int, so a value outside the enum can get here; it counts as a key.
    return QS_KEY;
}

host::InputSink& inputRouter()
{
    return g_router;
}

}  // namespace bt::win
