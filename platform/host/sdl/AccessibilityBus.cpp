// AccessibilityBus.cpp: finding the bus, embedding, the thread, the snapshot
// and the events that follow its changes.
#include "platform/host/sdl/AccessibilityBus.h"

#include "platform/host/sdl/AccessibleInterfaces.h"
#include "platform/host/sdl/DesktopThread.h"
#include "platform/host/sdl/LabelAnnouncement.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

namespace bt::host::sdl {

// Puts the device's accessible tree on the AT-SPI bus and signals what changes between one
// snapshot and the next. On a thread of its own the object finds the bus, connects, embeds itself
// with the registry and then loops: serve the bus, refresh if the screen changed and someone
// listens, sleep in poll. refresh replaces m_tree and m_objects, and announceChanges compares old
// with new and sends the differences through emit. Requests go through tree(), which refreshes a
// dirty snapshot first. Atomics and an eventfd link the screen's side to this thread; the snapshot
// itself has no lock.
void registerAccessibleObjects(sd_bus* bus, AccessibilityBus* owner);

namespace {

constexpr const char* kRoot = "/org/a11y/atspi/accessible/root";
constexpr const char* kPrefix = "/org/a11y/atspi/accessible/";
constexpr const char* kRegistryName = "org.a11y.atspi.Registry";
constexpr const char* kRegistryPath = "/org/a11y/atspi/registry";
// Bounds the Embed call. The destructor joins the thread, so it can have to wait this long for a
// registry that does not answer.
constexpr uint64_t kCallTimeoutUs = 2'000'000;

// Owns one reference and drops it on every way out of a function. Unref accepts null, so a message
// that was never created needs no check.
struct MessageRef {
    sd_bus_message* message = nullptr;
    ~MessageRef() { sd_bus_message_unref(message); }
};

// Where the desktop publishes the bus on X: a property of the root window.
std::optional<std::string> addressFromX()
{
    if (std::getenv("DISPLAY") == nullptr) {
        return std::nullopt;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> address;
    // True asks for an existing atom only: where no client has ever named the property the result
    // is None, and no atom is created on the server.
    const Atom property = XInternAtom(display, "AT_SPI_BUS", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // The length of 1024 is in 32-bit units, so up to 4096 bytes are read. A property of another
    // type still returns Success but with no items, which count > 0 rejects. Format 8 means that
    // count is in bytes.
    if (property != None &&
        XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_STRING, &type, &format,
                           &count, &left, &data) == Success &&
        data != nullptr && format == 8 && count > 0) {
        address.emplace(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    XCloseDisplay(display);
    return address;
}

// Whether a session bus may be there to ask, without touching sd-bus: its
// first use pages in about half a MiB of the library, which a desktop without
// a bus should not pay.
bool sessionBusMayExist()
{
    // A variable that is set but empty counts as unset, here and in busAddress.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return runtime != nullptr && *runtime != '\0' && stat((std::string(runtime) + "/bus").c_str(), &info) == 0;
}

std::optional<std::string> addressFromSession()
{
    if (!sessionBusMayExist()) {
        return std::nullopt;
    }
    sd_bus* session = nullptr;
    if (sd_bus_open_user(&session) < 0) {
        return std::nullopt;
    }
    std::optional<std::string> address;
    sd_bus_error error{};
    sd_bus_message* reply = nullptr;
    // Activates the bus launcher where the desktop offers it, as every toolkit does.
    if (sd_bus_call_method(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", &error, &reply,
                           "") >= 0) {
        // text will point into reply, so the address is copied out before the reply is released.
        const char* text = nullptr;
        if (sd_bus_message_read(reply, "s", &text) >= 0 && text != nullptr && *text != '\0') {
            address = text;
        }
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(session);
    return address;
}

std::optional<std::string> busAddress()
{
    // An explicit address wins. X is asked before the session bus, so that sd-bus is not touched
    // for the search when the root window already has the answer.
    if (const char* set = std::getenv("AT_SPI_BUS_ADDRESS"); set != nullptr && *set != '\0') {
        return std::string(set);
    }
    if (auto address = addressFromX()) {
        return address;
    }
    return addressFromSession();
}

// Listeners name events as the registry spells them ("Object:StateChanged:focused")
// and events here are written as readers do ("object:state-changed:focused"):
// compared without case or dashes.
std::string normalized(const std::string& event)
{
    // Both spellings of the example come out as "object:statechanged:focused". Colons stay,
    // because covers splits on them. The cast to unsigned char is required: tolower is undefined
    // for negative values.
    std::string out;
    for (const char c : event) {
        if (c != '-') {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// "object:state-changed:focused" is listened to by "object:", "object:state-changed"
// and itself: each part a listener names must match.
bool covers(const std::string& listener, const std::string& event)
{
    // Both arguments must be normalized. An empty part of the listener matches anything, so
    // "object:" covers every object event. A listener more specific than the event fails: for
    // "object:statechanged:focused" against "object:statechanged" (19 characters), e is 20 at the
    // third part. The test of e has to come before the view is built, or eEnd - e would wrap
    // around.
    size_t l = 0;
    size_t e = 0;
    while (l <= listener.size()) {
        const size_t lEnd = std::min(listener.find(':', l), listener.size());
        const size_t eEnd = std::min(event.find(':', e), event.size());
        const std::string_view lPart(listener.data() + l, lEnd - l);
        if (!lPart.empty() && (e > event.size() || lPart != std::string_view(event.data() + e, eEnd - e))) {
            return false;
        }
        l = lEnd + 1;
        e = eEnd + 1;
    }
    return true;
}

// Text offsets and lengths count characters, not bytes.
int characterCount(const std::string& utf8)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped: a two-byte "é" counts
    // as one.
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

bool isWindow(AccessibleRole role)
{
    return role == AccessibleRole::Frame || role == AccessibleRole::Dialog || role == AccessibleRole::Alert;
}

// Gives the last part of "object:state-changed:..." for announceChanges. Null means that a change
// of that state goes untold there. The focus is told apart, from the snapshots' focus index.
const char* stateName(AccessibleState state)
{
    switch (state) {
    case AccessibleState::Selected: return "selected";
    case AccessibleState::Expanded: return "expanded";
    case AccessibleState::Enabled: return "enabled";
    case AccessibleState::Sensitive: return "sensitive";
    case AccessibleState::Showing: return "showing";
    case AccessibleState::Visible: return "visible";
    case AccessibleState::Checked: return "checked";
    case AccessibleState::Active: return "active";
    default: return nullptr;
    }
}

}  // namespace

AccessibilityBus::AccessibilityBus(Device& device, DesktopPlacement toDesktop)
    : m_device(device), m_toDesktop(std::move(toDesktop))
{
    // Made before the thread starts, because run polls it and screenChanged and the destructor
    // write to it.
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] {
        becomeDesktopThread("bt-a11y");
        run();
    });
}

// Works on a connection the caller already has and starts no thread: the caller has to process the
// bus. The first snapshot is taken at once and silently, so later changes have something to be
// compared with.
AccessibilityBus::AccessibilityBus(Device& device, DesktopPlacement toDesktop, sd_bus* connection)
    : m_device(device), m_toDesktop(std::move(toDesktop)), m_bus(connection), m_unique(":1.0")
{
    registerAccessibleObjects(m_bus, this);
    refresh(false);
}

AccessibilityBus::~AccessibilityBus()
{
    if (!m_thread.joinable()) {
        return;  // the caller's connection, the caller's thread
    }
    // The flag is set before the wake, so that the woken thread sees it at the top of its loop.
    // The descriptor is closed only after the join, since run may still be polling it.
    m_stopping.store(true);
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = write(m_wakeFd, &one, sizeof one);
    m_thread.join();
    close(m_wakeFd);
    setAccessibilityActive(false);
}

// Touches two atomics and the eventfd but not m_tree, which the bus thread may be replacing at
// that moment. An eventfd adds up its writes, so a burst of changes can end in a single wake and a
// single refresh.
void AccessibilityBus::screenChanged()
{
    m_dirty.store(true, std::memory_order_relaxed);
    // Only a listener needs the thread to look now; a request will look itself.
    if (m_listening.load(std::memory_order_relaxed)) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(m_wakeFd, &one, sizeof one);
    }
}

// The order in the loop matters. serve can take in a new listener, and refresh can queue signals,
// so what to wait for is asked of sd-bus after both.
void AccessibilityBus::run()
{
    if (!connect()) {
        return;
    }
    while (!m_stopping.load()) {
        if (!serve()) {
            break;  // the bus went away: a reader can no longer ask
        }
        if (m_listening.load() && m_dirty.load()) {
            refresh(true);
        }
        // Backed up, only the bus's taking what is queued can let us go on.
        const short events = backedUp() ? POLLOUT : static_cast<short>(sd_bus_get_events(m_bus));
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {sd_bus_get_fd(m_bus), events, 0}};
        if (poll(fds, 2, -1) > 0 && (fds[0].revents & POLLIN) != 0) {
            // Reading sets the eventfd's counter back to zero. Left unread, it would make each
            // later poll return at once.
            uint64_t count = 0;
            [[maybe_unused]] const auto got = read(m_wakeFd, &count, sizeof count);
        }
    }
    setAccessibilityActive(false);
    sd_bus_flush_close_unref(m_bus);
    m_bus = nullptr;
}

// Puts a bound on what piles up in memory when the bus does not take our messages. A query that
// fails counts as not backed up.
bool AccessibilityBus::backedUp() const
{
    uint64_t queued = 0;
    return sd_bus_get_n_queued_write(m_bus, &queued) >= 0 && queued >= kMaxQueuedWrites;
}

bool AccessibilityBus::serve()
{
    int r = 0;
    // Handles one piece of work per call until none is left, but stops as soon as the replies it
    // produces fill the queue.
    while (!backedUp() && (r = sd_bus_process(m_bus, nullptr)) > 0) {
    }
    // sd-bus writes first and reads a request only when it could write nothing:
    // asked only while the socket takes more (or has failed), it writes.
    pollfd out{sd_bus_get_fd(m_bus), POLLOUT, 0};
    // The timeout of 0 makes this a check, not a wait. An error or hangup also counts as ready, so
    // a dead socket reaches sd_bus_process and shows in r. With the queue full and the socket not
    // taking more, r stays as it was and run waits for POLLOUT.
    if (backedUp() && poll(&out, 1, 0) > 0) {
        r = sd_bus_process(m_bus, nullptr);
    }
    return r >= 0;
}

bool AccessibilityBus::connect()
{
    const auto address = busAddress();
    if (!address) {
        return false;
    }
    // Each step runs only while r is not negative, so the first failure skips the rest and is
    // handled once below.
    int r = sd_bus_new(&m_bus);
    if (r >= 0) r = sd_bus_set_address(m_bus, address->c_str());
    // As a bus client the connection says Hello when it starts, and the answer brings the unique
    // name asked for below.
    if (r >= 0) r = sd_bus_set_bus_client(m_bus, 1);
    if (r >= 0) r = sd_bus_start(m_bus);
    const char* unique = nullptr;
    if (r >= 0) r = sd_bus_get_unique_name(m_bus, &unique);
    if (r < 0) {
        m_bus = sd_bus_flush_close_unref(m_bus);
        return false;
    }
    m_unique = unique;
    // The objects are there before Embed, because the registry may ask about the root as soon as
    // it knows of it.
    registerAccessibleObjects(m_bus, this);
    // Subscribed before readListeners fetches the current list, so a listener that registers in
    // between is not missed.
    r = sd_bus_match_signal(m_bus, nullptr, kRegistryName, kRegistryPath, kRegistryName, "EventListenerRegistered",
                            &AccessibilityBus::onListenerRegistered, this);
    if (r >= 0) {
        r = sd_bus_match_signal(m_bus, nullptr, kRegistryName, kRegistryPath, kRegistryName,
                                "EventListenerDeregistered", &AccessibilityBus::onListenerDeregistered, this);
    }
    setAccessibilityActive(true);
    refresh(false);
    // Embedding makes the application a child of the desktop.
    MessageRef call;
    MessageRef reply;
    sd_bus_error error{};
    if (r >= 0) r = sd_bus_message_new_method_call(m_bus, &call.message, kRegistryName, kRoot, "org.a11y.atspi.Socket", "Embed");
    if (r >= 0) r = sd_bus_message_append(call.message, "(so)", m_unique.c_str(), kRoot);
    if (r >= 0) r = sd_bus_call(m_bus, call.message, kCallTimeoutUs, &error, &reply.message);
    const char* name = nullptr;
    const char* path = nullptr;
    // The reply names the desktop object that appendDesktop gives out. If it cannot be read the
    // names stay empty and appendDesktop writes the null reference, but embedding still counts as
    // done.
    if (r >= 0 && sd_bus_message_read(reply.message, "(so)", &name, &path) >= 0) {
        m_desktopName = name;
        m_desktopPath = path;
    }
    sd_bus_error_free(&error);
    if (r < 0) {
        setAccessibilityActive(false);
        m_bus = sd_bus_flush_close_unref(m_bus);
        return false;
    }
    readListeners();
    return true;
}

// Replaces the set with what the registry reports now. If the call fails the set stays empty and
// m_listening false: requests are still answered, but no events go out until a listener registers.
void AccessibilityBus::readListeners()
{
    sd_bus_error error{};
    MessageRef reply;
    m_listeners.clear();
    if (sd_bus_call_method(m_bus, kRegistryName, kRegistryPath, kRegistryName, "GetRegisteredEvents", &error,
                           &reply.message, "") >= 0 &&
        sd_bus_message_enter_container(reply.message, 'a', "(ss)") >= 0) {
        const char* bus = nullptr;
        const char* event = nullptr;
        // Yields 0 at the end of the array and a negative value on error; both end the loop. The
        // listener's bus name is read but not kept, since the signals are not addressed to one
        // receiver.
        while (sd_bus_message_read(reply.message, "(ss)", &bus, &event) > 0) {
            m_listeners.insert(normalized(event));
        }
    }
    sd_bus_error_free(&error);
    m_listening.store(!m_listeners.empty());
}

int AccessibilityBus::onListenerRegistered(sd_bus_message* message, void* self, sd_bus_error* error)
{
    (void)error;
    auto& a11y = *static_cast<AccessibilityBus*>(self);
    const char* bus = nullptr;
    const char* event = nullptr;
    if (sd_bus_message_read(message, "ss", &bus, &event) >= 0 && event != nullptr) {
        // With nobody listening, m_tree is as old as the last request. Without this silent refresh
        // the first listener would be told of changes made before it came. Where others already
        // listen, the pending changes are left for an announced refresh.
        if (!a11y.m_listening.load()) {
            a11y.refresh(false);  // announce from the tree as the listener found it
        }
        a11y.m_listeners.insert(normalized(event));
        a11y.m_listening.store(true);
    }
    return 0;
}

int AccessibilityBus::onListenerDeregistered(sd_bus_message* message, void* self, sd_bus_error* error)
{
    (void)error;
    auto& a11y = *static_cast<AccessibilityBus*>(self);
    const char* bus = nullptr;
    const char* event = nullptr;
    if (sd_bus_message_read(message, "ss", &bus, &event) >= 0 && event != nullptr) {
        // Erasing by iterator takes out one entry, and an event name that was not registered is
        // passed over.
        if (const auto it = a11y.m_listeners.find(normalized(event)); it != a11y.m_listeners.end()) {
            a11y.m_listeners.erase(it);
        }
        a11y.m_listening.store(!a11y.m_listeners.empty());
    }
    return 0;
}

// Events are matched against each listener's pattern, so the cost grows with the number of
// listeners. With none the answer is false.
bool AccessibilityBus::listened(const std::string& event) const
{
    const std::string wanted = normalized(event);
    for (const std::string& listener : m_listeners) {
        if (covers(listener, wanted)) {
            return true;
        }
    }
    return false;
}

// May replace m_tree and m_objects, so indexes, node references and Object pointers obtained
// earlier must not be used after a call. It announces when someone listens; otherwise a request
// arriving before run's own refresh would swallow the changes.
const AccessibleSnapshot& AccessibilityBus::tree()
{
    if (m_dirty.load()) {
        refresh(m_listening.load());
    }
    return m_tree;
}

void AccessibilityBus::refresh(bool announce)
{
    // Cleared before the tree is read: a change during the reading sets it again and leads to
    // another refresh. Cleared afterwards, that change could be lost.
    m_dirty.store(false);
    AccessibleSnapshot before = std::move(m_tree);
    m_tree = readAccessibleTree();
    // Kept parallel to the nodes: the object at i stands for node i, and objectAt relies on it.
    m_objects.assign(m_tree.nodes.size(), Object{});
    for (size_t i = 0; i < m_objects.size(); ++i) {
        m_objects[i] = Object{this, static_cast<int>(i)};
    }
    // Runs even when nothing is announced, so that m_heard keeps up with the tree. The old focus
    // is passed as an id, because an index means nothing in another snapshot.
    const std::vector<int> described =
        followLabels(before.focus >= 0 ? before.nodes[static_cast<size_t>(before.focus)].id : std::string());
    if (announce) {
        // Before the focus comes: a reader told of the focus then reads it as it is.
        for (const int index : described) {
            emit(index, "org.a11y.atspi.Event.Object", "PropertyChange", "object:property-change:accessible-description",
                 "accessible-description", 0, 0, 's', m_heard[node(index).id].c_str());
        }
        announceChanges(before);
    }
}

// Rebuilds m_heard, the label text last given to readers for each labelled node, and returns the
// nodes whose text moved on. Only nodes of the present tree are carried over, so ids that went
// away are forgotten.
std::vector<int> AccessibilityBus::followLabels(const std::string& focusBefore)
{
    std::vector<int> changed;
    std::map<std::string, std::string> heard;
    for (size_t i = 0; i < m_tree.nodes.size(); ++i) {
        const AccessibleNode& n = m_tree.nodes[i];
        if (n.labelledBy < 0) {
            continue;
        }
        const std::string& now = node(n.labelledBy).text;
        const auto was = m_heard.find(n.id);
        // A label met for the first time is what the reader reads: nothing to tell.
        // Where the focus has just come, the reader reads the label as it is now, and
        // a description of an older count would only contradict it.
        const bool arrived = m_tree.focus == static_cast<int>(i) && n.id != focusBefore;
        if (was == m_heard.end() || arrived || announcesLabelChange(was->second, now)) {
            // A node met for the first time is recorded but not returned, and so is one whose text
            // is the same.
            if (was != m_heard.end() && was->second != now) {
                changed.push_back(static_cast<int>(i));
            }
            heard[n.id] = now;
        } else {
            // The old text is kept, not the one held back, so the next comparison is again with
            // what readers were last given and small changes can add up.
            heard[n.id] = was->second;
        }
    }
    m_heard = std::move(heard);
    return changed;
}

// Gives the text as last announced, which can lag behind the label, so that a reader who asks gets
// the same as the events said. Empty for a node without a label.
std::string AccessibilityBus::descriptionOf(int index) const
{
    const auto it = m_heard.find(node(index).id);
    return it == m_heard.end() ? std::string() : it->second;
}

AccessibilityBus::Object* AccessibilityBus::objectAt(const char* path)
{
    const size_t prefix = std::strlen(kPrefix);
    if (path == nullptr || std::strncmp(path, kPrefix, prefix) != 0) {
        return nullptr;
    }
    // tree() has to run before m_objects is indexed, since it may rebuild that vector. The pointer
    // returned holds until the next refresh.
    const int index = tree().find(path + prefix);
    return index < 0 ? nullptr : &m_objects[static_cast<size_t>(index)];
}

// Built from the id and not the index, so an object keeps its path while nodes around it come and
// go. The index must be valid; appendReference checks it before calling.
std::string AccessibilityBus::pathOf(int index) const
{
    return std::string(kPrefix) + m_tree.nodes[static_cast<size_t>(index)].id;
}

int AccessibilityBus::appendReference(sd_bus_message* reply, int index) const
{
    // An index out of range, by custom -1, is written as the null path, the protocol's way to say
    // "no object".
    if (index < 0 || index >= static_cast<int>(m_tree.nodes.size())) {
        return sd_bus_message_append(reply, "(so)", m_unique.c_str(), "/org/a11y/atspi/null");
    }
    return sd_bus_message_append(reply, "(so)", m_unique.c_str(), pathOf(index).c_str());
}

int AccessibilityBus::appendDesktop(sd_bus_message* reply) const
{
    if (m_desktopName.empty()) {
        return appendReference(reply, -1);
    }
    return sd_bus_message_append(reply, "(so)", m_desktopName.c_str(), m_desktopPath.c_str());
}

// Coordinate types: 0 the desktop, 1 the window, 2 the parent.
PixelRect AccessibilityBus::extentsOf(int index, uint32_t coordType) const
{
    const AccessibleNode& n = node(index);
    const PixelRect self = m_toDesktop(n.extents);
    // Stays zero for desktop coordinates, and also for type 2 when the parent is node 0, the
    // application, or there is none. For type 1, with the window's corner at (100, 50) on the
    // desktop, a node whose left edge is at 130 gets 30.
    PixelRect origin{};
    if (coordType == 1) {
        origin = m_toDesktop(PixelRect{});
    } else if (coordType == 2 && n.parent > 0) {
        origin = m_toDesktop(node(n.parent).extents);
    }
    return PixelRect{self.left - origin.left, self.top - origin.top, self.right - origin.left,
                     self.bottom - origin.top};
}

int AccessibilityBus::nodeAt(int within, int x, int y, uint32_t coordType) const
{
    const auto inside = [&](int i) {
        // A point relative to an object is turned into a desktop point once, below, so it is
        // compared with desktop extents at each level. Right and bottom edges are outside, so two
        // boxes that touch do not both claim the border.
        const PixelRect e = extentsOf(i, coordType == 2 ? 0 : coordType);
        return (node(i).states & stateBit(AccessibleState::Showing)) != 0 && x >= e.left && x < e.right &&
               y >= e.top && y < e.bottom;
    };
    if (coordType == 2 && within > 0) {  // relative to this object: made the desktop's
        // With the object's corner at (200, 300), the point (5, 6) becomes (205, 306).
        const PixelRect e = extentsOf(within, 0);
        x += e.left;
        y += e.top;
    }
    // The deepest showing child under the point; later siblings lie over earlier ones.
    int found = -1;
    // Goes down one level per round and remembers the last hit. The starting object itself is not
    // a result: -1 means that none of its showing children has the point. A child that is not
    // showing is skipped together with what lies below it.
    int at = within;
    while (at >= 0) {
        int next = -1;
        const auto& children = node(at).children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (inside(*it)) {
                next = *it;
                break;
            }
        }
        if (next >= 0) {
            found = next;
        }
        at = next;
    }
    return found;
}

// Acts for the user by pressing and releasing at the tap point the snapshot holds. True says that
// both events were injected, not that the screen reacted.
bool AccessibilityBus::tap(int index)
{
    const AccessibleNode& n = node(index);
    // A tap on what does not show would land on what covers it.
    constexpr auto kUsable = stateBit(AccessibleState::Sensitive) | stateBit(AccessibleState::Showing);
    if (n.action.empty() || (n.states & kUsable) != kUsable) {
        return false;
    }
    InputEvent down{InputKind::PointerDown};
    down.x = n.tapX;
    down.y = n.tapY;
    InputEvent up = down;
    up.kind = InputKind::PointerUp;
    m_device.inject(down);
    m_device.inject(up);
    return true;
}

// Sends one AT-SPI event. event serves only to match listeners; what goes out is interface, member
// and detail. value depends on valueType: for 'r' a pointer to a node index, for 's' a C string,
// and otherwise it is ignored and the integer 0 is sent. It is read before the call returns, so
// pointers to locals will do.
void AccessibilityBus::emit(int index, const char* interface, const char* member, const char* event,
                            const std::string& detail, int detail1, int detail2, char valueType, const void* value)
{
    // Dropped while backed up: a reader that misses one hears the state in the
    // next, and the tree it asks for is the screen's.
    if (!listened(event) || backedUp()) {
        return;
    }
    MessageRef signal;
    int r = sd_bus_message_new_signal(m_bus, &signal.message, pathOf(index).c_str(), interface, member);
    if (r >= 0) r = sd_bus_message_append(signal.message, "sii", detail.c_str(), detail1, detail2);
    if (valueType == 'r') {
        if (r >= 0) r = sd_bus_message_open_container(signal.message, 'v', "(so)");
        if (r >= 0) r = appendReference(signal.message, *static_cast<const int*>(value));
        if (r >= 0) r = sd_bus_message_close_container(signal.message);
    } else if (valueType == 's') {
        if (r >= 0) r = sd_bus_message_append(signal.message, "v", "s", static_cast<const char*>(value));
    } else {
        if (r >= 0) r = sd_bus_message_append(signal.message, "v", "i", 0);
    }
    // The body ends in a dictionary of properties, which has to be present even when empty for the
    // signature to be complete.
    if (r >= 0) r = sd_bus_message_open_container(signal.message, 'a', "{sv}");
    if (r >= 0) r = sd_bus_message_close_container(signal.message);
    if (r >= 0) {
        sd_bus_send(m_bus, signal.message, nullptr);
    }
}

// An edit's change as typing made it: only the characters that went and came
// (a reader echoes them), then where the caret and the selection are.
void AccessibilityBus::announceEditing(int index, const AccessibleNode& was)
{
    constexpr const char* kObject = "org.a11y.atspi.Event.Object";
    const AccessibleNode& n = node(index);
    if (was.text != n.text) {
        const auto before = atspi::charactersOf(was.text);
        const auto after = atspi::charactersOf(n.text);
        // The common beginning, then the common end, are set aside; what lies between went and
        // came. "cat" to "cut" gives head 1 and tail 1: "a" is deleted and "u" inserted, both at
        // 1.
        size_t head = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head]) {
            ++head;
        }
        // Counted only over what head has left, so the two parts cannot overlap. From "aa" to
        // "aaa" head is 2 and tail 0, which leaves one "a" inserted at 2.
        size_t tail = 0;
        while (tail < before.size() - head && tail < after.size() - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
            ++tail;
        }
        const auto span = [&](const std::vector<std::string>& chars) {
            std::string out;
            for (size_t i = head; i < chars.size() - tail; ++i) {
                out += chars[i];
            }
            return out;
        };
        const auto at = static_cast<int>(head);
        // The deletion goes first: the insertion's offset is meant for the text after it.
        if (const std::string gone = span(before); !gone.empty()) {
            emit(index, kObject, "TextChanged", "object:text-changed:delete", "delete", at, characterCount(gone), 's',
                 gone.c_str());
        }
        if (const std::string came = span(after); !came.empty()) {
            emit(index, kObject, "TextChanged", "object:text-changed:insert", "insert", at, characterCount(came), 's',
                 came.c_str());
        }
    }
    // A negative caret means there is none to report.
    if (n.caret != was.caret && n.caret >= 0) {
        emit(index, kObject, "TextCaretMoved", "object:text-caret-moved", "", n.caret, 0, 'i', nullptr);
    }
    // The caret alone moving is no change of selection: an empty one is none.
    const bool selected = n.selectionStart < n.selectionEnd;
    const bool wasSelected = was.selectionStart < was.selectionEnd;
    // Going from 2..5 to 5..5 is told, because something was selected before; going from 3..3 to
    // 4..4 is not.
    if ((selected || wasSelected) &&
        (n.selectionStart != was.selectionStart || n.selectionEnd != was.selectionEnd)) {
        emit(index, kObject, "TextSelectionChanged", "object:text-selection-changed", "", 0, 0, 'i', nullptr);
    }
}

// Nodes are paired by id, as indexes shift between snapshots. New and changed nodes are told
// first, then those that went, then the active window and last the focus. m_tree must already be
// the new snapshot, since emit and node work on it.
void AccessibilityBus::announceChanges(const AccessibleSnapshot& before)
{
    constexpr const char* kObject = "org.a11y.atspi.Event.Object";
    constexpr const char* kWindow = "org.a11y.atspi.Event.Window";
    std::map<std::string, int> old;
    for (size_t i = 0; i < before.nodes.size(); ++i) {
        old.emplace(before.nodes[i].id, static_cast<int>(i));
    }
    std::set<std::string> now;
    for (size_t i = 0; i < m_tree.nodes.size(); ++i) {
        const int index = static_cast<int>(i);
        const AccessibleNode& n = m_tree.nodes[i];
        now.insert(n.id);
        const auto was = old.find(n.id);
        if (was == old.end()) {
            // Only the top of a new subtree is reported: its parent must have been in the old
            // tree. A new dialog with three buttons makes one event, for the dialog.
            if (n.parent >= 0 && old.count(node(n.parent).id) != 0) {
                const auto& siblings = node(n.parent).children;
                const int at = static_cast<int>(std::find(siblings.begin(), siblings.end(), index) - siblings.begin());
                emit(n.parent, kObject, "ChildrenChanged", "object:children-changed:add", "add", at, 0, 'r', &index);
            }
            if (isWindow(n.role) || n.role == AccessibleRole::Notification || n.role == AccessibleRole::PopupMenu) {
                emit(index, kWindow, "Create", "window:create", "", 0, 0, 's', n.name.c_str());
                // What readers announce a notification or a menu by.
                emit(index, kObject, "StateChanged", "object:state-changed:showing", "showing", 1, 0, 'i', nullptr);
            }
            // A new node has no earlier state to compare, and its contents are there for the
            // reader to ask for.
            continue;
        }
        const AccessibleNode& o = before.nodes[static_cast<size_t>(was->second)];
        if (o.name != n.name) {
            emit(index, kObject, "PropertyChange", "object:property-change:accessible-name", "accessible-name", 0, 0,
                 's', n.name.c_str());
        }
        // Editable text is narrowed down to the characters typed or removed; other text is told as
        // replaced whole.
        if ((n.states & stateBit(AccessibleState::Editable)) != 0) {
            announceEditing(index, o);
        } else if (n.hasText && o.text != n.text) {
            emit(index, kObject, "TextChanged", "object:text-changed:delete", "delete", 0, characterCount(o.text), 's',
                 o.text.c_str());
            emit(index, kObject, "TextChanged", "object:text-changed:insert", "insert", 0, characterCount(n.text), 's',
                 n.text.c_str());
        }
        // The event carries 0, not the new value, which the reader has to fetch.
        if (n.hasValue && o.hasValue && n.value != o.value) {
            emit(index, kObject, "PropertyChange", "object:property-change:accessible-value", "accessible-value", 0, 0,
                 'i', nullptr);
        }
        // XOR leaves exactly the bits that differ. Those without a name in stateName are passed
        // over in the loop.
        const AccessibleStates changed = o.states ^ n.states;
        for (uint32_t bit = 0; bit < 64; ++bit) {
            const auto state = static_cast<AccessibleState>(bit);
            const char* name = stateName(state);
            if ((changed & stateBit(state)) != 0 && name != nullptr) {
                const std::string event = std::string("object:state-changed:") + name;
                emit(index, kObject, "StateChanged", event.c_str(), name, (n.states & stateBit(state)) ? 1 : 0, 0, 'i',
                     nullptr);
            }
        }
        // Sent once for each child whose selection changed, so moving it from one item to its
        // neighbour sends two.
        if ((changed & stateBit(AccessibleState::Selected)) != 0 && n.parent >= 0) {
            emit(n.parent, kObject, "SelectionChanged", "object:selection-changed", "", 0, 0, 'i', nullptr);
        }
    }
    for (const auto& [id, index] : old) {
        if (now.count(id) != 0) {
            continue;
        }
        const AccessibleNode& o = before.nodes[static_cast<size_t>(index)];
        if (isWindow(o.role) || o.role == AccessibleRole::Notification || o.role == AccessibleRole::PopupMenu) {
            // The object is gone: the signal names the application.
            emit(0, kWindow, "Destroy", "window:destroy", "", 0, 0, 's', o.name.c_str());
        }
        if (o.parent >= 0) {
            // The old parent is looked up by id in the new tree. If it went too there is nothing
            // to report on, so here as well only the top of a subtree is told.
            const int parent = m_tree.find(before.nodes[static_cast<size_t>(o.parent)].id);
            if (parent >= 0) {
                // The child has no path any more; -1 makes appendReference write the null one.
                const int none = -1;
                emit(parent, kObject, "ChildrenChanged", "object:children-changed:remove", "remove", 0, 0, 'r', &none);
            }
        }
    }
    // Comparing ids keeps a mere shift of indexes, from a node inserted earlier in the tree, from
    // looking like a move of the focus or the active window.
    const auto idAt = [](const AccessibleSnapshot& s, int i) { return i >= 0 ? s.nodes[static_cast<size_t>(i)].id : std::string(); };
    if (idAt(before, before.active) != idAt(m_tree, m_tree.active)) {
        // A window that is gone gets no Deactivate: its Destroy was sent in the loop above.
        if (const int was = m_tree.find(idAt(before, before.active)); was >= 0) {
            emit(was, kWindow, "Deactivate", "window:deactivate", "", 0, 0, 's', node(was).name.c_str());
        }
        if (m_tree.active >= 0) {
            emit(m_tree.active, kWindow, "Activate", "window:activate", "", 0, 0, 's', node(m_tree.active).name.c_str());
        }
    }
    if (idAt(before, before.focus) != idAt(m_tree, m_tree.focus)) {
        // The old holder loses the focus before the new one gains it, so that readers do not see
        // two at once.
        if (const int was = m_tree.find(idAt(before, before.focus)); was >= 0) {
            emit(was, kObject, "StateChanged", "object:state-changed:focused", "focused", 0, 0, 'i', nullptr);
        }
        if (m_tree.focus >= 0) {
            // The same arrival goes out under several event names, because listeners subscribe by
            // name; emit drops those nobody asked for.
            emit(m_tree.focus, kObject, "StateChanged", "object:state-changed:focused", "focused", 1, 0, 'i', nullptr);
            emit(m_tree.focus, "org.a11y.atspi.Event.Focus", "Focus", "focus:", "", 0, 0, 'i', nullptr);
            const int parent = node(m_tree.focus).parent;
            if (parent >= 0) {
                const int focus = m_tree.focus;
                emit(parent, kObject, "ActiveDescendantChanged", "object:active-descendant-changed", "", 0, 0, 'r', &focus);
            }
        }
    }
}

}  // namespace bt::host::sdl
