// AccessibleObjects.cpp: the AT-SPI2 interfaces of the tree's objects as
// sd-bus vtables: Accessible, Component, Action, Application and the Cache a
// client asks for first, here; Text, EditableText, Value, Table and Selection
// in files of their own (AccessibleInterfaces.h); all registered here. sd-bus
// checks each request's signature against the vtable and answers a mismatch, an unknown path or interface with
// a D-Bus error; the handlers check indices and offsets themselves.
#include "platform/host/sdl/AccessibleInterfaces.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace bt::host::sdl {

using namespace atspi;

namespace {

// Turns a screen reader's D-Bus requests into reads of the accessible tree, and a few of them into
// taps. registerAccessibleObjects gives sd-bus a table of handlers per interface, with findObject
// as the lookup: it maps a request's path to an Object, checks that the node has the interface,
// and that Object becomes the handlers' userdata. A handler goes from the Object's index to its
// node, and writes either one reply of plain values or a built one through replyWith. A negative
// result from a handler goes back to the client as a D-Bus error. The one value kept here between
// requests is the number the registry assigns.
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kEditableText = "org.a11y.atspi.EditableText";
constexpr const char* kValue = "org.a11y.atspi.Value";
constexpr const char* kTable = "org.a11y.atspi.Table";
constexpr const char* kSelection = "org.a11y.atspi.Selection";
constexpr const char* kApplication = "org.a11y.atspi.Application";

// Both findObject and GetInterfaces ask this function, so the interfaces a node lists are the ones
// it answers on. A new interface needs its name here, in getInterfaces' list and in the
// registration's table; a name not matched below counts as absent.
bool hasInterface(const AccessibleNode& n, int index, const char* interface)
{
    if (std::strcmp(interface, kAccessible) == 0) {
        return true;
    }
    // Index 0 is the application itself, the root of the tree. It alone has Application, and it
    // has no Component, so the geometry handlers do not run for it.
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
    // Needs both the role and the state: a Text node without Editable can still offer Text for
    // reading, but its EditableText requests find no object.
    if (std::strcmp(interface, kEditableText) == 0) {
        return n.role == AccessibleRole::Text && (n.states & stateBit(AccessibleState::Editable)) != 0;
    }
    if (std::strcmp(interface, kValue) == 0) {
        return n.hasValue;
    }
    // A table passes this test and the next, so it serves Selection and Table together; lists and
    // popup menus get Selection alone.
    if (std::strcmp(interface, kSelection) == 0) {
        return n.role == AccessibleRole::Table || n.role == AccessibleRole::List || n.role == AccessibleRole::PopupMenu;
    }
    if (std::strcmp(interface, kTable) == 0) {
        return n.role == AccessibleRole::Table;
    }
    return false;
}

// sd-bus calls this before a property or method handler of the fallback tables. Returning 1 with
// *found set makes that pointer the handler's userdata; 0 says there is no such object for this
// interface, and sd-bus then makes the error reply itself, which is why error stays untouched.
int findObject(sd_bus* bus, const char* path, const char* interface, void* userdata, void** found, sd_bus_error* error)
{
    (void)bus;
    (void)error;
    auto* owner = static_cast<AccessibilityBus*>(userdata);
    Object* object = owner->objectAt(path);
    // The null test has to come first, since the interface test reads the object's index.
    if (object == nullptr || !hasInterface(owner->node(object->index), object->index, interface)) {
        return 0;
    }
    *found = object;
    return 1;
}

// --- Accessible ---

int getName(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    // Property getters only append the value: sd-bus has already opened the reply around it and
    // sends it afterwards. The type appended must match the signature in the vtable.
    return sd_bus_message_append(reply, "s", nodeOf(userdata).name.c_str());
}

int getDescription(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    // descriptionOf returns a string by value; the temporary lives until the end of this
    // statement, and the append copies its characters before that.
    return sd_bus_message_append(reply, "s", self(userdata).bus->descriptionOf(self(userdata).index).c_str());
}

int getEmpty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
{
    return sd_bus_message_append(reply, "s", "");
}

int getParent(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    Object& o = self(userdata);
    // The root has no parent node in the tree. Its parent is the desktop object, which belongs to
    // the registry, so the reference comes from appendDesktop and not from an index.
    return o.index == 0 ? o.bus->appendDesktop(reply) : o.bus->appendReference(reply, nodeOf(userdata).parent);
}

int getChildCount(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    // The cast matters: the append is variadic and reads exactly an int32_t for "i", so a size_t
    // must not be passed as it is.
    return sd_bus_message_append(reply, "i", static_cast<int32_t>(nodeOf(userdata).children.size()));
}

int getLocale(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*)
{
    // Fixed, in keeping with the English role names of roleName, which also answer for the
    // localized ones.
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
    // Valid positions are 0 to size - 1. With three children, 2 passes while 3 and -1 get the "No
    // such index" error; without children every position does. The check for negatives must
    // precede the cast to size_t below.
    if (at < 0 || at >= static_cast<int32_t>(children.size())) {
        return invalidIndex(error);
    }
    const int child = children[static_cast<size_t>(at)];
    return replyWith(m, [&](sd_bus_message* reply) { return self(userdata).bus->appendReference(reply, child); });
}

int getChildren(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    return replyWith(m, [&](sd_bus_message* reply) {
        // The array is opened with its element type even when there are no children, so a leaf
        // answers with an empty a(so). After a failed append, r stays negative, the remaining
        // steps are skipped, and replyWith returns the error without sending the half-built reply.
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
    // -1 stays the answer for a node without a parent. Otherwise it is the node's position among
    // its parent's children: for children {4, 7, 9}, the object with index 7 answers 1, the same
    // number GetChildAtIndex takes to return it.
    int32_t at = -1;
    if (n.parent >= 0) {
        const auto& siblings = o.bus->node(n.parent).children;
        at = static_cast<int32_t>(std::find(siblings.begin(), siblings.end(), o.index) - siblings.begin());
    }
    return sd_bus_reply_method_return(m, "i", at);
}

// The label that names and describes the focus, both ways.
int getRelationSet(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    // The protocol's numbers for the relation types; they go out as they are, so they must not be
    // renumbered.
    constexpr uint32_t kLabelFor = 1, kLabelledBy = 2, kDescriptionFor = 17, kDescribedBy = 18;
    const AccessibleNode& n = nodeOf(userdata);
    const AccessibilityBus& bus = *self(userdata).bus;
    return replyWith(m, [&](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "(ua(so))");
        // Appends one relation with a single target: a struct of the type and an array of
        // references. It shares r with the code around it, so one failure stops everything that
        // follows. Containers are closed in reverse order, array first, then struct.
        const auto relation = [&](uint32_t type, int target) {
            if (r >= 0) r = sd_bus_message_open_container(reply, 'r', "ua(so)");
            if (r >= 0) r = sd_bus_message_append(reply, "u", type);
            if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "(so)");
            if (r >= 0) r = bus.appendReference(reply, target);
            if (r >= 0) r = sd_bus_message_close_container(reply);
            if (r >= 0) r = sd_bus_message_close_container(reply);
        };
        // One link yields two relations, since the label serves as both name and description. If
        // node 5 is labelled by node 3, node 5 reports types 2 and 18 pointing to 3, and node 3,
        // with labelFor 5, reports 1 and 17 pointing to 5. A node with neither link answers with
        // an empty array.
        if (n.labelledBy >= 0) {
            relation(kLabelledBy, n.labelledBy);
            relation(kDescribedBy, n.labelledBy);
        }
        if (n.labelFor >= 0) {
            relation(kLabelFor, n.labelFor);
            relation(kDescriptionFor, n.labelFor);
        }
        if (r >= 0) r = sd_bus_message_close_container(reply);
        return r;
    });
}

int getRole(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    // The enumerator's value is sent unchanged, so the values of AccessibleRole must be the
    // protocol's role numbers.
    return sd_bus_reply_method_return(m, "u", static_cast<uint32_t>(nodeOf(userdata).role));
}

const char* roleName(AccessibleRole role)
{
    // With no default case, a compiler that checks switches over enums can report a role added
    // without a name. The return after the switch covers a value outside the enumeration.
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
    case AccessibleRole::Slider: return "slider";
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
        // The protocol sends the 64 state bits as two 32-bit words, low word first: state 33 alone
        // is bit 1 of the second word, {0, 2}. The array call takes its size in bytes, hence
        // sizeof words (8) and not the element count.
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
    // Index 0 is the application for every node, so the answer does not depend on the object
    // asked.
    return replyWith(m, [&](sd_bus_message* reply) { return self(userdata).bus->appendReference(reply, 0); });
}

int getInterfaces(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    Object& o = self(userdata);
    const AccessibleNode& n = nodeOf(userdata);
    return replyWith(m, [&](sd_bus_message* reply) {
        int r = sd_bus_message_open_container(reply, 'a', "s");
        // Goes through the names in this order and keeps those hasInterface grants.
        for (const char* interface : {kAccessible, kApplication, kComponent, kAction, kText, kEditableText, kValue, kTable,
                                      kSelection}) {
            if (r >= 0 && hasInterface(n, o.index, interface)) r = sd_bus_message_append(reply, "s", interface);
        }
        if (r >= 0) r = sd_bus_message_close_container(reply);
        return r;
    });
}

// The signatures here are what sd-bus checks requests against, so a handler's read and append
// formats must change together with them. The UNPRIVILEGED flag lets a method be called without
// sd-bus's check of the sender's privileges. The localized role name shares its handler with the
// plain one.
const sd_bus_vtable kAccessibleTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", getName, 0, 0),
    SD_BUS_PROPERTY("Description", "s", getDescription, 0, 0),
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
    // coordType is passed on as received: extentsOf interprets it, and a client must use the same
    // type when it compares these numbers with those of Contains or GetAccessibleAtPoint.
    const PixelRect e = self(userdata).bus->extentsOf(self(userdata).index, coordType);
    return replyWith(m, [&](sd_bus_message* reply) {
        // PixelRect holds edges, the protocol wants position and size: left 100, right 340 goes
        // out as x 100, width 240.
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
    // The request carries no coordinate type, so the size is taken from the extents of type 0, the
    // protocol's screen coordinates.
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
    // Right and bottom edges are outside: with left 10 and right 20, x = 19 is contained and x =
    // 20 is not. Neighbours that share an edge never both claim a point, and an empty rectangle
    // contains none.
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
    // The search starts from the object asked. With nothing at the point, nodeAt gives -1, which
    // appendReference writes as the null object, so a miss is a normal reply and not an error.
    const int found = o.bus->nodeAt(o.index, x, y, coordType);
    return replyWith(m, [&](sd_bus_message* reply) { return o.bus->appendReference(reply, found); });
}

int getLayer(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const AccessibleRole role = nodeOf(userdata).role;
    const bool window = role == AccessibleRole::Frame || role == AccessibleRole::Dialog || role == AccessibleRole::Alert;
    // Layer numbers of the protocol. Frames, dialogs and alerts count as windows, popup menus as
    // popups, and every other role as a widget.
    const uint32_t kWindowLayer = 7, kPopupLayer = 5, kWidgetLayer = 3;
    return sd_bus_reply_method_return(m, "u", window ? kWindowLayer
                                              : role == AccessibleRole::PopupMenu ? kPopupLayer
                                                                                   : kWidgetLayer);
}

int getZOrder(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "n", int16_t{0}); }
// The literal must stay a double: "d" reads one from the variadic arguments, and an integer 1
// would be misread.
int getAlpha(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "d", 1.0); }

