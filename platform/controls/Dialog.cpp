// Dialog.cpp: dialogs built from their binary templates (both forms) and the
// dialog class's procedure, DefDlgProc.
//
// The template's font sets the dialog units (x * cxChar / 4, y * cyChar / 8);
// every control gets that font. The DLGPROC sees each message first.
// Left to DefWindowProc after the DLGPROC: everything not in dialogDefault's
// switch (no DS_CENTER or DS_MODALFRAME handling: the shell places dialogs).
#include "platform/controls/ControlSupport.h"
#include "platform/controls/DialogState.h"

#include "platform/host/Device.h"
#include "platform/resources/DialogTemplate.h"
#include "platform/text/CaseFolding.h"
#include "platform/resources/ResourceModule.h"

namespace bt::ctl {

// Builds dialogs from templates and runs them modeless or modal. CreateDialogIndirectParam parses
// the template, settles the base units, creates the hidden window and its controls, then sends
// WM_INITDIALOG. A DialogState in the window's extra bytes carries font, units, result and focus;
// it is attached at WM_NCCREATE and freed at WM_NCDESTROY. DefDlgProc offers messages to the
// DLGPROC and passes what it leaves to dialogDefault. EndDialog just records a result and a flag,
// which DialogBoxIndirectParam's loop watches before destroying the window. Callbacks can destroy
// the dialog, hence the repeated IsWindow checks.
DialogState* dialogState(HWND hwnd)
{
    WCHAR name[16] = {};
    if (!hwnd || GetClassName(hwnd, name, 16) == 0 || std::u16string_view(name) != WC_DIALOG) {
        return nullptr;
    }
    return reinterpret_cast<DialogState*>(GetWindowLongPtr(hwnd, kDialogStateOffset));
}

namespace {

// Travels through CreateWindowEx as the creation parameter, so that onNcCreate can install the
// procedure and the state while the window is still being created.
struct CreateParams {
    DLGPROC proc = nullptr;
    DialogState* state = nullptr;
    bool adopted = false;  // the window took the state (and frees it when it goes)
};

// A template in the program's resources has a known size; one built in memory
// does not, and is read no further than its own records reach.
res::Bytes templateBytes(const void* data)
{
    const auto* begin = static_cast<const std::byte*>(data);
    for (const res::ResourceEntry& entry : res::programModule().entries()) {
        if (!entry.data.empty() && begin >= entry.data.data() && begin < entry.data.data() + entry.data.size()) {
            // The view runs from the template to the end of the resource that holds it, so a
            // pointer into the middle works too: offset 20 of a 100-byte resource gives 80 bytes.
            return res::Bytes(begin, static_cast<size_t>(entry.data.data() + entry.data.size() - begin));
        }
    }
    return res::Bytes(begin, 0x10000);
}

// The average width of the letters and the cell height of the font.
void measureBaseUnits(HFONT font, int& cx, int& cy)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, fontOrSystem(font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    static const WCHAR kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32(dc, kLetters, 52, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Averages 52 letters in two steps so that the last one rounds: a total width of 338 gives 338
    // / 26 = 13, then (13 + 1) / 2 = 7. The lower bound of 1 keeps a failed measurement from
    // collapsing the dialog to nothing.
    cx = std::max(1, static_cast<int>((size.cx / 26 + 1) / 2));
    cy = std::max(1, static_cast<int>(tm.tmHeight));
}

// A template was laid out in the units of its own face. The handheld's dialog
// face, Tahoma, is not installed here, and its substitute's wider letters would
// stretch the dialog off the screen; its units are therefore Tahoma's own: 6 x 13
// pixels at 8 points and 96 dpi (so 160 x 165 units fill the 240 x 268 work area).
bool isHandheldDialogFace(const std::u16string& face) { return text::equalIgnoringCase(face, u"Tahoma"); }

void designBaseUnits(unsigned pointSize, int& cx, int& cy)
{
    const int dpi = host::Device::instance().profile().dpi;
    const int scaled = static_cast<int>(pointSize) * dpi;  // 72 x the em in pixels
    // The width is 9/16 of the em and the height 39/32, each rounded to the nearest pixel. For 8
    // points at 96 dpi, scaled is 768, so cx = 7488 / 1152 = 6 and cy = 31104 / 2304 = 13. Keeping
    // the factor of 72 until this division avoids rounding twice.
    cx = std::max(1, (scaled * 9 + 8 * 72) / (72 * 16));
    cy = std::max(1, (scaled * 39 + 72 * 16) / (72 * 32));
}

HFONT createTemplateFont(const res::DialogTemplate& t)
{
    LOGFONT lf{};
    const int dpi = host::Device::instance().profile().dpi;
    // A negative height asks for a character height rather than a cell height. Adding 36 rounds to
    // the nearest pixel: 8 points at 96 dpi give (768 + 36) / 72 = 11, so -11.
    lf.lfHeight = -((static_cast<int>(t.pointSize) * dpi + 36) / 72);
    lf.lfWeight = t.weight ? t.weight : FW_NORMAL;
    lf.lfItalic = t.italic ? 1 : 0;
    lf.lfCharSet = t.charset;
    // A longer face name is cut to leave the last unit of the zeroed structure as its terminator.
    const size_t n = std::min<size_t>(t.typeface.size(), LF_FACESIZE - 1);
    std::copy_n(t.typeface.begin(), n, lf.lfFaceName);
    return CreateFontIndirect(&lf);
}

// BUTTON, LISTBOX and SCROLLBAR are absent from the class table in ControlClasses.cpp, so a
// template that uses them depends on those classes being registered elsewhere. An atom outside
// this range gives nullptr, which the caller has to handle.
const WCHAR* atomClassName(uint16_t atom)
{
    switch (atom) {
    case 0x80: return u"BUTTON";
    case 0x81: return WC_EDIT;
    case 0x82: return WC_STATIC;
    case 0x83: return u"LISTBOX";
    case 0x84: return u"SCROLLBAR";
    case 0x85: return WC_COMBOBOX;
    default: return nullptr;
    }
}

RECT toPixels(const DialogState& s, int x, int y, int cx, int cy)
{
    // Converts the far edges rather than the size, so that neighbours meet without a gap. With
    // cxChar 6, an item at x 0 of width 1 covers pixels 0 to 1 and the next one 1 to 3; equal
    // widths in units can therefore differ by a pixel.
    return RECT{x * s.cxChar / 4, y * s.cyChar / 8, (x + cx) * s.cxChar / 4, (y + cy) * s.cyChar / 8};
}

bool createControl(HWND dialog, HINSTANCE inst, const DialogState& s, const res::DialogItem& item)
{
    std::u16string className = item.windowClass.isOrdinal()
                                   ? std::u16string(atomClassName(item.windowClass.ordinal()) ? atomClassName(item.windowClass.ordinal()) : u"")
                                   : item.windowClass.string();
    // A picture's title is its resource id, passed on as 0xFFFF and the id.
    std::u16string title = item.title.isOrdinal() ? std::u16string{char16_t(0xFFFF), char16_t(item.title.ordinal())}
                                                  : item.title.string();
    const RECT r = toPixels(s, item.x, item.y, item.cx, item.cy);
    const HWND control = CreateWindowEx(item.exStyle, className.c_str(), title.c_str(), item.style | WS_CHILD,
                                        r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.controlId())), inst,
                                        item.creationData.empty() ? nullptr : const_cast<std::byte*>(item.creationData.data()));
    if (!control) {
        return false;
    }
    // A template without a font leaves s.font null, and that is sent as well; the edit control,
    // for one, then falls back to the system font.
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
    return true;
}

HWND firstTabStop(HWND dialog)
{
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const LONG style = GetWindowLong(c, GWL_STYLE);
        // Tests the style bit instead of IsWindowVisible, which also looks at the parents: during
        // creation the dialog is still hidden, and no control would qualify.
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
            return c;
        }
    }
    return nullptr;
}

