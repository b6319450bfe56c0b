// ListViewEdit.cpp: in-place editing of a row's first cell through an EDIT
// control over the cell. Enter or a loss of focus confirms, Escape cancels;
// the parent hears LVN_ENDLABELEDITW either way (no text when cancelled) and
// decides whether the list takes the text.
#include "platform/controls/ControlProcs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/ListViewState.h"

namespace bt::ctl {
namespace {

// The list's own limit on a label's length.
constexpr int kLabelLimit = 260;

// Runs in place of editProc for the label edit, but acts only while the list's state names this
// very window as its edit. Once endLabelEdit or the list's destruction has cleared that field,
// messages go through unchanged, which prevents an edit from being ended twice.
LRESULT labelEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND list = GetParent(edit);
    ListViewState* s = listViewState(list);
    const WNDPROC base = &editProc;
    if (!s || s->edit != edit) {
        return CallWindowProc(base, edit, msg, wParam, lParam);
    }
    switch (msg) {
    // Asks for all keys so that a surrounding dialog does not take Enter and Escape before the
    // WM_KEYDOWN case sees them.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProc(base, edit, msg, wParam, lParam);
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            // This normally destroys the edit window, so the key is not passed on to the base
            // procedure afterwards.
            endLabelEdit(list, *s, wParam == VK_RETURN ? EditEnd::Confirm : EditEnd::Cancel);
            return 0;
        }
        return CallWindowProc(base, edit, msg, wParam, lParam);
    case WM_CHAR:
        // The character messages belonging to these keys are swallowed, so they cannot reach the
        // edit as text.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) {
            return 0;
        }
        return CallWindowProc(base, edit, msg, wParam, lParam);
    case WM_KILLFOCUS: {
        // The base procedure goes first, while the window still exists, as endLabelEdit destroys
        // it. List, state and edit are then checked again, since that call may already have
        // changed them.
        const LRESULT result = CallWindowProc(base, edit, msg, wParam, lParam);
        if (IsWindow(list) && listViewState(list) == s && s->edit == edit) {
            endLabelEdit(list, *s, EditEnd::Confirm);
        }
        return result;
    }
    default: return CallWindowProc(base, edit, msg, wParam, lParam);
    }
}

}  // namespace

HWND beginLabelEdit(HWND list, ListViewState& s, int row)
{
    // An earlier edit is confirmed first. Its notification runs the parent's code, so the row and
    // columns are validated only afterwards.
    if (s.edit) {
        endLabelEdit(list, s, EditEnd::Confirm);
        if (!IsWindow(list)) {
            return nullptr;
        }
    }
    if (row < 0 || row >= static_cast<int>(s.rows.size()) || s.columns.empty() || s.destroying) {
        return nullptr;
    }
    NMLVDISPINFO info{};
    info.item.mask = LVIF_TEXT | LVIF_PARAM;
    info.item.iItem = row;
    const ListRow& target = s.rows[static_cast<size_t>(row)];
    // A copy, because the parent gets a writable pointer to it and may change the rows while
    // handling the notification.
    std::u16string text = target.cells.empty() ? std::u16string() : target.cells[0];
    info.item.pszText = text.data();
    info.item.lParam = target.data;
    // A nonzero answer from the parent refuses the edit. The row is checked again because the
    // handler may have deleted rows.
    if (notifyParent(list, LVN_BEGINLABELEDITW, &info.hdr) != 0 || !IsWindow(list) ||
        row >= static_cast<int>(s.rows.size())) {
        return nullptr;
    }
    // Scrolling comes before cellRect, as it moves the cell. The right edge is then cut at the
    // scroll bar: a cell ending at 300 with the bar at 280 ends at 280.
    ensureVisible(list, s, row);
    InvalidateRect(list, nullptr, TRUE);
    RECT cell = cellRect(s, row, 0);
    const RECT bar = scrollBarRect(list, s);
    cell.right = std::min(cell.right, bar.left);
    const HWND edit = CreateWindowEx(0, WC_EDIT, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, cell.left,
                                     cell.top, cell.right - cell.left, cell.bottom - cell.top, list, nullptr, nullptr,
                                     nullptr);
    if (!edit) {
        return nullptr;
    }
    // Recorded before the procedure is swapped, because labelEditProc ignores the window until
    // s.edit matches. The edit is created hidden and shown only once font, limit and selection are
    // set.
    s.edit = edit;
    s.editItem = row;
    SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&labelEditProc));
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
    SendMessage(edit, EM_LIMITTEXT, kLabelLimit, 0);
    SendMessage(edit, EM_SETSEL, 0, -1);
    ShowWindow(edit, SW_SHOW);
    SetFocus(edit);
    // Taking the focus sends notifications that may already have ended the edit, so the handle is
    // tested before it is returned.
    return IsWindow(edit) ? edit : nullptr;
}

void endLabelEdit(HWND list, ListViewState& s, EditEnd how)
{
    const HWND edit = s.edit;
    const int row = s.editItem;
    if (!edit) {
        return;
    }
    // Cleared first: the notification and the edit's destruction may come back here.
    s.edit = nullptr;
    s.editItem = -1;
    // Text and focus are both read while the edit exists; destroying it loses them.
    std::u16string text = windowText(edit);
    const bool hadFocus = GetFocus() == edit;
    // Confirm offers the text to the parent, Cancel sends a null text, and Discard sends nothing.
    if (how != EditEnd::Discard && !s.destroying) {
        NMLVDISPINFO info{};
        info.item.mask = LVIF_TEXT;
        info.item.iItem = row;
        info.item.pszText = how == EditEnd::Confirm ? text.data() : nullptr;
        info.item.cchTextMax = static_cast<int>(text.size()) + 1;
        if (row >= 0 && row < static_cast<int>(s.rows.size())) {
            info.item.lParam = s.rows[static_cast<size_t>(row)].data;
        }
        const LRESULT apply = notifyParent(list, LVN_ENDLABELEDITW, &info.hdr);
        if (!IsWindow(list) || listViewState(list) != &s) {
            return;
        }
        // The text is stored only if the parent answered nonzero and the row number is still in
        // range after its handler ran.
        if (apply && how == EditEnd::Confirm && row >= 0 && row < static_cast<int>(s.rows.size())) {
            ListRow& target = s.rows[static_cast<size_t>(row)];
            if (target.cells.empty()) {
                target.cells.resize(1);
            }
            target.cells[0] = text;
        }
    }
    if (IsWindow(edit)) {
        DestroyWindow(edit);
    }
    // The list takes the focus back only if nobody holds it now, so a window the user has just
    // moved to keeps it.
    if (hadFocus && IsWindow(list) && GetFocus() == nullptr) {
        SetFocus(list);
    }
    InvalidateRect(list, nullptr, TRUE);
}

}  // namespace bt::ctl