// The device moves its focus by taps only: a focusable thing with an action
// takes the focus as its tap gives it.
int grabFocus(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    const AccessibleNode& n = nodeOf(userdata);
    // The state is tested first, so a request on something that cannot take the focus answers
    // false and taps nothing.
    const bool taken = (n.states & stateBit(AccessibleState::Focusable)) != 0 && self(userdata).bus->tap(self(userdata).index);
    return sd_bus_reply_method_return(m, "b", taken);
}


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
    // A constant suffices because hasInterface offers Action only to nodes whose action is not
    // empty.
    return sd_bus_message_append(reply, "i", 1);
}

// Shared by the handlers that take an action index. It returns 0 for the one valid index, 0, and
// otherwise a negative error, which the caller must return before doing anything else.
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
        // One struct of name, description and key binding, the same values the single getters
        // give; the description is empty there too.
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
    // Runs only once the index has been accepted, so a request for action 1 fails without a tap.
    // The reply carries tap's own result.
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
    // Stores the number for getId to return later. It is one variable for the process, not one per
    // AccessibilityBus.
    return sd_bus_message_read(value, "i", &g_applicationId);
}

int getApplicationLocale(sd_bus_message* m, void*, sd_bus_error*)
{
    // The category is read, so that a malformed request fails, but it does not change the answer.
    uint32_t category = 0;
    if (int r = sd_bus_message_read(m, "u", &category); r < 0) {
        return r;
    }
    return sd_bus_reply_method_return(m, "s", "en");
}