// Messages whose DLGPROC result is the message's own result, not DWL_MSGRESULT.
bool returnsDirectly(UINT msg)
{
    // The WM_CTLCOLOR messages have consecutive values, so a range test covers them; their result
    // is a brush that the DLGPROC returns itself.
    return msg == WM_INITDIALOG || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) ||
           msg == WM_COMPAREITEM;
}

void onNcCreate(HWND hwnd, const CREATESTRUCT& cs)
{
    auto* params = static_cast<CreateParams*>(cs.lpCreateParams);
    if (params) {
        // From here on onNcDestroy frees the state, so the creator must not, even when
        // CreateWindowEx goes on to fail. A window created without these parameters has no state,
        // which is why later code tests for null.
        params->adopted = true;
        SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(params->proc));
        SetWindowLongPtr(hwnd, kDialogStateOffset, reinterpret_cast<LONG_PTR>(params->state));
    }
}

void onNcDestroy(HWND hwnd)
{
    std::unique_ptr<DialogState> state(reinterpret_cast<DialogState*>(GetWindowLongPtr(hwnd, kDialogStateOffset)));
    // Clearing the slot keeps anything that looks the state up later from finding a freed pointer.
    // Just ownedFont is deleted below, because font may be a handle that someone else set with
    // WM_SETFONT.
    SetWindowLongPtr(hwnd, kDialogStateOffset, 0);
    if (state && state->ownedFont) {
        DeleteObject(state->ownedFont);
    }
}

