// AccessibleRequestsFuzz.cpp: arbitrary requests to the accessibility objects,
// as a screen reader's client (or a hostile one) sends them.
//
// The objects serve a fixed tree with one node of every kind on one end of a
// socket pair; the input is a series of method calls sent from the other end:
// each picks a path, an interface, a member and a signature from tables (or
// garbage), then arguments from the bytes. Beyond not crashing: every call is
// answered, with a reply or a D-Bus error, and the server stays connected.
#include "fuzz/FuzzTargets.h"

#include "platform/host/AccessibleTree.h"
#include "platform/host/Device.h"
#include "platform/host/sdl/AccessibilityBus.h"

#include <sys/socket.h>
#include <systemd/sd-bus.h>
#include <systemd/sd-id128.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace bt::fuzz {

namespace {

// Printed at the head of each failure line, so it names the entry whose property broke.
constexpr const char* kTarget = "accessible_requests";

using host::AccessibleNode;
using host::AccessibleRole;
using host::AccessibleState;
using host::stateBit;

// Builds the same tree on each call. Nodes refer to one another by index in the vector, so parents
// are added before their children, and the order of the add calls fixes the indices: root is 0,
// the frame 1, w2 2, w3_0 3.
host::AccessibleSnapshot sampleTree()
{
    constexpr auto kShown = stateBit(AccessibleState::Showing) | stateBit(AccessibleState::Visible) |
                            stateBit(AccessibleState::Sensitive);
    host::AccessibleSnapshot t;
    // Appends the node first and only then links it into its parent, which is looked up by index
    // because push_back may have moved the vector's elements. A parent of -1 marks the root, which
    // has nobody to be linked into.
    const auto add = [&](int parent, AccessibleNode n) {
        n.parent = parent;
        // Added to the node's own states rather than replacing them, so w5 stays Editable.
        n.states |= kShown;
        t.nodes.push_back(std::move(n));
        const int index = static_cast<int>(t.nodes.size()) - 1;
        if (parent >= 0) {
            t.nodes[static_cast<size_t>(parent)].children.push_back(index);
        }
        return index;
    };
    add(-1, {.id = "root", .role = AccessibleRole::Application, .name = "Brewtick"});
    const int frame = add(0, {.id = "w1", .role = AccessibleRole::Frame, .name = "Brewtick", .extents = {0, 26, 240, 294}});
    add(frame, {.id = "w2", .role = AccessibleRole::Label, .name = "Thé vert 🍵", .extents = {10, 30, 100, 50},
                .hasText = true, .text = "Thé vert 🍵"});
    // The tap point is the middle of the extents: (0 + 120) / 2 = 60 and (294 + 320) / 2 = 307.
    add(frame, {.id = "w3_0", .role = AccessibleRole::PushButton, .name = "Start", .extents = {0, 294, 120, 320},
                .action = "press", .tapX = 60, .tapY = 307, .keyBinding = "F1"});
    const int table = add(frame, {.id = "w4", .role = AccessibleRole::Table, .extents = {0, 40, 240, 200}});
    add(table, {.id = "w4_0", .role = AccessibleRole::TableColumnHeader, .name = "Name", .row = -1, .column = 0});
    const int row = add(table, {.id = "w4_1", .role = AccessibleRole::TableRow, .name = "Black", .action = "select",
                                .row = 0});
    add(row, {.id = "w4_2", .role = AccessibleRole::TableCell, .name = "Black", .row = 0, .column = 0});
    // The text has a character outside the basic plane on purpose: it is seven characters but
    // eight UTF-16 units and ten UTF-8 bytes, so offsets counted in the wrong unit go past the 7
    // that editText allows. The extents have equal corners, which gives a node without area.
    add(frame, {.id = "w5", .role = AccessibleRole::Text, .states = stateBit(AccessibleState::Editable),
                .extents = {5, 5, 5, 5}, .hasText = true, .text = "Sen🍵cha", .caret = 3, .selectionStart = 1,
                .selectionEnd = 3});
    // The range 1 to 7 is repeated in chooseValue; the two must change together.
    add(frame, {.id = "w7", .role = AccessibleRole::Slider, .name = "4", .hasText = true, .text = "4",
                .hasValue = true, .value = 4, .lowest = 1, .highest = 7});
    add(0, {.id = "w6", .role = AccessibleRole::Notification, .name = "Brewtick Notification"});
    // Index 3 is the Start button, w3_0; inserting a node before it would move the focus to
    // another one.
    t.focus = 3;
    t.active = frame;
    return t;
}

// What reaches the device is checked, never done: offsets inside the edit's
// text (seven characters), values inside the slider's range.
bool editText(const std::string& id, const host::AccessibleTextEdit& edit)
{
    // An empty range passes, at the end of the text too: start 7 and end 7 is accepted, while
    // start 3 and end 2, or an end of 8, aborts.
    if (id != "w5" || edit.start < 0 || edit.end < edit.start || edit.end > 7) {
        violated(kTarget, "only an edit's own characters are edited");
    }
    return true;
}

bool chooseValue(const std::string& id, int value)
{
    if (id != "w7" || value < 1 || value > 7) {
        violated(kTarget, "only a value the slider shows is chosen");
    }
    return true;
}

// Both ends of a private connection, and the objects on the server's end.
struct Peer {
    Peer()
    {
        // The device has to be installed before the objects are made below, since they are handed
        // Device::instance().
        host::Device::install(std::make_unique<host::Host>(), host::Profile{});
        host::setAccessibleTreeSource({&sampleTree, nullptr, &editText, &chooseValue});
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) {
            violated(kTarget, "a socket pair");
        }
        sd_id128_t id;
        sd_id128_randomize(&id);
        sd_bus_new(&server);
        // One descriptor serves as both input and output of its end, and the bus closes it from
        // here on.
        sd_bus_set_fd(server, fds[0], fds[0]);
        sd_bus_set_server(server, 1, id);
        sd_bus_set_anonymous(server, 1);
        sd_bus_new(&client);
        sd_bus_set_fd(client, fds[1], fds[1]);
        sd_bus_set_anonymous(client, 1);
        // Starting only begins the handshake. Both ends live in this one thread, so neither can
        // wait for the other; the settle call at the end of the constructor completes it by turns.
        if (sd_bus_start(server) < 0 || sd_bus_start(client) < 0) {
            violated(kTarget, "the connection starts");
        }
        objects = std::make_unique<host::sdl::AccessibilityBus>(
            host::Device::instance(), [](const host::PixelRect& r) {
                // Scale and offset differ from the identity, so device and screen coordinates are
                // never the same numbers by accident: the Start button's {0, 294, 120, 320}
                // becomes {100, 638, 340, 690}.
                return host::PixelRect{100 + 2 * r.left, 50 + 2 * r.top, 100 + 2 * r.right, 50 + 2 * r.bottom};
            },
            server);
        settle();
    }

