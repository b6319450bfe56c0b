// AccessibleObjects.cpp: the AT-SPI2 interfaces of the tree's objects as
// sd-bus vtables: Accessible, Component, Action, Text, Table, Selection, Application and
// the Cache a client asks for first. sd-bus checks each request's signature
// against the vtable and answers a mismatch, an unknown path or interface with
// a D-Bus error; the handlers check indices and offsets themselves.
#include "platform/host/sdl/AccessibilityBus.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace bt::host::sdl {

namespace {

using Object = AccessibilityBus::Object;

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kTable = "org.a11y.atspi.Table";
constexpr const char* kSelection = "org.a11y.atspi.Selection";
constexpr const char* kApplication = "org.a11y.atspi.Application";

struct MessageRef {
    sd_bus_message* message = nullptr;
    ~MessageRef() { sd_bus_message_unref(message); }
};

Object& self(void* userdata) { return *static_cast<Object*>(userdata); }
const AccessibleNode& nodeOf(void* userdata)
{
    Object& o = self(userdata);
    return o.bus->node(o.index);
}

bool hasInterface(const AccessibleNode& n, int index, const char* interface)
{
    if (std::strcmp(interface, kAccessible) == 0) {
        return true;
    }
    if (std::strcmp(interface, kApplication) == 0) {
        return index == 0;
    }
    if (std::strcmp(interface, kComponent) == 0) {
        return index != 0;
    }
    if (std::strcmp(interface, kAction) == 0) {
        return !n.action.empty();
    }
    if (std::strcmp(interface, kText) == 0) {
        return n.hasText;
    }
    if (std::strcmp(interface, kSelection) == 0) {
        return n.role == AccessibleRole::Table || n.role == AccessibleRole::List || n.role == AccessibleRole::PopupMenu;
    }
    if (std::strcmp(interface, kTable) == 0) {
        return n.role == AccessibleRole::Table;
    }
    return false;
}

int findObject(sd_bus* bus, const char* path, const char* interface, void* userdata, void** found, sd_bus_error* error)
{
    (void)bus;
    (void)error;
    auto* owner = static_cast<AccessibilityBus*>(userdata);
    Object* object = owner->objectAt(path);
    if (object == nullptr || !hasInterface(owner->node(object->index), object->index, interface)) {
        return 0;
    }
    *found = object;
    return 1;
}

// A reply built by `fill`, sent; errors from sd-bus go back to the caller.
template <typename Fill>
int replyWith(sd_bus_message* m, Fill fill)
{
    MessageRef reply;
    int r = sd_bus_message_new_method_return(m, &reply.message);
    if (r >= 0) r = fill(reply.message);
    if (r >= 0) r = sd_bus_send(nullptr, reply.message, nullptr);
    return r;
}

int invalidIndex(sd_bus_error* error)
{
    return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "No such index");
}

// --- Accessible ---

int getName(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", nodeOf(userdata).name.c_str());
}

int getEmpty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", "");
}

int getParent(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    Object& o = self(userdata);
    return o.index == 0 ? o.bus->appendDesktop(reply) : o.bus->appendReference(reply, nodeOf(userdata).parent);
}

int getChildCount(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", static_cast<int32_t>(nodeOf(userdata).children.size()));
}

int getLocale(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", "en");
}

int getAccessibleId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", nodeOf(userdata).id.c_str());
}

int getChildAtIndex(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t at = 0;
    if (int r = sd_bus_message_read(m, "i", &at); r < 0) {
        return r;
    }
    const auto& children = nodeOf(userdata).children;
    if (at < 0 || at >= static_cast<int32_t>(children.size())) {
        return invalidIndex(error);
    }
    const int child = children[static_cast<size_t>(at)];
    return replyWith(m, [&](sd_bus_message* reply) { return self(userdata).bus->appendReference(reply, child); });
}