void focusControl(HWND hwnd, DialogState* s)
{
    // The remembered control may have been destroyed or moved to another parent since the dialog
    // lost activation; the first tab stop then takes its place.
    HWND target = (s && s->lastFocus && IsWindow(s->lastFocus) && IsChild(hwnd, s->lastFocus)) ? s->lastFocus
                                                                                                 : firstTabStop(hwnd);
    if (target) {
        SetFocus(target);
    }
}

LRESULT onEraseBackground(HWND hwnd, HDC dc)
{
    // Asks through the dialog's own procedure, so that the DLGPROC can supply the background
    // brush; if it does not, dialogDefault answers with the window colour.
    auto brush = reinterpret_cast<HBRUSH>(SendMessage(hwnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(hwnd)));
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
    return 1;
}

// Reached when the DLGPROC did not handle the command: OK and Cancel then end the dialog with
// their own id as the result.
LRESULT onCommand(HWND hwnd, WPARAM wParam)
{
    const int id = LOWORD(wParam);
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(hwnd, id);
    }
    return 0;
}

void onClose(HWND hwnd)
{
    // Closing takes the same path as the Cancel button, so the DLGPROC can handle the command and
    // keep the dialog open. The control handle is null when the template has no such button.
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
}

// The focus leaves with the dialog and comes back to the control that had it.
void onActivate(HWND hwnd, DialogState* s, bool active)
{
    if (active) {
        focusControl(hwnd, s);
    } else if (s && GetFocus() && IsChild(hwnd, GetFocus())) {
        s->lastFocus = GetFocus();
    }
}

LRESULT dialogDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DialogState* s = reinterpret_cast<DialogState*>(GetWindowLongPtr(hwnd, kDialogStateOffset));
    switch (msg) {
    // Frees the state that s points to, so nothing after this call may use s.
    case WM_NCDESTROY: onNcDestroy(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND: return onEraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_CTLCOLORDLG: return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_COMMAND: return onCommand(hwnd, wParam);
    case WM_CLOSE: onClose(hwnd); return 0;
    case WM_SETFONT: if (s) { s->font = reinterpret_cast<HFONT>(wParam); } return 0;
    case WM_GETFONT: return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    // The high word marks the low word as a valid id; handleKey checks it before pressing the
    // default button.
    case DM_GETDEFID: return s ? MAKELONG(s->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID: if (s) { s->defId = static_cast<int>(wParam); } return TRUE;
    case WM_SETFOCUS: focusControl(hwnd, s); return 0;
    case WM_ACTIVATE: onActivate(hwnd, s, LOWORD(wParam) != WA_INACTIVE); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace
}  // namespace bt::ctl

using namespace bt;
using namespace bt::ctl;

LRESULT DefDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (Msg == WM_NCCREATE) {
        // Runs before the lookup below, so that the DLGPROC already receives WM_NCCREATE.
        onNcCreate(hDlg, *reinterpret_cast<const CREATESTRUCT*>(lParam));
    }
    if (auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hDlg, DWLP_DLGPROC)); proc && Msg != WM_NCDESTROY) {
        // Without this reset, a DLGPROC that handles a message but sets no result would hand back
        // the one left by an earlier message.
        SetWindowLongPtr(hDlg, DWLP_MSGRESULT, 0);
        const INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
        // The DLGPROC may have destroyed the dialog, which frees its state; the default handling
        // must not run on it.
        if (!IsWindow(hDlg)) {
            return 0;
        }
        if (handled) {
            return returnsDirectly(Msg) ? handled : GetWindowLongPtr(hDlg, DWLP_MSGRESULT);
        }
    } else if (proc && Msg == WM_NCDESTROY) {
        // The return value is ignored here, so a DLGPROC that claims the message cannot stop
        // dialogDefault from freeing the state.
        proc(hDlg, Msg, wParam, lParam);
    }
    return dialogDefault(hDlg, Msg, wParam, lParam);
}

