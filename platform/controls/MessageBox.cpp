// MessageBox.cpp: the message box — a modal window of its own over the work
// area with the caption as its title, the text wrapped, and a row of buttons
// drawn at the bottom, answered by taps, Enter (the default button) or Escape.
// Left to DefWindowProc: everything not in the switch; the MB_ICON styles
// draw no icon.
#include "platform/controls/ControlProcs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/DialogState.h"
#include "platform/resources/SystemStrings.h"
#include "platform/windowing/Windowing.h"

#include <vector>

namespace bt::ctl {
namespace {

struct Button {
    int id;
    std::u16string label;
};

// Owned by MessageBox's stack frame; the window holds only a pointer to it.
struct BoxState {
    std::u16string text;
    std::vector<Button> buttons;
    size_t defaultButton = 0;
    int pressed = -1;  // the button under a stylus press
    // 0 means no answer yet and keeps the loop running, so a button id must not be 0.
    int answer = 0;
    HFONT font = nullptr;
};

std::vector<Button> buttonsFor(UINT type)
{
    using res::SystemText;
    const auto button = [](int id, SystemText text) { return Button{id, res::systemText(text)}; };
    switch (type & 0xF) {
    case MB_OKCANCEL: return {button(IDOK, SystemText::Ok), button(IDCANCEL, SystemText::Cancel)};
    case MB_ABORTRETRYIGNORE:
        return {button(IDABORT, SystemText::Abort), button(IDRETRY, SystemText::Retry), button(IDIGNORE, SystemText::Ignore)};
    case MB_YESNOCANCEL:
        return {button(IDYES, SystemText::Yes), button(IDNO, SystemText::No), button(IDCANCEL, SystemText::Cancel)};
    case MB_YESNO: return {button(IDYES, SystemText::Yes), button(IDNO, SystemText::No)};
    case MB_RETRYCANCEL: return {button(IDRETRY, SystemText::Retry), button(IDCANCEL, SystemText::Cancel)};
    default: return {button(IDOK, SystemText::Ok)};
    }
}

// Escape answers Cancel, else No, else the only button.
int escapeAnswer(const BoxState& s)
{
    for (int wanted : {IDCANCEL, IDNO}) {
        for (const Button& b : s.buttons) {
            if (b.id == wanted) {
                return wanted;
            }
        }
    }
    // Abort, Retry, Ignore has neither Cancel nor No, so this gives 0 and the box stays open until
    // a button is chosen.
    return s.buttons.size() == 1 ? s.buttons[0].id : 0;
}

RECT buttonRect(HWND hwnd, const BoxState& s, size_t index)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const int w = scaled(60), h = scaled(22), gap = scaled(8);
    const int n = static_cast<int>(s.buttons.size());
    // Centres the row. At a scale of 1 in a client 240 wide, two buttons take 2 * 60 + 8 = 128, so
    // they start at 56 and 124.
    const int left = (client.right - (n * w + (n - 1) * gap)) / 2;
    const int top = client.bottom - h - scaled(10);
    const int x = left + static_cast<int>(index) * (w + gap);
    return RECT{x, top, x + w, top + h};
}

int buttonAt(HWND hwnd, const BoxState& s, POINT pt)
{
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        const RECT r = buttonRect(hwnd, s, i);
        if (PtInRect(&r, pt)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The text as a label and the buttons, for a reader.
void publishBox(HWND hwnd, const BoxState& s, const RECT& text)
{
    if (!host::accessibilityActive()) {
        return;
    }
    constexpr auto kUsable = host::stateBit(host::AccessibleState::Enabled) | host::stateBit(host::AccessibleState::Sensitive);
    std::vector<win::AccessiblePart> parts;
    parts.push_back(win::AccessiblePart{.role = host::AccessibleRole::Label, .name = s.text, .rect = text, .states = kUsable});
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        parts.push_back(win::AccessiblePart{.role = host::AccessibleRole::PushButton, .name = s.buttons[i].label,
                                            .rect = buttonRect(hwnd, s, i), .states = kUsable, .action = u"press"});
    }
    win::publishAccessibleParts(hwnd, std::move(parts));
}

void onPaint(HWND hwnd, BoxState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = SelectObject(dc, fontOrSystem(s.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text{scaled(10), scaled(10), client.right - scaled(10), client.bottom - scaled(40)};
    DrawText(dc, s.text.c_str(), static_cast<int>(s.text.size()), &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        RECT r = buttonRect(hwnd, s, i);
        const bool down = static_cast<int>(i) == s.pressed;
        FillRect(dc, &r, GetSysColorBrush(down ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        drawFrame(dc, r);
        if (i == s.defaultButton) {
            RECT inner = r;
            InflateRect(&inner, -1, -1);
            drawFrame(dc, inner);
        }
        SetTextColor(dc, GetSysColor(down ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        DrawText(dc, s.buttons[i].label.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, old);
    publishBox(hwnd, s, text);  // before the present that EndPaint leads to
    EndPaint(hwnd, &ps);
}

void onLButtonDown(HWND hwnd, BoxState& s, POINT pt)
{
    s.pressed = buttonAt(hwnd, s, pt);
    if (s.pressed >= 0) {
        // Capture brings the release here even when the stylus leaves the window, so a button
        // can't stay drawn as pressed.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void onLButtonUp(HWND hwnd, BoxState& s, POINT pt)
{
    if (s.pressed < 0) {
        return;
    }
    const int over = buttonAt(hwnd, s, pt);
    // Only a release on the same button answers; sliding off cancels. As pressed is at least 0
    // here, a match also proves that the index is valid.
    if (over == s.pressed) {
        s.answer = s.buttons[static_cast<size_t>(over)].id;
    }
    s.pressed = -1;
    ReleaseCapture();
    InvalidateRect(hwnd, nullptr, TRUE);
}

void onKeyDown(HWND hwnd, BoxState& s, WPARAM vk)
{
    switch (vk) {
    case VK_RETURN: s.answer = s.buttons[s.defaultButton].id; break;
    case VK_ESCAPE: s.answer = escapeAnswer(s); break;
    case VK_TAB:
    case VK_RIGHT: s.defaultButton = (s.defaultButton + 1) % s.buttons.size(); InvalidateRect(hwnd, nullptr, TRUE); break;
    // The size is added before taking 1 because the index is unsigned: from 0 with three buttons,
    // (0 + 3 - 1) % 3 gives 2.
    case VK_LEFT: s.defaultButton = (s.defaultButton + s.buttons.size() - 1) % s.buttons.size(); InvalidateRect(hwnd, nullptr, TRUE); break;
    default: break;
    }
}

}  // namespace

LRESULT messageBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = reinterpret_cast<BoxState*>(GetWindowLongPtr(hwnd, 0));
    if (msg == WM_NCCREATE) {
        // The pointer arrives with the first creation step; messages before it find null and take
        // the default path.
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams));
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    if (!s) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
    // Cuts the link to the stack state, so a late message can't reach it.
    case WM_NCDESTROY: SetWindowLongPtr(hwnd, 0, 0); return 0;
    case WM_PAINT: onPaint(hwnd, *s); return 0;
    // onPaint fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: onLButtonDown(hwnd, *s, pt); return 0;
    case WM_LBUTTONUP: onLButtonUp(hwnd, *s, pt); return 0;
    case WM_KEYDOWN: onKeyDown(hwnd, *s, wParam); return 0;
    // Closing counts as Escape and leaves the window alive for MessageBox to destroy. Where Escape
    // has no answer, the box remains.
    case WM_CLOSE: s->answer = escapeAnswer(*s); return 0;
    case WM_ACTIVATE: if (LOWORD(wParam) != WA_INACTIVE) { SetFocus(hwnd); } return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace bt::ctl

using namespace bt::ctl;

int MessageBox(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    registerControlClasses();
    BoxState state;
    state.text = lpText ? lpText : u"";
    state.buttons = buttonsFor(uType);
    // The default button's number sits in bits 8 to 11. It is capped at the last button:
    // MB_DEFBUTTON3 with Yes and No gives min(2, 1), which is No.
    state.defaultButton = std::min<size_t>((uType >> 8) & 0xF, state.buttons.size() - 1);
    HWND owner = hWnd;
    // Climbs from a child control to its top-level window, since that is the one to disable and
    // reactivate.
    while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) {
        owner = GetParent(owner);
    }
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    const HWND box = CreateWindowEx(WS_EX_TOPMOST, kMessageBoxClass, lpCaption ? lpCaption : u"Error", WS_POPUP,
                                    area.left, area.top, area.right - area.left, area.bottom - area.top, owner,
                                    nullptr, nullptr, &state);
    if (!box) {
        return 0;
    }
    // Remembers whether this call did the disabling, so an owner that was already disabled, as by
    // an outer box, stays so afterwards.
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) {
        EnableWindow(owner, FALSE);
    }
    ShowWindow(box, SW_SHOW);
    SetActiveWindow(box);
    SetFocus(box);
    // The IsWindow test ends the wait if the box is destroyed by other means; the result is then 0
    // unless an answer was stored.
    while (state.answer == 0 && IsWindow(box)) {
        MSG msg;
        // No window filter, so the thread's other windows go on painting and receiving timers.
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The quit message was taken by this inner loop, so it is posted again for the outer
            // one, with its exit code.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got > 0) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The owner must be enabled before the box goes, or Windows would hand activation to some
    // other window.
    if (disableOwner) {
        EnableWindow(owner, TRUE);
    }
    if (owner && GetActiveWindow() == box) {
        SetActiveWindow(owner);
    }
    if (IsWindow(box)) {
        DestroyWindow(box);
    }
    return state.answer;
}