int getChildren(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    return replyWith(m, [&](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "(so)");
        for (const int child : nodeOf(userdata).children) {
            if (r >= 0) r = self(userdata).bus->appendReference(reply, child);
        }
        if (r >= 0) r = sd_bus_message_close_container(reply);
        return r;
    });
}

int getIndexInParent(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Object& o = self(userdata);
    const AccessibleNode& n = nodeOf(userdata);
    int32_t at = -1;
    if (n.parent >= 0) {
        const auto& siblings = o.bus->node(n.parent).children;
        at = static_cast<int32_t>(std::find(siblings.begin(), siblings.end(), o.index) - siblings.begin());
    }
    return sd_bus_reply_method_return(m, "i", at);
}

int getRelationSet(sd_bus_message* m, void*, sd_bus_error*)
{
    return replyWith(m, [](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "(ua(so))");
        if (r >= 0) r = sd_bus_message_close_container(reply);
        return r;
    });
}

int getRole(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    return sd_bus_reply_method_return(m, "u", static_cast<uint32_t>(nodeOf(userdata).role));
}

const char* roleName(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::Alert: return "alert";
    case AccessibleRole::ComboBox: return "combo box";
    case AccessibleRole::Dialog: return "dialog";
    case AccessibleRole::Frame: return "frame";
    case AccessibleRole::Image: return "image";
    case AccessibleRole::Label: return "label";
    case AccessibleRole::List: return "list";
    case AccessibleRole::ListItem: return "list item";
    case AccessibleRole::MenuItem: return "menu item";
    case AccessibleRole::Panel: return "panel";
    case AccessibleRole::PopupMenu: return "popup menu";
    case AccessibleRole::PushButton: return "push button";
    case AccessibleRole::Separator: return "separator";
    case AccessibleRole::Table: return "table";
    case AccessibleRole::TableCell: return "table cell";
    case AccessibleRole::TableColumnHeader: return "table column header";
    case AccessibleRole::Text: return "text";
    case AccessibleRole::Application: return "application";
    case AccessibleRole::Link: return "link";
    case AccessibleRole::TableRow: return "table row";
    case AccessibleRole::Notification: return "notification";
    case AccessibleRole::TitleBar: return "title bar";
    case AccessibleRole::Unknown: return "unknown";
    }
    return "unknown";
}

int getRoleName(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    return sd_bus_reply_method_return(m, "s", roleName(nodeOf(userdata).role));
}

int getState(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const AccessibleStates states = nodeOf(userdata).states;
    return replyWith(m, [&](sd_bus_message* reply) {
        const uint32_t words[2] = {static_cast<uint32_t>(states), static_cast<uint32_t>(states >> 32)};
        return sd_bus_message_append_array(reply, 'u', words, sizeof words);
    });
}

int getAttributes(sd_bus_message* m, void*, sd_bus_error*)
{
    return replyWith(m, [](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "{ss}");
        if (r >= 0) r = sd_bus_message_append(reply, "{ss}", "toolkit", "Brewtick");
        if (r >= 0) r = sd_bus_message_close_container(reply);
        return r;
    });
}

int getApplication(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    return replyWith(m, [&](sd_bus_message* reply) { return self(userdata).bus->appendReference(reply, 0); });
}

int getInterfaces(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Object& o = self(userdata);
    const AccessibleNode& n = nodeOf(userdata);
    return replyWith(m, [&](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "s");
        for (const char* interface : {kAccessible, kApplication, kComponent, kAction, kText, kTable, kSelection}) {
            if (r >= 0 && hasInterface(n, o.index, interface)) r = sd_bus_message_append(reply, "s", interface);
        }
        if (r >= 0) r = sd_bus_message_close_container(reply);
        return r;
    });
}