HWND CreateDialogIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATE lpTemplate, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    registerControlClasses();
    if (!lpTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::optional<res::DialogTemplate> t = res::parseDialogTemplate(templateBytes(lpTemplate));
    if (!t) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto state = std::make_unique<DialogState>();
    if (t->hasFont) {
        state->ownedFont = createTemplateFont(*t);
        state->font = state->ownedFont;
    }
    measureBaseUnits(state->font, state->cxChar, state->cyChar);
    // Replaces the measured units, while the controls still draw with the font created above.
    if (t->hasFont && isHandheldDialogFace(t->typeface)) {
        designBaseUnits(t->pointSize, state->cxChar, state->cyChar);
    }
    const RECT r = toPixels(*state, t->x, t->y, t->cx, t->cy);
    const std::u16string className = t->windowClass.isString() ? t->windowClass.string() : std::u16string(WC_DIALOG);
    DialogState* raw = state.get();
    CreateParams params{lpDialogFunc, state.release()};
    // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
    // WM_INITDIALOG has run.
    const HWND dialog = CreateWindowEx(t->exStyle, className.c_str(), t->caption.c_str(), t->style & ~WS_VISIBLE,
                                       r.left, r.top, r.right - r.left, r.bottom - r.top, hWndParent, nullptr,
                                       hInstance, &params);
    if (!dialog) {
        // If the window adopted the state, its WM_NCDESTROY has already freed it and raw dangles;
        // otherwise the state and its font are still owned here.
        if (!params.adopted) {
            DeleteObject(raw->ownedFont);
            std::unique_ptr<DialogState> drop(raw);
        }
        return nullptr;
    }
    SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(raw->font), FALSE);
    for (const res::DialogItem& item : t->items) {
        // One control that cannot be created abandons the whole dialog. The window is checked
        // first because raw is valid no longer than the dialog.
        if (!IsWindow(dialog) || !createControl(dialog, hInstance, *raw, item)) {
            if (IsWindow(dialog)) {
                DestroyWindow(dialog);
            }
            return nullptr;
        }
    }
    const HWND first = firstTabStop(dialog);
    const LRESULT focus = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), dwInitParam);
    if (!IsWindow(dialog)) {
        return nullptr;
    }
    // A nonzero answer to WM_INITDIALOG accepts the proposed control; with zero the focus stays
    // where the DLGPROC put it.
    if (focus && first && IsWindow(first)) {
        SetFocus(first);
    }
    // A dialog that called EndDialog during WM_INITDIALOG is not shown here.
    if ((t->style & WS_VISIBLE) && !raw->ended) {
        ShowWindow(dialog, SW_SHOW);
    }
    return IsWindow(dialog) ? dialog : nullptr;
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    DialogState* s = dialogState(hDlg);
    if (!s) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    s->result = nResult;
    // The window stays alive; destroying it is left to the modal loop's owner. A second call
    // before that replaces the result.
    s->ended = true;
    PostMessage(hDlg, WM_NULL, 0, 0);  // wakes a modal loop waiting for input
    return TRUE;
}

// The rectangle is converted in place from dialog units: with base units of 6 x 13, the edges 4,
// 8, 8, 16 become 6, 13, 12, 26.
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    DialogState* s = dialogState(hDlg);
    if (!s || !lpRect) {
        return FALSE;
    }
    *lpRect = toPixels(*s, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
    return TRUE;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATE hDialogTemplate, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    HWND owner = hWndParent;
    // Climbs to a top-level window, since disabling a mere child would leave the rest of its
    // window usable behind the modal dialog.
    while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) {
        owner = GetParent(owner);
    }
    // An owner that was already disabled, say by an outer modal dialog, must not be enabled when
    // this one ends.
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) {
        EnableWindow(owner, FALSE);
    }
    INT_PTR result = -1;
    const HWND dialog = CreateDialogIndirectParam(hInstance, hDialogTemplate, owner, lpDialogFunc, dwInitParam);
    if (dialog) {
        DialogState* s = dialogState(dialog);
        if (s && !s->ended && !IsWindowVisible(dialog)) {
            ShowWindow(dialog, SW_SHOW);
        }
        // Looks the state up on each pass instead of keeping s, which dangles once the dialog is
        // destroyed. In that case the result stays -1, the same as for a failed creation.
        runModalLoop(dialog, [dialog] { DialogState* d = dialogState(dialog); return !d || d->ended; });
        if (DialogState* d = dialogState(dialog)) {
            result = d->result;
        }
    }
    if (disableOwner) {
        // Comes before DestroyWindow, because a disabled owner could not take the activation back
        // and another window would get it.
        EnableWindow(owner, TRUE);
    }
    if (dialog && IsWindow(dialog)) {
        if (owner && GetActiveWindow() == dialog) {
            SetActiveWindow(owner);
        }
        DestroyWindow(dialog);
    }
    return result;
}
