// TitleBar.cpp: the title bar's painting, its clock timer and its OK button,
// and the empty bar.
//
// Messages the title bar answers: WM_PAINT, WM_TIMER (the clock's minute), the
// shell's time-changed (the wall clock jumped), pointer presses on the OK
// button, the shell's sync (repaint) and relayout; the rest goes to DefWindowProc.
#include "platform/shell/TitleBar.h"

#include "platform/shell/ScreenLayout.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellClasses.h"
#include "platform/shell/ShellClock.h"
#include "platform/shell/ShellPaint.h"
#include "platform/shell/SoftKeyPaint.h"

#include "platform/host/Device.h"
#include "platform/kernel/Wait.h"
#include "platform/kernel/WallClock.h"
#include "platform/resources/SystemStrings.h"
#include "platform/windowing/Windowing.h"

#include <algorithm>
#include <optional>

namespace bt::shell {

namespace {

constexpr UINT_PTR kClockTimer = 1;
// The margins, widths, insets and icon sizes are unscaled; they go through the layout's scaleX or
// scaleY where they are used.
constexpr int kMargin = 6;
constexpr int kClockWidth = 38;
constexpr int kOkWidth = 26;
constexpr int kOkInset = 4;
constexpr int kTitleFont = 16;
constexpr int kClockFont = 15;
constexpr int kIconSize = 16;
constexpr int kIconGap = 2;

struct TitleBarState {
    std::optional<ShellClock> clock;
    // Stays 0 until updateClock has measured once; geometryOf takes the larger of this and the
    // scaled kClockWidth.
    int clockWidth = 0;  // of the text shown, in pixels
    HWND backdrop = nullptr;
    // Set from a press on the button until its release or the loss of the capture. okInside
    // follows the pointer meanwhile, and the button is drawn inverted only while both are set.
    bool okPressed = false;
    bool okInside = false;
    // The foreground window at the moment of the press, compared with the one at the release.
    HWND okTarget = nullptr;
};

TitleBarState& titleState()
{
    static TitleBarState* s = new TitleBarState();  // the shell thread's only
    return *s;
}

struct TitleGeometry {
    RECT title, ok, clock;
};

// Works from the right edge inwards: clock, OK button, then the title in what is left. In a client
// 240 wide at scale 1, with a clock 38 wide, the clock spans 196 to 234, the button 164 to 190,
// and the title ends at 158. The button's place is kept even when it is not shown.
TitleGeometry geometryOf(const ScreenLayout& l, const RECT& client)
{
    int titleLeft = client.left + l.scaleX(kMargin);
    if (const std::size_t icons = titleIconsShown(); icons > 0) {
        const RECT last = titleIconSlot(l, icons - 1);
        // Icon slots include the bar's own left, which is taken off to get client coordinates.
        // With two icons at scale 1 the last one ends at 36, so the title starts at 42.
        titleLeft = std::max<int>(titleLeft, last.right - l.titleBar.left + l.scaleX(kMargin));
    }
    TitleGeometry g;
    // A 12-hour time ("03:30 PM") is wider than the 24-hour one the bar is laid out for.
    const int clockWidth = std::max(l.scaleX(kClockWidth), titleState().clockWidth);
    g.clock = RECT{client.right - l.scaleX(kMargin) - clockWidth, client.top, client.right - l.scaleX(kMargin),
                   client.bottom};
    g.ok = RECT{g.clock.left - l.scaleX(kMargin + kOkWidth), client.top + l.scaleY(kOkInset),
                g.clock.left - l.scaleX(kMargin), client.bottom - l.scaleY(kOkInset)};
    g.title = RECT{titleLeft, client.top, g.ok.left - l.scaleX(kMargin), client.bottom};
    return g;
}

// The clock as a label and the OK button; the title is the frame's own name.
void publishTitleBar(HWND hwnd, const TitleGeometry& g, const Foreground& fg, const std::u16string& clock)
{
    if (!host::accessibilityActive()) {
        return;
    }
    constexpr auto kUsable = host::stateBit(host::AccessibleState::Enabled) | host::stateBit(host::AccessibleState::Sensitive);
    std::vector<win::AccessiblePart> parts;
    parts.push_back(win::AccessiblePart{.role = host::AccessibleRole::Label, .name = clock, .rect = g.clock, .states = kUsable});
    if (fg.okButton) {
        parts.push_back(win::AccessiblePart{
            .role = host::AccessibleRole::PushButton, .name = res::systemText(res::SystemText::TitleOk), .rect = g.ok, .states = kUsable, .action = u"press"});
    }
    win::publishAccessibleParts(hwnd, std::move(parts));
}

void paintTitleBar(HWND hwnd, HDC dc)
{
    const ScreenLayout l = currentLayout();
    RECT client;
    GetClientRect(hwnd, &client);
    const TitleGeometry g = geometryOf(l, client);
    const Foreground fg = foreground();
    TitleBarState& s = titleState();
    fillRect(dc, client, kBarColour);
    {
        ScopedFont font(dc, shellFont(l, kTitleFont, FW_BOLD));
        drawLabel(dc, fg.title, g.title, kBarTextColour, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS);
        if (fg.okButton) {
            const bool inverted = s.okPressed && s.okInside;
            // The frame is made by filling the whole button with the text colour and then its
            // inside with the bar colour; an inverted button skips the second fill.
            fillRect(dc, g.ok, kBarTextColour);
            if (!inverted) {
                RECT inside = g.ok;
                InflateRect(&inside, -l.scaleX(1), -l.scaleY(1));
                fillRect(dc, inside, kBarColour);
            }
            drawLabel(dc, res::systemText(res::SystemText::TitleOk), g.ok, inverted ? kBarColour : kBarTextColour,
                      DT_CENTER | DT_VCENTER);
        }
    }
    std::u16string clock;
    // The window is shown before startClock makes the clock, so a paint must cope without one.
    if (s.clock) {
        ScopedFont font(dc, shellFont(l, kClockFont, FW_NORMAL));
        clock = s.clock->text(kernel::nowMs());
        drawLabel(dc, clock, g.clock, kBarTextColour, DT_RIGHT | DT_VCENTER);
    }
    publishTitleBar(hwnd, g, fg, clock);
}

void invalidateOk(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const RECT ok = geometryOf(currentLayout(), client).ok;
    InvalidateRect(hwnd, &ok, FALSE);
}

void onPointer(HWND hwnd, UINT msg, POINT pt)
{
    TitleBarState& s = titleState();
    RECT client;
    GetClientRect(hwnd, &client);
    const RECT ok = geometryOf(currentLayout(), client).ok;
    const Foreground fg = foreground();
    // A button the foreground no longer asks for counts as outside, so a press begun on it cannot
    // fire.
    const bool inside = fg.okButton && PtInRect(&ok, pt);
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (inside) {
            s.okPressed = true;
            s.okInside = true;
            s.okTarget = fg.window;
            // The capture keeps moves and the release coming here when the pointer leaves the bar;
            // without it okPressed could stay set.
            SetCapture(hwnd);
            invalidateOk(hwnd);
        }
        break;
    case WM_MOUSEMOVE:
        if (s.okPressed && inside != s.okInside) {
            s.okInside = inside;
            invalidateOk(hwnd);
        }
        break;
    case WM_LBUTTONUP:
        if (s.okPressed) {
            // The foreground may change while the button is held; the new window must not receive
            // an OK meant for the old one.
            const bool fire = inside && s.okTarget == fg.window;
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this window; its
            // handler then finds no press to cancel.
            s.okPressed = false;
            s.okInside = false;
            ReleaseCapture();
            invalidateOk(hwnd);
            if (fire) {
                // Posted rather than sent, so the shell thread does not wait for the program to
                // handle it.
                PostMessage(fg.window, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
            }
        }
        break;
    default:
        break;
    }
}

// Measures the time to show; the whole bar is repainted when its width
// changes (the OK button and the title move), else only the clock.
void updateClock(HWND hwnd)
{
    // Needs s.clock to be set, which startClock sees to before calling here.
    TitleBarState& s = titleState();
    const ScreenLayout l = currentLayout();
    const HDC dc = GetDC(hwnd);
    SIZE size{};
    {
        // The inner scope ends the font's selection while the DC is still held. The font must be
        // the one paintTitleBar uses for the clock, or the measured width would not fit the drawn
        // text.
        ScopedFont font(dc, shellFont(l, kClockFont, FW_NORMAL));
        const std::u16string text = s.clock->text(kernel::nowMs());
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    }
    ReleaseDC(hwnd, dc);
    RECT client;
    GetClientRect(hwnd, &client);
    if (size.cx != s.clockWidth) {
        // Stored before the repaint, since geometryOf reads it to place all three parts.
        s.clockWidth = size.cx;
        InvalidateRect(hwnd, nullptr, FALSE);
    } else {
        const RECT clock = geometryOf(l, client).clock;
        InvalidateRect(hwnd, &clock, FALSE);
    }
}

// Shows the time now and wakes at the next minute of the clock shown.
void startClock(HWND hwnd)
{
    TitleBarState& s = titleState();
    // Only the first call makes the clock and installs the watchers; later ones, from the timer or
    // a time jump, just refresh and rearm.
    if (!s.clock) {
        s.clock = ShellClock::fromEnvironment(kernel::nowMs());
        // Only posts a message, so the state is touched by the window's own thread whichever
        // thread reports the jump.
        const auto jumped = [hwnd] { PostMessage(hwnd, kMsgTimeChanged, 0, 0); };
        kernel::setWallClockWatcher(jumped);
        host::Device::instance().host().watchWallClock(jumped);
    }
    updateClock(hwnd);
    // Setting a timer with the same window and id replaces the pending one, so there is a single
    // timer, and its wait is worked out afresh after each tick or jump.
    SetTimer(hwnd, kClockTimer, s.clock->msToNextMinute(kernel::nowMs()), nullptr);
}

void moveTo(HWND hwnd, const RECT& r)
{
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT CALLBACK titleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        // Claims the erase as done; paintTitleBar fills the whole client itself, so erasing first
        // would only flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        paintTitleBar(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
    case kMsgTimeChanged:
        startClock(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        onPointer(hwnd, msg, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture. Losing it to another one cancels the press, as
        // the release may never arrive here.
        if (titleState().okPressed && reinterpret_cast<HWND>(lParam) != hwnd) {
            titleState().okPressed = false;
            invalidateOk(hwnd);
        }
        return 0;
    case kMsgSync:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case kMsgRelayout: {
        const ScreenLayout l = currentLayout();
        moveTo(hwnd, l.titleBar);
        // The backdrop comes from a separate call and may not exist yet, or may have failed to be
        // created.
        if (titleState().backdrop) {
            moveTo(titleState().backdrop, l.menuBar);
        }
        relayoutScreen();
        return 0;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK backdropProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        // No keys, and -1 so that neither half is drawn pressed.
        paintSoftKeys(dc, client, {}, -1);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

HWND createShown(const char16_t* cls, WNDPROC proc, const RECT& r)
{
    if (!registerShellClass(cls, proc)) {
        return nullptr;
    }
    // Neither the extended style nor SW_SHOWNA activates the window, so the program in front keeps
    // its activation. Returns null when the class or the window cannot be made.
    const HWND hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, cls, u"", WS_POPUP, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    if (hwnd) {
        ShowWindow(hwnd, SW_SHOWNA);
    }
    return hwnd;
}

}  // namespace

RECT titleIconSlot(const ScreenLayout& layout, std::size_t slot)
{
    const int width = layout.scaleX(kIconSize);
    const int height = layout.scaleY(kIconSize);
    const int gap = layout.scaleX(kIconGap);
    const RECT& bar = layout.titleBar;
    // Each slot takes an icon and a gap: at scale 1, slot 0 starts 2 from the bar's left and slot
    // 1 starts at 20.
    const int left = bar.left + gap + static_cast<int>(slot) * (width + gap);
    const int top = bar.top + (bar.bottom - bar.top - height) / 2;
    return RECT{left, top, left + width, top + height};
}

HWND createTitleBar()
{
    const HWND hwnd = createShown(kTitleBarClass, titleProc, currentLayout().titleBar);
    if (hwnd) {
        // The clock needs the window's handle for measuring, its timer and the posted messages.
        startClock(hwnd);
    }
    return hwnd;
}

HWND createBarBackdrop()
{
    // Kept so that the title bar's relayout handler can move this window too.
    titleState().backdrop = createShown(kBarBackdropClass, backdropProc, currentLayout().menuBar);
    return titleState().backdrop;
}

}  // namespace bt::shell