const sd_bus_vtable kAccessibleTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", getName, 0, 0),
    SD_BUS_PROPERTY("Description", "s", getEmpty, 0, 0),
    SD_BUS_PROPERTY("HelpText", "s", getEmpty, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", getParent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", getChildCount, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", getLocale, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", getAccessibleId, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", getChildAtIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetChildren", "", "a(so)", getChildren, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetIndexInParent", "", "i", getIndexInParent, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", getRelationSet, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRole", "", "u", getRole, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRoleName", "", "s", getRoleName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", getRoleName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetState", "", "au", getState, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", getAttributes, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetApplication", "", "(so)", getApplication, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetInterfaces", "", "as", getInterfaces, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// --- Component ---

int getExtents(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    uint32_t coordType = 0;
    if (int r = sd_bus_message_read(m, "u", &coordType); r < 0) {
        return r;
    }
    const PixelRect e = self(userdata).bus->extentsOf(self(userdata).index, coordType);
    return replyWith(m, [&](sd_bus_message* reply) {
        return sd_bus_message_append(reply, "(iiii)", e.left, e.top, e.right - e.left, e.bottom - e.top);
    });
}

int getPosition(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    uint32_t coordType = 0;
    if (int r = sd_bus_message_read(m, "u", &coordType); r < 0) {
        return r;
    }
    const PixelRect e = self(userdata).bus->extentsOf(self(userdata).index, coordType);
    return sd_bus_reply_method_return(m, "ii", e.left, e.top);
}

int getSize(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const PixelRect e = self(userdata).bus->extentsOf(self(userdata).index, 0);
    return sd_bus_reply_method_return(m, "ii", e.right - e.left, e.bottom - e.top);
}

int contains(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t x = 0;
    int32_t y = 0;
    uint32_t coordType = 0;
    if (int r = sd_bus_message_read(m, "iiu", &x, &y, &coordType); r < 0) {
        return r;
    }
    const PixelRect e = self(userdata).bus->extentsOf(self(userdata).index, coordType);
    return sd_bus_reply_method_return(m, "b", x >= e.left && x < e.right && y >= e.top && y < e.bottom);
}

int getAccessibleAtPoint(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t x = 0;
    int32_t y = 0;
    uint32_t coordType = 0;
    if (int r = sd_bus_message_read(m, "iiu", &x, &y, &coordType); r < 0) {
        return r;
    }
    Object& o = self(userdata);
    const int found = o.bus->nodeAt(o.index, x, y, coordType);
    return replyWith(m, [&](sd_bus_message* reply) { return o.bus->appendReference(reply, found); });
}

int getLayer(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const AccessibleRole role = nodeOf(userdata).role;
    const bool window = role == AccessibleRole::Frame || role == AccessibleRole::Dialog || role == AccessibleRole::Alert;
    const uint32_t kWindowLayer = 7, kPopupLayer = 5, kWidgetLayer = 3;
    return sd_bus_reply_method_return(m, "u", window ? kWindowLayer
                                              : role == AccessibleRole::PopupMenu ? kPopupLayer
                                                                                   : kWidgetLayer);
}

int getZOrder(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "n", int16_t{0}); }
int getAlpha(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "d", 1.0); }

// The device moves its focus by taps only: a focusable thing with an action
// takes the focus as its tap gives it.
int grabFocus(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const AccessibleNode& n = nodeOf(userdata);
    const bool taken = (n.states & stateBit(AccessibleState::Focusable)) != 0 && self(userdata).bus->tap(self(userdata).index);
    return sd_bus_reply_method_return(m, "b", taken);
}

int refuse(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "b", false); }

const sd_bus_vtable kComponentTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", contains, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", getAccessibleAtPoint, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", getExtents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetPosition", "u", "ii", getPosition, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetSize", "", "ii", getSize, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLayer", "", "u", getLayer, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", getZOrder, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GrabFocus", "", "b", grabFocus, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAlpha", "", "d", getAlpha, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetExtents", "iiiiu", "b", refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetPosition", "iiu", "b", refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetSize", "ii", "b", refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ScrollTo", "u", "b", refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// --- Action: one action per object ---