    // Runs both ends until neither has anything left to do.
    void settle()
    {
        // The cap turns an exchange that never ends into a reported failure instead of a hang.
        for (int rounds = 0; rounds < 10'000; ++rounds) {
            const int a = sd_bus_process(server, nullptr);
            const int b = sd_bus_process(client, nullptr);
            if (a < 0 || b < 0) {
                violated(kTarget, "the connection stays up");
            }
            // Both must be idle in the same round: a message handled by one end can give the other
            // new work.
            if (a == 0 && b == 0) {
                return;
            }
        }
        violated(kTarget, "the requests settle");
    }

    sd_bus* server = nullptr;
    sd_bus* client = nullptr;
    std::unique_ptr<host::sdl::AccessibilityBus> objects;
};

// The connection is made on the first input and never deleted, so no teardown runs at exit, and
// whatever state the objects keep carries over from one input to the next.
Peer& peer()
{
    static Peer* p = new Peer();  // one connection for every input
    return *p;
}

// Reads the input front to back without copying it, so the data must outlive the reader. Past the
// end it yields zeros instead of failing, which lets a call begun with the last bytes still be
// completed.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::int32_t int32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            // The first byte is the highest: 00 00 01 02 gives 258, and a lone last byte 05 gives
            // 0x05000000, the missing ones counting as zero.
            v = (v << 8) | byte();
        }
        return static_cast<std::int32_t>(v);
    }
    std::string text()
    {
        // The length is 0 to 23, so a length byte of 26 asks for two characters; the string ends
        // earlier if the input does.
        const std::size_t n = byte() % 24;
        std::string s;
        for (std::size_t i = 0; i < n && !empty(); ++i) {
            const char c = static_cast<char>(byte());
            s += c == '\0' ? 'x' : c;  // D-Bus strings hold no NUL
        }
        return s;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

template <typename T, std::size_t N>
const T& pick(const T (&table)[N], std::uint8_t b)
{
    // The remainder makes every byte a valid index: with the 14 paths, byte 15 picks entry 1.
    return table[b % N];
}

// Inputs hold positions in these tables, not names. Reordering a table, or changing its length and
// so the remainder, makes a saved input stand for other calls.
const char* const kPaths[] = {
    "/org/a11y/atspi/accessible/root", "/org/a11y/atspi/accessible/w1",   "/org/a11y/atspi/accessible/w2",
    "/org/a11y/atspi/accessible/w3_0", "/org/a11y/atspi/accessible/w4",   "/org/a11y/atspi/accessible/w4_1",
    "/org/a11y/atspi/accessible/w4_2", "/org/a11y/atspi/accessible/w5",   "/org/a11y/atspi/accessible/w6",
    "/org/a11y/atspi/accessible/nope", "/org/a11y/atspi/accessible",      "/org/a11y/atspi/cache",
    "/",                               "/org/a11y/atspi/accessible/w7",
};
// Interface, member and signature are drawn independently, so many calls pair a member with an
// interface or arguments that do not belong to it; those need an answer as well.
const char* const kInterfaces[] = {
    "org.a11y.atspi.Accessible", "org.a11y.atspi.Component", "org.a11y.atspi.Action",
    "org.a11y.atspi.Text",       "org.a11y.atspi.Table",     "org.a11y.atspi.Application",
    "org.a11y.atspi.Cache",      "org.freedesktop.DBus.Properties", "org.freedesktop.DBus.Introspectable",
    "org.a11y.atspi.Selection",  "org.a11y.atspi.EditableText", "org.a11y.atspi.Value",
    "org.a11y.atspi.Nothing",
};
const char* const kMembers[] = {
    "GetChildAtIndex", "GetChildren", "GetIndexInParent", "GetRelationSet", "GetRole", "GetRoleName",
    "GetLocalizedRoleName", "GetState", "GetAttributes", "GetApplication", "GetInterfaces", "Contains",
    "GetAccessibleAtPoint", "GetExtents", "GetPosition", "GetSize", "GetLayer", "GetMDIZOrder", "GrabFocus",
    "GetAlpha", "SetExtents", "ScrollTo", "GetDescription", "GetName", "GetLocalizedName", "GetKeyBinding",
    "GetActions", "DoAction", "GetText", "GetCharacterAtOffset", "GetStringAtOffset", "GetTextAtOffset",
    "GetDefaultAttributes", "GetAttributeRun", "GetAttributeValue", "GetNSelections", "GetSelection",
    "GetCharacterExtents", "GetRangeExtents", "GetOffsetAtPoint", "SetCaretOffset", "GetAccessibleAt",
    "GetIndexAt", "GetRowAtIndex", "GetColumnAtIndex", "GetColumnHeader", "GetSelectedRows", "IsRowSelected",
    "GetLocale", "GetItems", "Get", "GetAll", "Set", "Introspect", "Nothing", "GetSelectedChild", "SelectChild",
    "IsChildSelected", "DeselectChild", "SelectAll", "SetTextContents", "InsertText", "DeleteText", "CopyText",
    "CutText", "PasteText", "AddSelection", "RemoveSelection", "SetSelection",
};
// A type letter used here needs a case in appendArguments, whose default adds nothing for it.
const char* const kSignatures[] = {"",   "i",     "ii",  "iu",   "iiu",  "u",   "s",   "ss",  "is",
                                   "ib", "iiiiu", "uii", "ssv", "iiii", "b",   "isi", "iii"};
const char* const kNames[] = {"org.a11y.atspi.Accessible", "org.a11y.atspi.Application", "org.a11y.atspi.Text",
                              "org.a11y.atspi.Table", "Name", "ChildCount", "Parent", "Id", "NRows",
                              "CharacterCount", "CaretOffset", "NActions", "Locale", "",
                              "org.a11y.atspi.Value", "CurrentValue", "MinimumValue", "Sencha🍵\r"};

// Appends one argument for each letter of the signature and stops at the first failure, returning
// its negative code so that the caller drops the message.
int appendArguments(sd_bus_message* m, const char* signature, Bytes& in)
{
    int r = 0;
    for (const char* c = signature; *c != '\0' && r >= 0; ++c) {
        switch (*c) {
        case 'i': r = sd_bus_message_append(m, "i", in.int32()); break;
        case 'u': r = sd_bus_message_append(m, "u", static_cast<std::uint32_t>(in.int32())); break;
        case 'b': r = sd_bus_message_append(m, "b", in.byte() & 1); break;
        case 's': {
            const std::uint8_t how = in.byte();
            // Even bytes choose a known name by half their value, so 8 gives entry 4, "Name"; odd
            // bytes take free text from the input. Without the table, property lookups would
            // seldom get beyond an unknown name.
            const std::string s = how % 2 == 0 ? std::string(pick(kNames, how / 2)) : in.text();
            r = sd_bus_message_append(m, "s", s.c_str());
            break;
        }
        case 'v': {
            const std::uint8_t how = in.byte() % 3;
            // The array is filled whichever variant is chosen, so four bytes are used up here each
            // time; the integer variant then reads four more.
            const double wide[] = {in.int32() / 3.0, 1e300, -0.0, std::nan("")};
            r = how == 0   ? sd_bus_message_append(m, "v", "i", in.int32())
                : how == 1 ? sd_bus_message_append(m, "v", "s", in.text().c_str())
                           : sd_bus_message_append(m, "v", "d", pick(wide, in.byte()));
            break;
        }
        default: break;
        }
    }
    return r;
}

// Runs for a normal reply and for a D-Bus error alike; either counts as an answer.
int onReply(sd_bus_message*, void* userdata, sd_bus_error*)
{
    ++*static_cast<int*>(userdata);
    return 0;
}

}  // namespace

