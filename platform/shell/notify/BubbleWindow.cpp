// BubbleWindow.cpp: the bubble's frame, title band and body; the stylus on
// its choices.
//
// The procedure handles WM_PAINT, WM_LBUTTONDOWN/UP (a choice is taken when
// the stylus goes up on the piece it went down on) and WM_TIMER (the display
// time ran out); everything else falls to DefWindowProc.
#include "platform/shell/notify/BubbleWindow.h"
#include "platform/windowing/Windowing.h"

#include <api/gdi.h>

#include <algorithm>

namespace bt::shell::notify {

namespace {

// Draws a notification bubble and turns stylus input on it into choices. The window keeps just a
// serial in its user data; each message looks the Bubble up in NotifyShell, which holds its
// record, layout and pressed piece. layoutBubble must run before painting or hit testing, because
// both use the layout and body origin it stores. A completed tap goes to NotifyShell::choose, and
// an expired timer to NotifyShell::hide.
constexpr const char16_t* kBubbleClass = u"BtNotifyBubble";
constexpr COLORREF kBorder = RGB(0, 40, 120);
constexpr COLORREF kTitleBand = RGB(214, 227, 247);
constexpr COLORREF kBody = RGB(255, 255, 255);
constexpr UINT_PTR kDurationTimer = 1;

// Created once for the thread at the device's density.
struct BubbleFonts {
    // body.bold and title hold the same font handle, so neither may be deleted while the other is
    // in use.
    BodyStyle body;
    HFONT title = nullptr;
};

const BubbleFonts& fonts(const ScreenLayout& bars)
{
    // The initializer runs on the first call alone, so that call's bars fix the gap and button
    // padding; later calls ignore their argument. The three variants differ from the stock system
    // font in weight or underline only.
    static const BubbleFonts made = [&bars] {
        LOGFONTW lf{};
        GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
        BubbleFonts f;
        f.body.normal = CreateFontIndirect(&lf);
        LOGFONTW bold = lf;
        bold.lfWeight = FW_BOLD;
        f.body.bold = CreateFontIndirect(&bold);
        f.title = f.body.bold;
        LOGFONTW link = lf;
        link.lfUnderline = TRUE;
        f.body.link = CreateFontIndirect(&link);
        f.body.paragraphGap = bars.scaleY(4);
        f.body.buttonPadX = bars.scaleX(8);
        f.body.buttonPadY = bars.scaleY(3);
        return f;
    }();
    return made;
}

int fontHeight(HDC hdc, HFONT font)
{
    // The previous font goes back in before returning, so measuring leaves the caller's DC as it
    // was.
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICW tm{};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    return tm.tmHeight;
}

struct Frame {
    int border = 1;
    int padX = 0;
    int padY = 0;
    int titleBand = 0;
};

// Both layoutBubble and paintBubble take their measures from here, which keeps the painted band in
// step with the body origin. With unscaled values and a 16-pixel title font, the band is 16 + 2 *
// 3 = 22 pixels high.
Frame frameFor(HDC hdc, const ScreenLayout& bars)
{
    Frame f;
    f.padX = bars.scaleX(6);
    f.padY = bars.scaleY(5);
    f.titleBand = fontHeight(hdc, fonts(bars).title) + 2 * bars.scaleY(3);
    return f;
}

void fill(HDC hdc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// The body for a reader: runs of text as labels, links and buttons as such.
void publishBody(HWND hwnd, const Bubble& bubble, const RECT& titleRect)
{
    if (!host::accessibilityActive()) {
        return;
    }
    constexpr auto kUsable = host::stateBit(host::AccessibleState::Enabled) | host::stateBit(host::AccessibleState::Sensitive);
    // Pieces are laid out relative to the body, while the published rectangles are relative to the
    // window.
    const auto onBubble = [&](RECT r) {
        OffsetRect(&r, bubble.bodyOrigin.left, bubble.bodyOrigin.top);
        return r;
    };
    std::vector<win::AccessiblePart> parts;
    parts.push_back(win::AccessiblePart{.role = host::AccessibleRole::Label, .name = bubble.record.title,
                                        .rect = titleRect, .states = kUsable});
    // Adjacent text pieces merge into one label: "Low" at {0,0,40,12} and "battery" at
    // {44,0,80,12} become "Low battery" at {0,0,80,12}. A link, button or rule ends the run, so
    // later text starts a new label.
    bool inText = false;
    for (const Piece& piece : bubble.layout.pieces()) {
        switch (piece.kind) {
        case Piece::Kind::Text:
            if (inText) {
                win::AccessiblePart& run = parts.back();
                run.name += u' ';
                run.name += piece.text;
                const RECT r = onBubble(piece.rect);
                run.rect = RECT{std::min(run.rect.left, r.left), std::min(run.rect.top, r.top),
                                std::max(run.rect.right, r.right), std::max(run.rect.bottom, r.bottom)};
            } else {
                parts.push_back(win::AccessiblePart{.role = host::AccessibleRole::Label, .name = piece.text,
                                                    .rect = onBubble(piece.rect), .states = kUsable});
            }
            inText = true;
            // Skips the reset below the switch, which would otherwise end the run after each text
            // piece.
            continue;
        case Piece::Kind::Link:
        case Piece::Kind::Button:
            if (piece.command) {
                const bool link = piece.kind == Piece::Kind::Link;
                parts.push_back(win::AccessiblePart{
                    .role = link ? host::AccessibleRole::Link : host::AccessibleRole::PushButton, .name = piece.text,
                    .rect = onBubble(piece.rect), .states = kUsable, .action = link ? u"jump" : u"press"});
            }
            break;
        case Piece::Kind::Rule:
            break;
        }
        inText = false;
    }
    win::publishAccessibleParts(hwnd, std::move(parts));
}

void paintBubble(HWND hwnd, const Bubble& bubble)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    const ScreenLayout bars = currentLayout();
    const BubbleFonts& f = fonts(bars);
    const Frame frame = frameFor(hdc, bars);
    RECT client{};
    GetClientRect(hwnd, &client);
    // The border is whatever remains of this fill once the inset body colour covers the rest.
    fill(hdc, client, kBorder);
    RECT inside = client;
    InflateRect(&inside, -frame.border, -frame.border);
    fill(hdc, inside, kBody);
    RECT band{inside.left, inside.top, inside.right, inside.top + frame.titleBand};
    fill(hdc, band, kTitleBand);
    RECT titleText = band;
    InflateRect(&titleText, -frame.padX, 0);
    SelectObject(hdc, f.title);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    const std::u16string& title = bubble.record.title;
    // DT_NOPREFIX keeps an ampersand in the title literal, and a title too wide for the band ends
    // in an ellipsis.
    DrawText(hdc, title.c_str(), static_cast<int>(title.size()), &titleText,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    const int save = SaveDC(hdc);
    // The clip must be set before the origin moves, since its coordinates are logical and would
    // shift with it. It keeps the body off the title band and the border, also when layoutBubble
    // has cut the window short. RestoreDC undoes both changes.
    IntersectClipRect(hdc, inside.left, band.bottom, inside.right, inside.bottom);
    SetViewportOrgEx(hdc, bubble.bodyOrigin.left, bubble.bodyOrigin.top, nullptr);
    bubble.layout.paint(hdc, f.body, bubble.pressed);
    RestoreDC(hdc, save);
    publishBody(hwnd, bubble, titleText);  // before the present that EndPaint leads to
    EndPaint(hwnd, &ps);
}

std::optional<std::size_t> choiceAt(const Bubble& bubble, LPARAM lParam)
{
    // Converts window coordinates to body coordinates: with the origin at (7,28), a tap at (50,60)
    // becomes (43,32). The macros keep the sign, so a captured stylus left of or above the window
    // gives negative values.
    const POINT pt{GET_X_LPARAM(lParam) - bubble.bodyOrigin.left, GET_Y_LPARAM(lParam) - bubble.bodyOrigin.top};
    return bubble.layout.choiceAt(pt);
}

LRESULT bubbleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    NotifyShell& shell = NotifyShell::instance();
    const auto serial = static_cast<uint64_t>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    Bubble* bubble = shell.find(serial);
    // Messages sent while the window is being created arrive before its serial is stored, and
    // others may come after the bubble has gone; both get default handling.
    if (bubble == nullptr) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_PAINT:
        paintBubble(hwnd, *bubble);
        return 0;
    case WM_LBUTTONDOWN:
        // Capture brings the matching WM_LBUTTONUP here even if the stylus leaves the window
        // first.
        SetCapture(hwnd);
        bubble->pressed = choiceAt(*bubble, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        // Copied before the reset below, because the comparison still needs the piece that went
        // down.
        const std::optional<std::size_t> pressed = bubble->pressed;
        const std::optional<std::size_t> under = choiceAt(*bubble, lParam);
        bubble->pressed.reset();
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        // The first test matters: two empty optionals compare equal, so a tap on plain text would
        // otherwise pass. Reading the command relies on choiceAt returning only pieces that carry
        // one.
        if (pressed && pressed == under) {
            // May destroy this window: nothing of it is touched afterwards.
            shell.choose(serial, static_cast<WPARAM>(*bubble->layout.pieces()[*pressed].command), std::nullopt);
        }
        return 0;
    }
    case WM_TIMER:
        if (wParam == kDurationTimer) {
            // A window timer repeats until killed, so this makes it fire once per display.
            KillTimer(hwnd, kDurationTimer);
            shell.hide(serial);
        }
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

HWND createBubbleWindow(uint64_t serial)
{
    WNDCLASSW wc{};
    // The class is registered by the first bubble and reused by later ones.
    if (!GetClassInfo(nullptr, kBubbleClass, &wc)) {
        wc.lpfnWndProc = bubbleProc;
        wc.lpszClassName = kBubbleClass;
        RegisterClass(&wc);
    }
    // Created hidden and with no size; the caller places it with the rectangle from layoutBubble.
    // WS_EX_NOACTIVATE keeps a tap from taking activation away from the program.
    HWND hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kBubbleClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, nullptr, nullptr);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(serial));
    return hwnd;
}

// Stores the layout and body origin in the bubble but does not move the window. For a work area
// 240 wide, unscaled, the margins leave 234 and the body gets 234 - 2 * (1 + 6) = 220. The window
// must exist already, since its DC measures the text.
RECT layoutBubble(Bubble& bubble, const ScreenLayout& bars)
{
    HDC hdc = GetDC(bubble.window);
    const Frame frame = frameFor(hdc, bars);
    const int margin = bars.scaleX(3);
    const RECT& work = bars.workArea;
    const int width = std::max(0, work.right - work.left - 2 * margin);
    // At least one pixel, so that a very narrow work area never gives the layout a zero or
    // negative width.
    const int bodyWidth = std::max(1, width - 2 * (frame.border + frame.padX));
    bubble.layout = BubbleLayout::build(bubble.record.document, hdc, fonts(bars).body, bodyWidth);
    ReleaseDC(bubble.window, hdc);
    bubble.bodyOrigin = RECT{frame.border + frame.padX, frame.border + frame.titleBand + frame.padY, 0, 0};
    // With a 22-pixel band and a 100-pixel body, the origin is at 1 + 22 + 5 = 28 and the height
    // is 28 + 100 + 5 + 1 = 134.
    const int height = bubble.bodyOrigin.top + bubble.layout.height() + frame.padY + frame.border;
    const int top = work.top + bars.scaleY(2);
    // A body too tall for the screen is cut at the bottom of the work area; the layout keeps its
    // full height.
    return RECT{work.left + margin, top, work.left + margin + width,
                std::min(top + height, static_cast<int>(work.bottom))};
}

void startDurationTimer(const Bubble& bubble)
{
    // The field is unsigned, so -1 arrives as the largest DWORD and would pass the second test
    // alone.
    if (bubble.record.durationSeconds != static_cast<DWORD>(-1) && bubble.record.durationSeconds > 0) {
        // Caps the seconds at 2147483, so the product, 2147483000, still fits a signed 32-bit
        // number of milliseconds. Setting the same timer id again restarts the countdown.
        const DWORD seconds = std::min<DWORD>(bubble.record.durationSeconds, 0x7FFFFFFFu / 1000u);
        SetTimer(bubble.window, kDurationTimer, seconds * 1000u, nullptr);
    } else {
        // Clears a timer left from an earlier duration, which would otherwise still hide the
        // bubble.
        stopDurationTimer(bubble);
    }
}

void stopDurationTimer(const Bubble& bubble) { KillTimer(bubble.window, kDurationTimer); }

}  // namespace bt::shell::notify