int getNActions(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", 1);
}

int readActionIndex(sd_bus_message* m, sd_bus_error* error)
{
    int32_t at = 0;
    if (int r = sd_bus_message_read(m, "i", &at); r < 0) {
        return r;
    }
    return at == 0 ? 0 : invalidIndex(error);
}

int getActionName(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    if (int r = readActionIndex(m, error); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "s", nodeOf(userdata).action.c_str());
}

int getActionDescription(sd_bus_message* m, void*, sd_bus_error* error)
{
    if (int r = readActionIndex(m, error); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "s", "");
}

int getKeyBinding(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    if (int r = readActionIndex(m, error); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "s", nodeOf(userdata).keyBinding.c_str());
}

int getActions(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const AccessibleNode& n = nodeOf(userdata);
    return replyWith(m, [&](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "(sss)");
        if (r >= 0) r = sd_bus_message_append(reply, "(sss)", n.action.c_str(), "", n.keyBinding.c_str());
        if (r >= 0) r = sd_bus_message_close_container(reply);
        return r;
    });
}

int doAction(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    if (int r = readActionIndex(m, error); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "b", self(userdata).bus->tap(self(userdata).index));
}

const sd_bus_vtable kActionTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", getNActions, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", getActionDescription, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetName", "i", "s", getActionName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", getActionName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", getKeyBinding, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetActions", "", "a(sss)", getActions, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DoAction", "i", "b", doAction, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// --- Text: offsets count characters (code points) ---

std::vector<std::string> charactersOf(const std::string& text)
{
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        n = std::min(n, text.size() - i);
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

std::string joined(const std::vector<std::string>& chars, int32_t start, int32_t end)
{
    const auto count = static_cast<int32_t>(chars.size());
    start = std::clamp(start, 0, count);
    end = end < 0 ? count : std::clamp(end, start, count);
    std::string out;
    for (int32_t i = start; i < end; ++i) {
        out += chars[static_cast<size_t>(i)];
    }
    return out;
}

int getCharacterCount(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", static_cast<int32_t>(charactersOf(nodeOf(userdata).text).size()));
}

int getCaretOffset(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", static_cast<int32_t>(nodeOf(userdata).caret));
}

int getText(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t start = 0;
    int32_t end = 0;
    if (int r = sd_bus_message_read(m, "ii", &start, &end); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "s", joined(charactersOf(nodeOf(userdata).text), start, end).c_str());
}

int getCharacterAtOffset(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t offset = 0;
    if (int r = sd_bus_message_read(m, "i", &offset); r < 0) {
        return r;
    }
    const auto chars = charactersOf(nodeOf(userdata).text);
    int32_t code = 0;
    if (offset >= 0 && offset < static_cast<int32_t>(chars.size())) {
        const std::string& c = chars[static_cast<size_t>(offset)];
        const auto lead = static_cast<unsigned char>(c[0]);
        code = c.size() == 1 ? lead : lead & (0x3F >> (c.size() - 1));
        for (size_t i = 1; i < c.size(); ++i) {
            code = (code << 6) | (static_cast<unsigned char>(c[i]) & 0x3F);
        }
    }
    return sd_bus_reply_method_return(m, "i", code);
}

// The unit around offset: a character, a word, or (sentence, line, paragraph) the whole text.
int getStringAtOffset(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t offset = 0;
    uint32_t granularity = 0;
    if (int r = sd_bus_message_read(m, "iu", &offset, &granularity); r < 0) {
        return r;
    }
    const auto chars = charactersOf(nodeOf(userdata).text);
    const auto count = static_cast<int32_t>(chars.size());
    if (offset < 0 || offset > count) {
        return sd_bus_reply_method_return(m, "sii", "", -1, -1);
    }
    int32_t start = 0;
    int32_t end = count;
    if (granularity == 0) {
        start = offset;
        end = std::min(offset + 1, count);
    } else if (granularity == 1) {
        start = offset;
        end = offset;
        while (start > 0 && chars[static_cast<size_t>(start - 1)] != " ") --start;
        while (end < count && chars[static_cast<size_t>(end)] != " ") ++end;
    }
    return sd_bus_reply_method_return(m, "sii", joined(chars, start, end).c_str(), start, end);
}

int getEmptyAttributes(sd_bus_message* m, void*, sd_bus_error*)
{
    return replyWith(m, [](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "{ss}");
        if (r >= 0) r = sd_bus_message_close_container(reply);
        return r;
    });
}