int accessibleRequests(const std::uint8_t* data, std::size_t size)
{
    Peer& p = peer();
    Bytes in(data, size);
    int sent = 0;
    int answered = 0;
    // A call takes at least four bytes, fewer only at the end of the input: a single byte still
    // makes one call, with that path, the first interface, the first member and no arguments.
    for (int calls = 0; calls < 64 && !in.empty(); ++calls) {
        const char* path = pick(kPaths, in.byte());
        const char* interface = pick(kInterfaces, in.byte());
        const char* member = pick(kMembers, in.byte());
        const char* signature = pick(kSignatures, in.byte());
        sd_bus_message* m = nullptr;
        if (sd_bus_message_new_method_call(p.client, &m, nullptr, path, interface, member) < 0) {
            violated(kTarget, "a call can be made");
        }
        // Only a message that was filled and queued is counted, so a rejected argument does not
        // look like a missing answer. The callback keeps the address of answered, a local, which
        // is why the replies must be in before this function returns.
        if (appendArguments(m, signature, in) >= 0 && sd_bus_call_async(p.client, nullptr, m, onReply, &answered, 0) >= 0) {
            ++sent;
        }
        // Drops only this function's reference; a queued message is held by the bus until it is
        // sent.
        sd_bus_message_unref(m);
    }
    // The calls are queued together and served here, so the server meets them as a burst.
    p.settle();
    if (answered != sent) {
        violated(kTarget, "every call is answered");
    }
    return 0;
}

}  // namespace bt::fuzz
