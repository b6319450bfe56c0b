// AccessibleTreeBuilder.cpp: the pass over the windows, their roles by class,
// and the parts controls published, placed on the screen.
#include "platform/access/AccessibleTreeBuilder.h"

#include "platform/access/AccessibleRequests.h"
#include "platform/host/Device.h"
#include "platform/text/CaseFolding.h"
#include "platform/text/Encoding.h"
#include "platform/text/Utf16.h"
#include "platform/windowing/WindowSystem.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace bt::access {

namespace {

using host::AccessibleNode;
using host::AccessibleRole;
using host::AccessibleSnapshot;
using host::AccessibleState;
using host::stateBit;
using win::Window;

constexpr auto kUsable = stateBit(AccessibleState::Enabled) | stateBit(AccessibleState::Sensitive);
constexpr auto kShown = stateBit(AccessibleState::Visible) | stateBit(AccessibleState::Showing);

// The windows the tree treats by class. The shell's and the bubbles' classes
// are private to their folders; their names are what they register.
enum class Kind {
    Other, Static, Combo, ComboList, Edit, ListView, Header, Dialog, MessageBox,
    Popup, MenuBar, TitleBar, Backdrop, Bubble, BubbleKeys, BubbleBar
};

Kind kindOf(const Window& w)
{
    struct Entry {
        const char16_t* name;
        Kind kind;
    };
    static const Entry kKinds[] = {
        {WC_STATIC, Kind::Static},        {WC_COMBOBOX, Kind::Combo},           {u"ComboLBox", Kind::ComboList},
        {WC_EDIT, Kind::Edit},            {WC_LISTVIEW, Kind::ListView},         {WC_HEADER, Kind::Header},
        {WC_DIALOG, Kind::Dialog},        {u"BtMessageBox", Kind::MessageBox},   {u"BtShellPopup", Kind::Popup},
        {u"BtShellMenuBar", Kind::MenuBar}, {u"BtShellTitleBar", Kind::TitleBar}, {u"BtShellBarBackdrop", Kind::Backdrop},
        {u"BtNotifyBubble", Kind::Bubble}, {u"BtNotifySoftKeys", Kind::BubbleKeys}, {u"BtNotifyIcon", Kind::BubbleBar},
        {u"BtNotifyControl", Kind::BubbleBar},
    };
    if (!w.cls) {
        return Kind::Other;
    }
    for (const Entry& e : kKinds) {
        if (text::equalIgnoringCase(w.cls->name, e.name)) {
            return e.kind;
        }
    }
    return Kind::Other;
}

std::string idOf(const Window& w)
{
    char id[32];
    std::snprintf(id, sizeof id, "w%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(w.handle)));
    return id;
}

host::PixelRect pixelRect(const RECT& r) { return win::toPixelRect(r); }

// Readers count characters (code points), the edit UTF-16 units.
int characterOffset(const std::u16string& text, size_t units)
{
    int count = 0;
    for (size_t i = 0; i < std::min(units, text.size()); ++count) {
        text::nextCodePoint(text, i);
    }
    return count;
}

const Window* topLevelOf(const Window& w)
{
    const Window* top = &w;
    while (top->parent) {
        top = top->parent;
    }
    return top;
}

// Whether the middle of r (screen pixels) shows w's own top-level window rather
// than one over it: a thing covered by a dialog, a bubble or its keys is not
// showing, and its action (a tap there) would reach what covers it.
bool uncovered(win::WindowSystem& ws, const Window& w, const RECT& r)
{
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    for (const Window* top : ws.topLevels()) {
        if (!(top->style & WS_VISIBLE) || top->destroying) {
            continue;
        }
        const RECT t = win::windowRectOnScreen(*top);
        if (middle.x >= t.left && middle.x < t.right && middle.y >= t.top && middle.y < t.bottom) {
            return top == topLevelOf(w);
        }
    }
    return false;
}

class Builder {
public:
    explicit Builder(win::WindowSystem& ws) : m_ws(ws) {}

    AccessibleSnapshot build()
    {
        AccessibleNode app{.id = "root", .role = AccessibleRole::Application, .name = "Brewtick"};
        m_tree.nodes.push_back(std::move(app));
        // Back to front: the main frame first, what is over it after.
        auto& tops = m_ws.topLevels();
        for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
            if (win::visibleChain(**it)) {
                addTopLevel(**it);
            }
        }
        for (const Window* top : tops) {
            if (m_topBubble >= 0 && kindOf(*top) == Kind::BubbleKeys && win::visibleChain(*top)) {
                addParts(m_topBubble, *top);
            }
        }
        if (m_focus < 0) {
            m_focus = m_focusWindow;
            labelFocus();
        }
        // As a toolkit's: the focus is the desktop's only while the window has it,
        // so a reader coming back to the window is told where the focus is.
        if (m_focus >= 0 && !host::Device::instance().host().deviceInFront()) {
            m_tree.nodes[static_cast<size_t>(m_focus)].states &= ~stateBit(AccessibleState::Focused);
            m_focus = -1;
        }
        m_tree.focus = m_focus;
        return std::move(m_tree);
    }

private:
    int add(int parent, AccessibleNode node)
    {
        node.parent = parent;
        const int index = static_cast<int>(m_tree.nodes.size());
        m_tree.nodes.push_back(std::move(node));
        m_tree.nodes[static_cast<size_t>(parent)].children.push_back(index);
        return index;
    }

    AccessibleNode windowNode(const Window& w, AccessibleRole role)
    {
        AccessibleNode node{.id = idOf(w), .role = role, .name = text::utf8FromUtf16(w.text)};
        const RECT r = win::windowRectOnScreen(w);
        node.extents = pixelRect(r);
        node.states = stateBit(AccessibleState::Visible) |
                      (uncovered(m_ws, w, r) ? stateBit(AccessibleState::Showing) : 0);
        if (!(w.style & WS_DISABLED)) {
            node.states |= kUsable;
        }
        return node;
    }

    void addTopLevel(const Window& w)
    {
        switch (kindOf(w)) {
        case Kind::Popup: {
            const int menu = add(0, windowNode(w, AccessibleRole::PopupMenu));
            addParts(menu, w);
            return;
        }
        case Kind::Bubble: {
            // Named by its title, the first thing it draws.
            const int bubble = add(0, windowNode(w, AccessibleRole::Notification));
            addParts(bubble, w);
            AccessibleNode& node = m_tree.nodes[static_cast<size_t>(bubble)];
            if (!node.children.empty()) {
                node.name = m_tree.nodes[static_cast<size_t>(node.children.front())].name;
            }
            m_topBubble = bubble;
            return;
        }
        case Kind::MessageBox: {
            AccessibleNode node = windowNode(w, AccessibleRole::Alert);
            node.states |= stateBit(AccessibleState::Modal);
            addFrame(w, std::move(node));
            return;
        }
        case Kind::Dialog: {
            AccessibleNode node = windowNode(w, AccessibleRole::Dialog);
            addFrame(w, std::move(node));
            return;
        }
        case Kind::Other:
            addFrame(w, windowNode(w, AccessibleRole::Frame));
            return;
        default:
            // The bars are read inside the frame they serve; a drop-down list
            // inside its combo box.
            return;
        }
    }

    void addFrame(const Window& w, AccessibleNode node)
    {
        // Active while the device's window has the desktop's focus, as a reader
        // knows windows of other programs.
        const bool active = m_ws.active == w.handle && host::Device::instance().host().deviceInFront();
        if (active) {
            node.states |= stateBit(AccessibleState::Active);
        }
        const int frame = add(0, std::move(node));
        if (active) {
            m_tree.active = frame;
            for (const Window* top : m_ws.topLevels()) {
                if (kindOf(*top) == Kind::TitleBar && win::visibleChain(*top)) {
                    const int bar = add(frame, windowNode(*top, AccessibleRole::TitleBar));
                    m_tree.nodes[static_cast<size_t>(bar)].name = m_tree.nodes[static_cast<size_t>(frame)].name;
                    addParts(bar, *top);
                }
            }
        }
        addParts(frame, w);
        addChildren(frame, w);
        noteFocus(w, frame);
        for (const Window* top : m_ws.topLevels()) {
            if (kindOf(*top) == Kind::MenuBar && top->owner == &w && win::visibleChain(*top)) {
                // The soft keys straight inside the frame, where a reader looks for buttons.
                addParts(frame, *top);
            }
        }
    }

    void addChildren(int parent, const Window& w)
    {
        // In z-order, which for children the program never restacks is the
        // order they were made in: the order a reader reads them.
        for (const Window* it : w.children) {
            const Window& child = *it;
            if (child.dead || !(child.style & WS_VISIBLE)) {
                continue;
            }
            addChild(parent, child);
        }
    }

    void addChild(int parent, const Window& w)
    {
        const Kind kind = kindOf(w);
        switch (kind) {
        case Kind::Static: {
            const DWORD type = w.style & SS_TYPEMASK;
            const bool picture = type == SS_ICON || type == SS_BITMAP;
            AccessibleNode node = windowNode(w, picture ? AccessibleRole::Image : AccessibleRole::Label);
            if (!picture) {
                node.hasText = true;
                node.text = node.name;
            }
            addValue(node, w);
            const int index = add(parent, std::move(node));
            noteFocus(w, index);
            if (!picture && (w.style & WS_TABSTOP)) {
                m_tabStopLabels.emplace(parent, index);
            }
            return;
        }
        case Kind::Combo:
            addCombo(parent, w);
            return;
        case Kind::Edit: {
            AccessibleNode node = windowNode(w, AccessibleRole::Text);
            node.states |= stateBit(AccessibleState::SingleLine) | stateBit(AccessibleState::Focusable);
            if (!(w.style & ES_READONLY)) {
                node.states |= stateBit(AccessibleState::Editable);
            }
            node.hasText = true;
            node.text = node.name;
            node.name.clear();
            if (const auto& shown = w.accessibleText) {
                node.text = text::utf8FromUtf16(shown->text);
                node.caret = characterOffset(shown->text, shown->caret);
                const int anchor = characterOffset(shown->text, shown->anchor);
                node.selectionStart = std::min(node.caret, anchor);
                node.selectionEnd = std::max(node.caret, anchor);
            }
            const int index = add(parent, std::move(node));
            noteFocus(w, index);
            return;
        }
        case Kind::ListView: {
            AccessibleNode node = windowNode(w, AccessibleRole::Table);
            node.name.clear();  // a list shows no text of its own: its name is a dialog template's placeholder
            node.states |= stateBit(AccessibleState::Focusable) | stateBit(AccessibleState::ManagesDescendants);
            const int table = add(parent, std::move(node));
            addParts(table, w);
            noteFocus(w, table);
            // The header's columns are among the table's parts; the edit is a child window.
            for (const Window* child : w.children) {
                if (kindOf(*child) == Kind::Edit && (child->style & WS_VISIBLE)) {
                    addChild(table, *child);
                }
            }
            return;
        }
        case Kind::Header:
            return;
        default: {
            AccessibleNode node = windowNode(w, w.children.empty() ? AccessibleRole::Unknown : AccessibleRole::Panel);
            if (w.style & WS_TABSTOP) {
                node.states |= stateBit(AccessibleState::Focusable);
            }
            addValue(node, w);
            const int index = add(parent, std::move(node));
            noteFocus(w, index);
            addChildren(index, w);
            return;
        }
        }
    }

    // A combo box names its chosen item and holds its list: the drop-down's
    // items while it is open, else its own.
    void addCombo(int parent, const Window& w)
    {
        AccessibleNode node = windowNode(w, AccessibleRole::ComboBox);
        node.states |= stateBit(AccessibleState::Focusable) | stateBit(AccessibleState::Expandable);
        // The drop-down belongs to the combo box's window and spans the field's width.
        const Window* dropped = nullptr;
        const RECT field = win::windowRectOnScreen(w);
        const Window* frame = topLevelOf(w);
        for (const Window* top : m_ws.topLevels()) {
            if (kindOf(*top) != Kind::ComboList || !win::visibleChain(*top) || top->owner != frame) {
                continue;
            }
            const RECT r = win::windowRectOnScreen(*top);
            if (r.left == field.left && r.right == field.right) {
                dropped = top;
            }
        }
        if (dropped) {
            node.states |= stateBit(AccessibleState::Expanded);
        }
        for (const win::AccessiblePart& part : w.accessibleParts) {
            if (part.states & stateBit(AccessibleState::Selected)) {
                node.name = text::utf8FromUtf16(part.name);
            }
        }
        node.action = "press";
        const host::PixelRect r = node.extents;
        node.tapX = (r.left + r.right) / 2;
        node.tapY = (r.top + r.bottom) / 2;
        const int combo = add(parent, std::move(node));
        noteFocus(w, combo);
        AccessibleNode list{.id = idOf(w) + "_list", .role = AccessibleRole::List};
        list.states = kUsable | (dropped ? kShown : 0);
        list.extents = dropped ? pixelRect(win::windowRectOnScreen(*dropped)) : m_tree.nodes[static_cast<size_t>(combo)].extents;
        const int listIndex = add(combo, std::move(list));
        addParts(listIndex, dropped ? *dropped : w, dropped ? kShown : 0);
    }

    // A window that has the focus but no text of its own (the main screen's
    // view) gives a reader nothing to say. The static it holds as a tab stop is
    // the one thing in it the program means to be reached: it labels the window,
    // as a labelled-by relation, not as its name, so the window's name does not
    // change with the label's every change.
    void labelFocus()
    {
        if (m_focus < 0) {
            return;
        }
        AccessibleNode& focus = m_tree.nodes[static_cast<size_t>(m_focus)];
        const auto label = m_tabStopLabels.find(m_focus);
        if (!focus.name.empty() || focus.hasText || label == m_tabStopLabels.end()) {
            return;
        }
        focus.labelledBy = label->second;
        m_tree.nodes[static_cast<size_t>(label->second)].labelFor = m_focus;
    }

    // A window that answered the value query reads as a slider, its text kept.
    static void addValue(AccessibleNode& node, const Window& w)
    {
        if (const auto& v = w.accessibleValue) {
            node.role = AccessibleRole::Slider;
            node.hasValue = true;
            node.value = v->current;
            node.lowest = v->lowest;
            node.highest = v->highest;
        }
    }

    void noteFocus(const Window& w, int index)
    {
        if (m_ws.focus == w.handle) {
            m_focusWindow = index;
            m_tree.nodes[static_cast<size_t>(index)].states |= stateBit(AccessibleState::Focused);
        }
    }

    // The parts the window published, placed on the screen; those in the
    // window's visible client area are showing.
    void addParts(int parent, const Window& w, std::optional<host::AccessibleStates> shown = std::nullopt)
    {
        const POINT origin = win::clientOriginOnScreen(w);
        const RECT client = win::clientRectOf(w);
        int lastTop = parent;
        for (size_t i = 0; i < w.accessibleParts.size(); ++i) {
            const win::AccessiblePart& part = w.accessibleParts[i];
            AccessibleNode node{.id = idOf(w) + "_" + std::to_string(i), .role = part.role,
                                .name = text::utf8FromUtf16(part.name)};
            RECT r = part.rect;
            const bool inside = r.left < client.right && r.right > client.left && r.top < client.bottom &&
                                r.bottom > client.top;
            r.left += origin.x;
            r.right += origin.x;
            r.top += origin.y;
            r.bottom += origin.y;
            node.states = part.states | (shown ? *shown : inside && uncovered(m_ws, w, r) ? kShown : 0);
            node.extents = pixelRect(r);
            if (!part.action.empty()) {
                node.action = text::utf8FromUtf16(part.action);
                node.tapX = (r.left + r.right) / 2;
                node.tapY = (r.top + r.bottom) / 2;
            }
            node.keyBinding = text::utf8FromUtf16(part.keyBinding);
            node.row = part.row;
            node.column = part.column;
            if (part.role == AccessibleRole::Label) {
                node.hasText = true;
                node.text = node.name;
            }
            const bool showing = (node.states & kShown) != 0;
            const int index = add(part.depth > 0 ? lastTop : parent, std::move(node));
            if (part.depth == 0) {
                lastTop = index;
            }
            if ((part.states & stateBit(AccessibleState::Focused)) && showing) {
                m_focus = index;
            }
        }
    }

    win::WindowSystem& m_ws;
    AccessibleSnapshot m_tree;
    int m_focus = -1;        // a focused part: the highlighted menu item, the list's row
    int m_focusWindow = -1;  // the window with the keyboard focus
    int m_topBubble = -1;  // the bubble shown last, whose keys the strip shows
    std::map<int, int> m_tabStopLabels;  // a window's first static that is a tab stop
};

}  // namespace

host::AccessibleSnapshot buildAccessibleTree()
{
    auto& ws = win::WindowSystem::instance();
    std::lock_guard lock(ws.mutex());
    return Builder(ws).build();
}

namespace {

void repaintEverything()
{
    std::vector<HWND> tops;
    {
        auto& ws = win::WindowSystem::instance();
        std::lock_guard lock(ws.mutex());
        for (const Window* w : ws.topLevels()) {
            tops.push_back(w->handle);
        }
    }
    for (const HWND hwnd : tops) {
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

}  // namespace

void installAccessibleTree()
{
    host::setAccessibleTreeSource({&buildAccessibleTree, &repaintEverything, &editWindowText, &chooseWindowValue});
}

}  // namespace bt::access
