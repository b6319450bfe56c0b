// Edit.cpp: the single-line EDIT control — typing, deletion, caret movement,
// a selection, horizontal scrolling, a length limit. Surrogate pairs move and
// delete as one character. The caret is steady (drawn while focused).
//
// The buffer keeps the text in logical order; the caret, the selection and
// taps follow the text as drawn (gfx::LineCarets): in right-to-left text the
// caret before a character stands at its right edge, and a selection may be
// several bands. Arrows step over whole clusters (a base with its marks, a
// ligature); Backspace and Delete take one character.
//
// Left to DefWindowProc: everything not in the switch (no multi-line form, no
// clipboard: WM_CUT/WM_COPY/WM_PASTE/WM_UNDO do nothing).
#include "platform/controls/ControlProcs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/graphics/TextCarets.h"
#include "platform/text/Utf16.h"
#include "platform/windowing/Windowing.h"

namespace bt::ctl {
namespace {

constexpr size_t kNoLimit = 0x7FFFFFFE;

// The caret and anchor are UTF-16 indexes into text, from 0 to its size, and equal when nothing is
// selected. Code that replaces the text must set both again, or they could point past its end.
struct EditState {
    // Content
    std::u16string text;
    size_t limit = kNoLimit;
    // Caret and selection: the selection runs between anchor and caret.
    size_t caret = 0;
    size_t anchor = 0;
    // Look
    HFONT font = nullptr;
    int scroll = 0;  // pixels of text hidden at the left
    bool focused = false;
};

// Steps back one character. In "a" followed by a surrogate pair, 3 goes to 1, not to 2 between the
// halves; 0 stays 0.
size_t prevBoundary(const std::u16string& t, size_t at)
{
    if (at == 0) {
        return 0;
    }
    --at;
    if (at > 0 && text::isTrailSurrogate(t[at]) && text::isLeadSurrogate(t[at - 1])) {
        --at;
    }
    return at;
}

// The mirror of prevBoundary: in the same text 1 goes to 3, and the end stays the end.
size_t nextBoundary(const std::u16string& t, size_t at)
{
    if (at >= t.size()) {
        return t.size();
    }
    ++at;
    if (at < t.size() && text::isTrailSurrogate(t[at]) && text::isLeadSurrogate(t[at - 1])) {
        ++at;
    }
    return at;
}

// Never between the halves of a pair.
size_t snap(const std::u16string& t, size_t at)
{
    at = std::min(at, t.size());
    // An index at the very end is already a boundary, and the size test also keeps t[at] in range.
    if (at > 0 && at < t.size() && text::isTrailSurrogate(t[at]) && text::isLeadSurrogate(t[at - 1])) {
        --at;
    }
    return at;
}

size_t selStart(const EditState& s) { return std::min(s.caret, s.anchor); }
size_t selEnd(const EditState& s) { return std::max(s.caret, s.anchor); }

RECT textArea(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // Without WS_BORDER, onPaint draws the frame inside the client area, so one pixel on each side
    // is kept free for it.
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER)) {
        InflateRect(&r, -1, -1);
    }
    r.left += scaled(2);
    r.right -= scaled(2);
    return r;
}

// Holds a window DC with the font selected, for the length of a scope. Members are initialised in
// the order they are declared, so dc must stay ahead of old, whose initialiser uses it.
struct MeasureDc {
    explicit MeasureDc(HWND hwnd, HFONT font) : hwnd(hwnd), dc(GetDC(hwnd)), old(SelectObject(dc, fontOrSystem(font))) {}
    ~MeasureDc()
    {
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
    }
    HWND hwnd;
    HDC dc;
    HGDIOBJ old;
};

// Measures the whole line anew at each call; the result is out of date once the text or the font
// changes.
gfx::LineCarets caretsOf(HWND hwnd, const EditState& s)
{
    MeasureDc m(hwnd, s.font);
    return gfx::lineCarets(m.dc, s.text);
}

// The column counts from the start of the unscrolled line; callers subtract the scroll to get a
// position on screen.
int caretColumn(const gfx::LineCarets& carets, size_t index) { return carets.caretX(static_cast<int>(index)); }