int getAttributeRun(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const auto count = static_cast<int32_t>(charactersOf(nodeOf(userdata).text).size());
    return replyWith(m, [&](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "{ss}");
        if (r >= 0) r = sd_bus_message_close_container(reply);
        if (r >= 0) r = sd_bus_message_append(reply, "ii", 0, count);
        return r;
    });
}

int getNoValue(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "s", ""); }
int getNoSelections(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "i", 0); }
int getNoSelection(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "ii", 0, 0); }
int getNoOffset(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "i", -1); }

int getRangeExtents(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const PixelRect e = self(userdata).bus->extentsOf(self(userdata).index, 0);
    return sd_bus_reply_method_return(m, "iiii", e.left, e.top, e.right - e.left, e.bottom - e.top);
}

const sd_bus_vtable kTextTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", getCharacterCount, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", getCaretOffset, 0, 0),
    SD_BUS_METHOD("GetText", "ii", "s", getText, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", getCharacterAtOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", getStringAtOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", getStringAtOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", getEmptyAttributes, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", getEmptyAttributes, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", getAttributeRun, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", getAttributeRun, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", getNoValue, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetNSelections", "", "i", getNoSelections, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetSelection", "i", "ii", getNoSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", getRangeExtents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", getRangeExtents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", getNoOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// --- Table: header cells are row -1, each row's cells its children ---

struct TableShape {
    int rows = 0;
    int columns = 0;
};

TableShape shapeOf(void* userdata)
{
    Object& o = self(userdata);
    TableShape shape;
    for (const int child : nodeOf(userdata).children) {
        const AccessibleNode& c = o.bus->node(child);
        if (c.role == AccessibleRole::TableColumnHeader) {
            ++shape.columns;
        } else if (c.role == AccessibleRole::TableRow) {
            ++shape.rows;
        }
    }
    return shape;
}

int cellAt(void* userdata, int32_t row, int32_t column)
{
    Object& o = self(userdata);
    for (const int child : nodeOf(userdata).children) {
        const AccessibleNode& c = o.bus->node(child);
        if (row == -1 && c.role == AccessibleRole::TableColumnHeader && c.column == column) {
            return child;
        }
        if (c.role == AccessibleRole::TableRow && c.row == row) {
            for (const int cell : c.children) {
                if (o.bus->node(cell).column == column) {
                    return cell;
                }
            }
        }
    }
    return -1;
}

int getNRows(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", shapeOf(userdata).rows);
}

int getNColumns(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", shapeOf(userdata).columns);
}

int getNullReference(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return self(userdata).bus->appendReference(reply, -1);
}

int getAccessibleAt(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t row = 0;
    int32_t column = 0;
    if (int r = sd_bus_message_read(m, "ii", &row, &column); r < 0) {
        return r;
    }
    const int cell = cellAt(userdata, row, column);
    if (cell < 0) {
        return invalidIndex(error);
    }
    return replyWith(m, [&](sd_bus_message* reply) { return self(userdata).bus->appendReference(reply, cell); });
}

int getColumnHeader(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t column = 0;
    if (int r = sd_bus_message_read(m, "i", &column); r < 0) {
        return r;
    }
    const int header = cellAt(userdata, -1, column);
    if (header < 0) {
        return invalidIndex(error);
    }
    return replyWith(m, [&](sd_bus_message* reply) { return self(userdata).bus->appendReference(reply, header); });
}

int getIndexAt(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t row = 0;
    int32_t column = 0;
    if (int r = sd_bus_message_read(m, "ii", &row, &column); r < 0) {
        return r;
    }
    const TableShape shape = shapeOf(userdata);
    if (row < 0 || row >= shape.rows || column < 0 || column >= shape.columns) {
        return invalidIndex(error);
    }
    return sd_bus_reply_method_return(m, "i", row * shape.columns + column);
}

int getRowOrColumnAtIndex(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t index = 0;
    if (int r = sd_bus_message_read(m, "i", &index); r < 0) {
        return r;
    }
    const TableShape shape = shapeOf(userdata);
    if (index < 0 || shape.columns == 0 || index >= shape.rows * shape.columns) {
        return invalidIndex(error);
    }
    const bool row = std::strcmp(sd_bus_message_get_member(m), "GetRowAtIndex") == 0;
    return sd_bus_reply_method_return(m, "i", row ? index / shape.columns : index % shape.columns);
}

int getSelectedRows(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Object& o = self(userdata);
    std::vector<int32_t> rows;
    for (const int child : nodeOf(userdata).children) {
        const AccessibleNode& c = o.bus->node(child);
        if (c.role == AccessibleRole::TableRow && (c.states & stateBit(AccessibleState::Selected))) {
            rows.push_back(c.row);
        }
    }
    return replyWith(m, [&](sd_bus_message* reply) {
        return sd_bus_message_append_array(reply, 'i', rows.data(), rows.size() * sizeof(int32_t));
    });
}

int isRowSelected(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    int32_t row = 0;
    if (int r = sd_bus_message_read(m, "i", &row); r < 0) {
        return r;
    }
    bool selected = false;
    for (const int child : nodeOf(userdata).children) {
        const AccessibleNode& c = self(userdata).bus->node(child);
        selected = selected || (c.role == AccessibleRole::TableRow && c.row == row &&
                                (c.states & stateBit(AccessibleState::Selected)) != 0);
    }
    return sd_bus_reply_method_return(m, "b", selected);
}

const sd_bus_vtable kTableTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NRows", "i", getNRows, 0, 0),
    SD_BUS_PROPERTY("NColumns", "i", getNColumns, 0, 0),
    SD_BUS_PROPERTY("Caption", "(so)", getNullReference, 0, 0),
    SD_BUS_PROPERTY("Summary", "(so)", getNullReference, 0, 0),
    SD_BUS_METHOD("GetAccessibleAt", "ii", "(so)", getAccessibleAt, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetIndexAt", "ii", "i", getIndexAt, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRowAtIndex", "i", "i", getRowOrColumnAtIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetColumnAtIndex", "i", "i", getRowOrColumnAtIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetColumnHeader", "i", "(so)", getColumnHeader, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetSelectedRows", "", "ai", getSelectedRows, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("IsRowSelected", "i", "b", isRowSelected, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// --- Selection: of a table's rows, a list's items, a menu's items ---

std::vector<int> selectedChildren(void* userdata)
{
    std::vector<int> selected;
    for (const int child : nodeOf(userdata).children) {
        if (self(userdata).bus->node(child).states & stateBit(AccessibleState::Selected)) {
            selected.push_back(child);
        }
    }
    return selected;
}

int getNSelectedChildren(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
                         sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", static_cast<int32_t>(selectedChildren(userdata).size()));
}

int getSelectedChild(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t at = 0;
    if (int r = sd_bus_message_read(m, "i", &at); r < 0) {
        return r;
    }
    const std::vector<int> selected = selectedChildren(userdata);
    if (at < 0 || at >= static_cast<int32_t>(selected.size())) {
        return invalidIndex(error);
    }
    const int child = selected[static_cast<size_t>(at)];
    return replyWith(m, [&](sd_bus_message* reply) { return self(userdata).bus->appendReference(reply, child); });
}

int isChildSelected(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t at = 0;
    if (int r = sd_bus_message_read(m, "i", &at); r < 0) {
        return r;
    }
    const auto& children = nodeOf(userdata).children;
    if (at < 0 || at >= static_cast<int32_t>(children.size())) {
        return invalidIndex(error);
    }
    const AccessibleNode& child = self(userdata).bus->node(children[static_cast<size_t>(at)]);
    return sd_bus_reply_method_return(m, "b", (child.states & stateBit(AccessibleState::Selected)) != 0);
}

// Selecting is the child's tap (a row, a list item, a menu item); the device
// selects one thing at a time, so nothing is deselected on its own.
int selectChild(sd_bus_message* m, void* userdata, sd_bus_error* error)
{
    int32_t at = 0;
    if (int r = sd_bus_message_read(m, "i", &at); r < 0) {
        return r;
    }
    const auto& children = nodeOf(userdata).children;
    if (at < 0 || at >= static_cast<int32_t>(children.size())) {
        return invalidIndex(error);
    }
    return sd_bus_reply_method_return(m, "b", self(userdata).bus->tap(children[static_cast<size_t>(at)]));
}

int refuseIndex(sd_bus_message* m, void*, sd_bus_error*)
{
    int32_t at = 0;
    if (int r = sd_bus_message_read(m, "i", &at); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "b", false);
}

const sd_bus_vtable kSelectionTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NSelectedChildren", "i", getNSelectedChildren, 0, 0),
    SD_BUS_METHOD("GetSelectedChild", "i", "(so)", getSelectedChild, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SelectChild", "i", "b", selectChild, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DeselectSelectedChild", "i", "b", refuseIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("IsChildSelected", "i", "b", isChildSelected, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SelectAll", "", "b", refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ClearSelection", "", "b", refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DeselectChild", "i", "b", refuseIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// --- Application and Cache ---

int32_t g_applicationId = 0;  // the registry's number for us (bus thread only)

int getToolkit(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", "Brewtick");
}

int getVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", "1.0");
}

int getAtspiVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", "2.1");
}

int getId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "i", g_applicationId);
}

