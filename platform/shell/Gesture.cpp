// Gesture.cpp: SHRecognizeGesture: a modal watch over the stylus after a press.
//
// The loop pumps everything. A small move is swallowed; a lift, a new press
// or a larger move ends the watch and is posted back to its window, so the
// client sees it after its WM_LBUTTONDOWN handling as if nothing had watched.
// The ring grows over the second half of the hold time.
#include "platform/shell/DotRing.h"
#include "platform/shell/ScreenLayout.h"

#include "platform/host/Device.h"
#include "platform/kernel/Wait.h"

#include <aygshell.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace bt::shell {

namespace {

// The handheld's SHRGINFO size.
constexpr DWORD kGestureInfoSize = 20;
// How far the stylus may wander, in logical pixels, and still be holding.
constexpr int kSlop = 5;

bool isStylus(UINT msg) { return msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP; }

HWND topLevelOf(HWND hwnd)
{
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

enum class Outcome { Held, Ended, Quit, Gone };

struct Watch {
    HWND client;
    POINT down;      // screen
    int slop;
    uint64_t start;
    uint64_t hold;
    std::optional<MSG> ending;
    int quitCode = 0;
};

// Handles what is queued now; says how the watch ended, if it did.
std::optional<Outcome> pump(Watch& w)
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            w.quitCode = static_cast<int>(msg.wParam);
            return Outcome::Quit;
        }
        if (isStylus(msg.message)) {
            const bool still = msg.message == WM_MOUSEMOVE && std::abs(msg.pt.x - w.down.x) <= w.slop &&
                               std::abs(msg.pt.y - w.down.y) <= w.slop;
            if (still) {
                continue;
            }
            w.ending = msg;
            return Outcome::Ended;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (!IsWindow(w.client)) {
            return Outcome::Gone;
        }
    }
    return std::nullopt;
}

Outcome watch(Watch& w, DotRing& ring)
{
    const uint64_t ringStart = w.start + w.hold / 2;
    const uint64_t ringSpan = std::max<uint64_t>(w.hold - w.hold / 2, 1);
    for (;;) {
        if (std::optional<Outcome> ended = pump(w)) {
            return *ended;
        }
        const uint64_t now = kernel::nowMs();
        if (now - w.start >= w.hold) {
            return Outcome::Held;
        }
        uint64_t next = w.start + w.hold;
        if (now >= ringStart) {
            const auto shown = static_cast<int>((now - ringStart) * DotRing::kDots / ringSpan);
            ring.showUpTo(shown);
            next = std::min(next, ringStart + (static_cast<uint64_t>(shown) + 1) * ringSpan / DotRing::kDots);
        } else {
            next = std::min(next, ringStart);
        }
        const auto wait = static_cast<DWORD>(std::max<uint64_t>(next - now, 1));
        MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
}

DWORD recognize(const SHRGINFO& info)
{
    const ScreenLayout layout = currentLayout();
    Watch w;
    w.client = info.hwndClient;
    w.down = info.ptDown;
    ClientToScreen(w.client, &w.down);
    w.slop = layout.scaleX(kSlop);
    w.start = kernel::nowMs();
    w.hold = host::Device::instance().profile().holdTimeMs;
    if (info.dwFlags & SHRG_LONGDELAY) {
        w.hold *= 2;
    }
    const bool tookCapture = GetCapture() == nullptr;
    if (tookCapture) {
        SetCapture(w.client);
    }
    Outcome outcome;
    {
        DotRing ring(layout, w.down, topLevelOf(w.client));
        outcome = watch(w, ring);
        if (outcome == Outcome::Held) {
            ring.showUpTo(DotRing::kDots);
        }
    }
    if (tookCapture && GetCapture() == w.client) {
        ReleaseCapture();
    }
    switch (outcome) {
    case Outcome::Ended:
        PostMessage(w.ending->hwnd, w.ending->message, w.ending->wParam, w.ending->lParam);
        return 0;
    case Outcome::Quit:
        PostQuitMessage(w.quitCode);
        return 0;
    case Outcome::Gone:
        return 0;
    case Outcome::Held:
        break;
    }
    if (info.dwFlags & SHRG_NOTIFYPARENT) {
        NMRGINFO nm{};
        nm.hdr.hwndFrom = w.client;
        nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(w.client));
        nm.hdr.code = NM_RECOGNIZEGESTURE;
        nm.ptAction = info.ptDown;
        SendMessage(GetParent(w.client), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    }
    return GN_CONTEXTMENU;
}

}  // namespace

}  // namespace bt::shell

DWORD SHRecognizeGesture(SHRGINFO* prg)
{
    if (!prg || prg->cbSize != bt::shell::kGestureInfoSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!IsWindow(prg->hwndClient)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return bt::shell::recognize(*prg);
}