// Keeps the caret inside the visible text area.
void scrollToCaret(HWND hwnd, EditState& s)
{
    const RECT area = textArea(hwnd);
    const int width = std::max(1, static_cast<int>(area.right - area.left));
    if (!(GetWindowLong(hwnd, GWL_STYLE) & ES_AUTOHSCROLL)) {
        s.scroll = 0;
        return;
    }
    const gfx::LineCarets carets = caretsOf(hwnd, s);
    const int x = caretColumn(carets, s.caret);
    // The caret is one pixel wide, so its last visible column is width - 1. Leaving the area jumps
    // by a third of the width, so that not every keystroke scrolls: with width 90 and scroll 0, a
    // caret at 100 sets the scroll to 100 - 90 + 30 = 40 and appears at 60.
    if (x - s.scroll > width - 1) {
        s.scroll = x - width + width / 3;
    } else if (x < s.scroll) {
        s.scroll = std::max(0, x - width / 3);
    }
    s.scroll = std::max(0, std::min(s.scroll, carets.width()));
}

// Ends every change of the text after creation. The notification comes last, when the scroll is
// settled: the parent may read the text or destroy the window in its handler, so callers must not
// touch s afterwards.
void changed(HWND hwnd, EditState& s, bool byUser)
{
    scrollToCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (byUser) {
        notifyCommand(hwnd, EN_CHANGE);
    }
}