int setId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void*, sd_bus_error*)
{
    return sd_bus_message_read(value, "i", &g_applicationId);
}

int getApplicationLocale(sd_bus_message* m, void*, sd_bus_error*)
{
    uint32_t category = 0;
    if (int r = sd_bus_message_read(m, "u", &category); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "s", "en");
}

const sd_bus_vtable kApplicationTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", getToolkit, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Version", "s", getVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AtspiVersion", "s", getAtspiVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", getId, setId, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", getApplicationLocale, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// Clients ask for the whole tree at once; it is read object by object instead.
int getItems(sd_bus_message* m, void*, sd_bus_error*)
{
    return replyWith(m, [](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "((so)(so)(so)iiassusau)");
        if (r >= 0) r = sd_bus_message_close_container(reply);
        return r;
    });
}

const sd_bus_vtable kCacheTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", getItems, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

void registerAccessibleObjects(sd_bus* bus, AccessibilityBus* owner)
{
    constexpr const char* kPrefix = "/org/a11y/atspi/accessible";
    const std::pair<const char*, const sd_bus_vtable*> tables[] = {
        {kAccessible, kAccessibleTable}, {kComponent, kComponentTable}, {kAction, kActionTable},
        {kText, kTextTable},             {kTable, kTableTable},         {kApplication, kApplicationTable},
        {kSelection, kSelectionTable},
    };
    for (const auto& [interface, table] : tables) {
        sd_bus_add_fallback_vtable(bus, nullptr, kPrefix, interface, table, findObject, owner);
    }
    sd_bus_add_object_vtable(bus, nullptr, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", kCacheTable, owner);
}

}  // namespace bt::host::sdl