// The CONST flag tells clients they may keep these values, so the three getters must not change
// their answers while the program runs. Id is without it because the registry writes it.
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
        // Even an empty array carries its element type, and it must equal the one declared in
        // kCacheTable.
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

// Call it with an owner that stays valid for as long as the connection processes requests, because
// sd-bus keeps the bare pointer and passes it to findObject.
void registerAccessibleObjects(sd_bus* bus, AccessibilityBus* owner)
{
    constexpr const char* kPrefix = "/org/a11y/atspi/accessible";
    const std::pair<const char*, const sd_bus_vtable*> tables[] = {
        {kAccessible, kAccessibleTable}, {kComponent, kComponentTable}, {kAction, kActionTable},
        {kText, kTextTable},             {kTable, kTableTable},         {kApplication, kApplicationTable},
        {kSelection, kSelectionTable},   {kEditableText, kEditableTextTable}, {kValue, kValueTable},
    };
    for (const auto& [interface, table] : tables) {
        // A fallback table answers for the prefix and all paths below it, so nodes can come and go
        // without being registered one by one. The null slot ties the registration's lifetime to
        // the connection.
        sd_bus_add_fallback_vtable(bus, nullptr, kPrefix, interface, table, findObject, owner);
    }
    // The cache is one fixed path without a lookup, so its handlers receive the AccessibilityBus
    // itself as userdata. They must not use self() or nodeOf(), which expect an Object.
    sd_bus_add_object_vtable(bus, nullptr, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", kCacheTable, owner);
}

}  // namespace bt::host::sdl