void moved(HWND hwnd, EditState& s)
{
    scrollToCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Replaces the selection, cutting the insertion at the limit (a pair stays whole).
void replaceSelection(HWND hwnd, EditState& s, std::u16string insert, bool byUser)
{
    const size_t start = selStart(s), end = selEnd(s);
    // Room counts the selected text as already gone: limit 5, text of 5 with 2 selected leaves 2.
    // The comparison comes first because the limit may be lower than the present length, and the
    // unsigned subtraction would then wrap.
    const size_t room = s.limit > s.text.size() - (end - start) ? s.limit - (s.text.size() - (end - start)) : 0;
    if (insert.size() > room) {
        insert.resize(snap(insert, room));
        if (byUser) {
            notifyCommand(hwnd, EN_MAXTEXT);
            // The parent may have destroyed the window while handling EN_MAXTEXT, which frees s.
            if (!IsWindow(hwnd)) {
                return;
            }
        }
    }
    s.text.replace(start, end - start, insert);
    s.caret = s.anchor = start + insert.size();
    changed(hwnd, s, byUser);
}

void onChar(HWND hwnd, EditState& s, WPARAM ch)
{
    if (GetWindowLong(hwnd, GWL_STYLE) & ES_READONLY) {
        return;
    }
    if (ch == VK_BACK) {
        // With no selection, the anchor moves back one character, so the deletion becomes the
        // removal of a selection. At the start of the text it cannot move, and no EN_CHANGE is
        // sent.
        if (s.caret == s.anchor) {
            s.anchor = prevBoundary(s.text, s.caret);
        }
        if (s.caret != s.anchor) {
            replaceSelection(hwnd, s, u"", true);
        }
        return;
    }
    // Control characters such as Tab, Enter and Escape also arrive as WM_CHAR and must not enter
    // the text.
    if (ch < 0x20 || ch == 0x7F) {
        return;
    }
    // Each message carries one UTF-16 unit, so a surrogate pair comes in two calls, the second
    // half landing right after the first.
    replaceSelection(hwnd, s, std::u16string(1, static_cast<char16_t>(ch)), true);
}

// The arrows move through the text in logical order; in a right-to-left
// paragraph they are swapped, so that in right-to-left text each goes the
// way it points, as the device's edit does.
size_t arrowStep(HWND hwnd, const EditState& s, bool forward)
{
    const gfx::LineCarets carets = caretsOf(hwnd, s);
    if (carets.rightToLeft()) {
        forward = !forward;
    }
    const int at = static_cast<int>(s.caret);
    return static_cast<size_t>(forward ? carets.next(at) : carets.previous(at));
}

void onKeyDown(HWND hwnd, EditState& s, WPARAM vk)
{
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    size_t to = s.caret;
    switch (vk) {
    case VK_LEFT:
        // Without Shift, an arrow only collapses a selection to one of its ends: with 2 to 5
        // selected, Left gives 2 and Right gives 5, with no further step.
        to = (!shift && s.caret != s.anchor) ? selStart(s) : arrowStep(hwnd, s, false);
        break;
    case VK_RIGHT:
        to = (!shift && s.caret != s.anchor) ? selEnd(s) : arrowStep(hwnd, s, true);
        break;
    case VK_HOME: to = 0; break;
    case VK_END: to = s.text.size(); break;
    case VK_DELETE:
        if (GetWindowLong(hwnd, GWL_STYLE) & ES_READONLY) {
            return;
        }
        if (s.caret == s.anchor) {
            s.anchor = nextBoundary(s.text, s.caret);
        }
        if (s.caret != s.anchor) {
            replaceSelection(hwnd, s, u"", true);
        }
        // Returns here because replaceSelection has already placed the caret and asked for a
        // repaint.
        return;
    default: return;
    }
    s.caret = to;
    // With Shift the anchor stays where it was, so the selection grows or shrinks with the caret.
    if (!shift) {
        s.anchor = to;
    }
    moved(hwnd, s);
}

// Paints in layers: background and frame, the whole line in its normal colour, the selection over
// it, then the caret. Nothing is kept between paints, so a change of state needs only an
// invalidation.
void onPaint(HWND hwnd, EditState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // Sent after the default colours are set, so a text colour the parent chooses in its handler
    // stays in force for the line. A null brush falls back to the window colour.
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessage(GetParent(hwnd), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER)) {
        drawFrame(dc, client);
    }
    const RECT area = textArea(hwnd);
    // Scrolled text starts left of the area and long text runs past its right; the clip keeps both
    // off the frame.
    IntersectClipRect(dc, area.left, client.top + 1, area.right, client.bottom - 1);
    HGDIOBJ old = SelectObject(dc, fontOrSystem(s.font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const int y = (client.bottom - tm.tmHeight) / 2;
    const int x0 = area.left - s.scroll;
    SetBkMode(dc, TRANSPARENT);
    const auto length = static_cast<int>(s.text.size());
    TextOut(dc, x0, y, s.text.c_str(), length);

    // Measured through the same DC while the font is still selected, so the columns match the text
    // just drawn.
    const gfx::LineCarets carets = gfx::lineCarets(dc, s.text);
    const bool showSelection = s.focused || (GetWindowLong(hwnd, GWL_STYLE) & ES_NOHIDESEL);
    if (showSelection && s.caret != s.anchor) {
        const size_t a = selStart(s), b = selEnd(s);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        // Here the selection is one band and its text can be drawn on its own from the column of
        // its start.
        if (carets.simple()) {
            const int xa = x0 + caretColumn(carets, a), xb = x0 + caretColumn(carets, b);
            RECT band{xa, y, xb, y + tm.tmHeight};
            FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
            TextOut(dc, xa, y, s.text.c_str() + a, static_cast<int>(b - a));
        } else {
            // Shaped text cannot be drawn in pieces (a piece would shape
            // alone): the whole line again, clipped to each band.
            for (const auto& [left, right] : carets.spans(static_cast<int>(a), static_cast<int>(b))) {
                RECT band{x0 + left, y, x0 + right, y + tm.tmHeight};
                FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
                ExtTextOut(dc, x0, y, ETO_CLIPPED, &band, s.text.c_str(), static_cast<UINT>(length), nullptr);
            }
        }
    }
    if (s.focused) {
        const int xc = x0 + caretColumn(carets, s.caret);
        RECT caret{xc, y, xc + 1, y + tm.tmHeight};
        FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    SelectObject(dc, old);
    // Every change of the text, caret or selection repaints: a reader reads them as drawn.
    if (host::accessibilityActive()) {
        win::publishAccessibleText(hwnd, {s.text, s.caret, s.anchor});
    }
    EndPaint(hwnd, &ps);
}

// Turns a client x into a column of the unscrolled line, the reverse of x0 in onPaint: with the
// area starting at 3 and scroll 40, x 30 becomes 67.
size_t indexAt(HWND hwnd, EditState& s, int x)
{
    const RECT area = textArea(hwnd);
    return snap(s.text, static_cast<size_t>(caretsOf(hwnd, s).indexAt(x - area.left + s.scroll)));
}

void onLButtonDown(HWND hwnd, EditState& s, LPARAM lParam)
{
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        // SetFocus runs the focus handlers before it returns, and the parent may destroy the
        // window in one of them; s would then be gone.
        if (!IsWindow(hwnd)) {
            return;
        }
    }
    s.caret = s.anchor = indexAt(hwnd, s, GET_X_LPARAM(lParam));
    moved(hwnd, s);
}

void onSetSel(HWND hwnd, EditState& s, WPARAM start, LPARAM end)
{
    const auto toIndex = [&](LONG_PTR v) { return v < 0 ? s.text.size() : snap(s.text, static_cast<size_t>(v)); };
    // A start of -1 only drops the selection and leaves the caret. Otherwise a negative index
    // means the end of the text, so 0 and -1 select everything. Start may exceed end: the caret
    // goes to the second value, and selStart and selEnd sort them.
    if (static_cast<LONG_PTR>(start) == -1) {
        s.anchor = s.caret;
    } else {
        s.anchor = toIndex(static_cast<LONG_PTR>(start));
        s.caret = toIndex(end);
    }
    moved(hwnd, s);
}

LRESULT onGetSel(const EditState& s, WPARAM pStart, LPARAM pEnd)
{
    const auto a = static_cast<DWORD>(selStart(s)), b = static_cast<DWORD>(selEnd(s));
    if (pStart) {
        *reinterpret_cast<DWORD*>(pStart) = a;
    }
    if (pEnd) {
        *reinterpret_cast<DWORD*>(pEnd) = b;
    }
    // The return value has 16 bits for each end, so larger positions read as 65535; the two DWORD
    // pointers receive them uncapped.
    return MAKELONG(std::min<DWORD>(a, 0xFFFF), std::min<DWORD>(b, 0xFFFF));
}

LRESULT onSetText(HWND hwnd, EditState& s, LPCWSTR text)
{
    s.text = text ? text : u"";
    if (s.text.size() > s.limit) {
        s.text.resize(snap(s.text, s.limit));
    }
    // The old indexes may lie past the end of the new text, so they are reset before changed()
    // measures the caret.
    s.caret = s.anchor = 0;
    s.scroll = 0;
    changed(hwnd, s, false);
    return TRUE;
}

LRESULT onGetText(const EditState& s, WPARAM capacity, LPWSTR buffer)
{
    if (!buffer || capacity == 0) {
        return 0;
    }
    // The capacity includes the terminator: with 4, "hello" yields "hel" and a zero, and 3 is
    // returned.
    const size_t n = std::min<size_t>(capacity - 1, s.text.size());
    std::copy_n(s.text.begin(), n, buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

void onNcCreate(HWND hwnd, const CREATESTRUCT& cs)
{
    EditState* s = attachState<EditState>(hwnd);
    s->text = cs.lpszName ? cs.lpszName : u"";
}

void onSetFont(HWND hwnd, EditState& s, HFONT font, bool redraw)
{
    s.font = font;
    // A new font moves every column, so the scroll is worked out again; without redraw it waits
    // for the next move or change.
    if (redraw) {
        moved(hwnd, s);
    }
}

void onReplaceSel(HWND hwnd, EditState& s, LPCWSTR text)
{
    // Passing false keeps the parent from hearing of it: neither EN_CHANGE nor EN_MAXTEXT is sent,
    // even when the text is cut at the limit.
    replaceSelection(hwnd, s, text ? text : u"", false);
}

// 0 lifts the control's own limit.
void onLimitText(EditState& s, WPARAM limit)
{
    // Text already longer than the new limit is left alone; the limit applies to later insertions
    // and WM_SETTEXT.
    s.limit = limit ? static_cast<size_t>(limit) : kNoLimit;
}

void onFocus(HWND hwnd, EditState& s, bool focused)
{
    s.focused = focused;
    // The caret, and the selection without ES_NOHIDESEL, show only with the focus, so either
    // change needs a repaint.
    InvalidateRect(hwnd, nullptr, TRUE);
    notifyCommand(hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

}  // namespace

LRESULT editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    EditState* s = stateOf<EditState>(hwnd);
    // Some messages arrive before WM_NCCREATE has attached the state or after WM_NCDESTROY has
    // freed it. Past this test s is null only for WM_NCCREATE, which must not use it.
    if (s == nullptr && msg != WM_NCCREATE) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_NCCREATE: onNcCreate(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam)); return TRUE;
    case WM_NCDESTROY: freeState<EditState>(hwnd); return 0;
    case WM_PAINT: onPaint(hwnd, *s); return 0;
    // Claims the erase as done, since onPaint fills the whole client area itself; erasing first
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: return onSetText(hwnd, *s, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT: return onGetText(*s, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s->text.size());
    case WM_SETFONT: onSetFont(hwnd, *s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_CHAR: onChar(hwnd, *s, wParam); return 0;
    case WM_KEYDOWN: onKeyDown(hwnd, *s, wParam); return 0;
    case WM_LBUTTONDOWN: onLButtonDown(hwnd, *s, lParam); return 0;
    case WM_SETFOCUS: onFocus(hwnd, *s, true); return 0;
    case WM_KILLFOCUS: onFocus(hwnd, *s, false); return 0;
    // Asks a dialog to leave characters and arrow keys to the field; Tab is not claimed, so it
    // still moves between controls.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_SETSEL: onSetSel(hwnd, *s, wParam, lParam); return 0;
    case EM_GETSEL: return onGetSel(*s, wParam, lParam);
    case EM_REPLACESEL: onReplaceSel(hwnd, *s, reinterpret_cast<LPCWSTR>(lParam)); return 0;
    case EM_LIMITTEXT: onLimitText(*s, wParam); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s->limit);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace bt::ctl
