// DesktopBus.cpp: the bus thread, the Notify / CloseNotification / Inhibit
// calls and the two signals that come back.
#include "platform/host/sdl/DesktopBus.h"
#include "platform/host/sdl/DesktopThread.h"
#include "platform/host/sdl/LastingNotice.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

namespace bt::host::sdl {

namespace {

// Longer is no activation token a compositor makes (they are a few dozen characters).
constexpr std::size_t kTokenLimit = 256;

// The service name is also its interface name, so the calls below pass it for both; the same holds
// for the screensaver.
constexpr const char* kNotifyName = "org.freedesktop.Notifications";
constexpr const char* kNotifyPath = "/org/freedesktop/Notifications";
constexpr const char* kSaverName = "org.freedesktop.ScreenSaver";
constexpr const char* kSaverPath = "/org/freedesktop/ScreenSaver";
// In microseconds, so 5 s: the longest one unanswered call holds up the bus thread, and with it
// the requests queued behind it.
constexpr uint64_t kCallTimeoutUs = 5'000'000;
// The action id that stands for a click on the notification itself; onActionInvoked turns it back
// into the id of the first action.
constexpr const char* kDefaultAction = "default";

// Owns one reference and drops it on every way out of a function; unref accepts null, so a message
// that was never made is fine. Build it in place and do not copy it: a copy would drop the same
// reference twice.
struct MessageRef {
    sd_bus_message* message = nullptr;
    ~MessageRef() { sd_bus_message_unref(message); }
};

// Straight-alpha 0xAARRGGBB to the R, G, B, A bytes the image-data hint wants.
std::vector<uint8_t> rgbaBytes(const std::vector<uint32_t>& argb)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(argb.size() * 4);
    // Shifts rather than a memory copy, so the order does not depend on the processor: 0x80112233
    // gives 11 22 33 80.
    for (const uint32_t pixel : argb) {
        bytes.push_back(static_cast<uint8_t>(pixel >> 16));
        bytes.push_back(static_cast<uint8_t>(pixel >> 8));
        bytes.push_back(static_cast<uint8_t>(pixel));
        bytes.push_back(static_cast<uint8_t>(pixel >> 24));
    }
    return bytes;
}

// Adds one dictionary entry, so the caller must have the "a{sv}" array open. Each step runs only
// if the one before succeeded, and the first negative result is returned.
int appendIcon(sd_bus_message* m, const DesktopNotification& n)
{
    const auto bytes = rgbaBytes(n.iconArgb);
    int r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", "image-data");
    if (r >= 0) r = sd_bus_message_open_container(m, 'v', "(iiibiiay)");
    if (r >= 0) r = sd_bus_message_open_container(m, 'r', "iiibiiay");
    // The row stride is in bytes, four to a pixel: an icon 48 wide has rows of 192. The rest says
    // that alpha is present, with 8 bits a sample and 4 channels, which is the layout rgbaBytes
    // makes.
    if (r >= 0) r = sd_bus_message_append(m, "iiibii", n.iconWidth, n.iconHeight, n.iconWidth * 4, 1, 8, 4);
    if (r >= 0) r = sd_bus_message_append_array(m, 'y', bytes.data(), bytes.size());
    // Closed from the inside out: the struct, the variant, then the dictionary entry.
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

// Appends the arguments in the order Notify takes them: five plain values, the actions, the hints,
// the expiry. A replaces of 0 asks for a new notification. On a negative result the message is
// incomplete and must not be sent.
int appendNotify(sd_bus_message* m, const DesktopNotification& n, uint32_t replaces)
{
    int r = sd_bus_message_append(m, "susss", "Brewtick", replaces, "", n.title.c_str(), n.body.c_str());
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "s");
    // A click on the notification's body chooses the "default" action. Its label
    // is empty, the form daemons take for the body's click rather than draw as
    // a second button beside the first choice's own.
    if (r >= 0 && !n.actions.empty()) r = sd_bus_message_append(m, "ss", kDefaultAction, "");
    // Actions are a flat list of strings, id then label, so two actions give six strings with the
    // default pair in front.
    for (const auto& action : n.actions) {
        if (r >= 0) r = sd_bus_message_append(m, "ss", action.id.c_str(), action.label.c_str());
    }
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "{sv}");
    // The pixel count must match the stated size, or the icon is left out and the rest still sent.
    // Widening before the multiplication keeps large sizes from overflowing int.
    const bool hasIcon = n.iconWidth > 0 && n.iconHeight > 0 &&
                         n.iconArgb.size() == static_cast<size_t>(n.iconWidth) * static_cast<size_t>(n.iconHeight);
    if (r >= 0 && hasIcon) r = appendIcon(m, n);
    // Lets the desktop group it with the installed entry and its icon.
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "desktop-entry", "s", "brewtick");
    if (r >= 0) r = sd_bus_message_close_container(m);
    // The bubble it mirrors stays until it is removed, so its twin never
    // expires; a notice of something past expires when the desktop's own
    // notices do, so that notices of runs gone by do not pile up.
    if (r >= 0) r = sd_bus_message_append(m, "i", n.keepAfterExit ? -1 : 0);
    return r;
}

// Why sd_bus_open_user failed, in the words of the settings a user can check.
std::string whyNoBus(int error)
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    switch (-error) {
    case ENOMEDIUM:
        return "DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR are not set";
    case ENOENT:
    case ECONNREFUSED:
        return address != nullptr ? std::string("nothing answers at ") + address
                                  : "nothing answers in XDG_RUNTIME_DIR";
    default:
        return std::strerror(-error);
    }
}

}  // namespace

DesktopBus::DesktopBus(TokenHandler onActivationToken) : m_onActivationToken(std::move(onActivationToken))
{
    // Made before the thread that polls it. Non-blocking, so reading it can never stall the bus
    // thread.
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Started in the body, not the initialiser list: the bus members are declared after m_thread
    // and would not yet be initialised when run() used them.
    m_thread = std::thread([this] {
        becomeDesktopThread("bt-bus");
        run();
    });
}

DesktopBus::~DesktopBus()
{
    {
        // run() reads this flag under the same lock with which it takes the tasks, so whatever was
        // posted before the stop still runs.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = write(m_wakeFd, &one, sizeof one);
    // The thread still polls the eventfd until it ends, so the join comes before the close.
    m_thread.join();
    close(m_wakeFd);
}

void DesktopBus::show(const DesktopNotification& notification, ActionHandler onAction)
{
    // The notification is copied because the caller's may be gone when the task runs. The lambda
    // is mutable so that the handler can be moved on out of it.
    post([this, notification, onAction = std::move(onAction)]() mutable { sendShow(notification, std::move(onAction)); });
}

void DesktopBus::close(uint64_t key)
{
    post([this, key] { sendClose(key); });
}

void DesktopBus::setInhibited(bool inhibited)
{
    post([this, inhibited] { sendInhibit(inhibited); });
}

// Posts a task of its own and waits for it; as tasks run in order, those posted earlier have run
// by then. Must not be called on the bus thread, nor from an action or token handler, which would
// wait for itself.
void DesktopBus::flush()
{
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done = false;
    post([&] {
        // Notified with the lock held: the waiter cannot return and destroy these locals until the
        // task has finished with the condition variable.
        std::lock_guard lock(doneMutex);
        done = true;
        doneChanged.notify_all();
    });
    std::unique_lock lock(doneMutex);
    doneChanged.wait(lock, [&] { return done; });
}

void DesktopBus::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    // Written after the task is queued, so a thread woken by it finds the task there. Several
    // writes before one read simply add up.
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = write(m_wakeFd, &one, sizeof one);
}

void DesktopBus::run()
{
    connect();
    while (true) {
        std::deque<std::function<void()>> tasks;
        bool stopping = false;
        {
            std::lock_guard lock(m_mutex);
            // Swapped out so that the tasks run without the lock; other threads can go on posting
            // during a slow call.
            tasks.swap(m_tasks);
            stopping = m_stopping;
        }
        // Tasks run even without a bus: a flush must still come back.
        for (auto& task : tasks) {
            task();
        }
        if (stopping) {
            break;
        }
        // Signal handlers run in here. A task they post also writes to the eventfd, so the poll
        // returns at once and the next round runs it.
        waitForWork();
    }
    // Comes before the connection is closed, since the closing calls are only queued and the flush
    // below sends them.
    closeAll();
    if (m_bus != nullptr) {
        sd_bus_flush_close_unref(m_bus);
        m_bus = nullptr;
    }
}

void DesktopBus::connect()
{
    int r = sd_bus_open_user(&m_bus);
    if (r >= 0) {
        // With no slot asked for, the match lives as long as the connection. The last argument
        // comes back as self in the static callback.
        r = sd_bus_match_signal(m_bus, nullptr, nullptr, kNotifyPath, kNotifyName, "ActionInvoked",
                                &DesktopBus::onActionInvoked, this);
    }
    if (r >= 0) {
        r = sd_bus_match_signal(m_bus, nullptr, nullptr, kNotifyPath, kNotifyName, "NotificationClosed",
                                &DesktopBus::onNotificationClosed, this);
    }
    if (r >= 0) {
        r = sd_bus_match_signal(m_bus, nullptr, nullptr, kNotifyPath, kNotifyName, "ActivationToken",
                                &DesktopBus::onActivationToken, this);
    }
    if (r < 0) {
        // unref returns null, and a null m_bus is what makes the send functions do nothing.
        // connect() runs once, so this lasts for the object's life.
        m_bus = sd_bus_unref(m_bus);
        unavailable("there is no desktop session bus (" + whyNoBus(r) +
                    "), so desktop notifications and keeping the screen awake are off");
    }
}

void DesktopBus::waitForWork()
{
    // sd_bus_wait cannot be woken by another thread, so the bus's descriptor
    // is waited on together with the request eventfd.
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {-1, 0, 0}};
    int timeoutMs = -1;
    if (m_bus != nullptr) {
        int r = 0;
        // Processed until nothing is left before polling: messages that arrived during a blocking
        // call are already in sd-bus's own queue, and the descriptor would not report them again.
        while ((r = sd_bus_process(m_bus, nullptr)) > 0) {
        }
        if (r < 0) {
            m_bus = sd_bus_flush_close_unref(m_bus);
            // Without a connection m_shown must be empty: sendClose then erases nothing, and
            // closeAll loops until the map is empty.
            m_shown.clear();
            m_inhibitCookie.reset();
            unavailable("the desktop session bus went away (" + std::string(std::strerror(-r)) +
                        "), so desktop notifications and keeping the screen awake are off");
        }
    }
    if (m_bus != nullptr) {
        fds[1].fd = sd_bus_get_fd(m_bus);
        // Asked anew each time, as sd-bus wants to write only while it has output waiting.
        fds[1].events = static_cast<short>(sd_bus_get_events(m_bus));
        uint64_t until = 0;
        // The time is absolute, in microseconds on the monotonic clock; UINT64_MAX means there is
        // none and leaves the poll unlimited.
        if (sd_bus_get_timeout(m_bus, &until) >= 0 && until != UINT64_MAX) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const uint64_t nowUs = static_cast<uint64_t>(now.tv_sec) * 1'000'000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
            // Rounded up, so 2500 µs left wait 3 ms; rounding down would turn the last fraction
            // into 0 and spin. The cap of a minute keeps the value within int, and waking early
            // only costs another round.
            timeoutMs = until <= nowUs ? 0 : static_cast<int>(std::min<uint64_t>((until - nowUs + 999) / 1000, 60'000));
        }
    }
    if (poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs) > 0 && (fds[0].revents & POLLIN) != 0) {
        // Reading sets the counter back to 0, however many posts it holds; otherwise the next poll
        // would return at once.
        uint64_t count = 0;
        [[maybe_unused]] const auto got = read(m_wakeFd, &count, sizeof count);
    }
}

// Blocks the bus thread until the reply, an error or the timeout. The caller keeps its reference
// to message and owns the one returned, hence the MessageRef around each.
sd_bus_message* DesktopBus::call(sd_bus_message* message, const char* service, const char* consequence)
{
    sd_bus_error error{};  // all empty, as SD_BUS_ERROR_NULL (a C compound literal) makes it
    sd_bus_message* reply = nullptr;
    const int r = sd_bus_call(m_bus, message, kCallTimeoutUs, &error, &reply);
    if (r < 0) {
        // Both errors mean that no program provides the service, which is told in plainer words
        // than the bus's own.
        const bool nobody = sd_bus_error_has_names(&error, SD_BUS_ERROR_SERVICE_UNKNOWN, SD_BUS_ERROR_NAME_HAS_NO_OWNER);
        const std::string why = nobody                     ? std::string("nothing on the desktop provides ") + service
                                : error.message != nullptr ? error.message
                                                           : std::strerror(-r);
        unavailable(std::string(consequence) + " (" + why + ")");
        reply = nullptr;
    }
    // Freed only after the text has been copied into why, since error.message belongs to it.
    sd_bus_error_free(&error);
    return reply;
}

void DesktopBus::sendShow(const DesktopNotification& notification, ActionHandler onAction)
{
    if (m_bus == nullptr) {
        return;
    }
    const auto shown = m_shown.find(notification.key);
    // An id still known from this run comes first; 0 falls through to the one an earlier run left.
    uint32_t replaces = shown != m_shown.end() ? shown->second.id : 0;
    // A notice that outlasts the run replaces the one an earlier run left, if
    // the same service still shows it.
    const std::string service = notification.keepAfterExit ? serviceOwner() : "";
    if (replaces == 0 && !service.empty()) {
        // Ids mean something only to the service that gave them. A restarted service has another
        // unique name, so an old id is not used on it.
        if (const auto last = readLastingNotice(); last && last->service == service) {
            replaces = last->id;
        }
    }
    MessageRef message;
    int r = sd_bus_message_new_method_call(m_bus, &message.message, kNotifyName, kNotifyPath, kNotifyName, "Notify");
    if (r >= 0) r = appendNotify(message.message, notification, replaces);
    if (r < 0) {
        return;
    }
    MessageRef reply{call(message.message, kNotifyName, "desktop notifications are off")};
    uint32_t id = 0;
    // With no id from the service, there is nothing a later close or choice could refer to, so the
    // key is forgotten.
    if (reply.message == nullptr || sd_bus_message_read(reply.message, "u", &id) < 0) {
        m_shown.erase(notification.key);
        return;
    }
    // The first action is what a click on the body chooses. With no actions it is empty, and
    // onActionInvoked then calls no handler.
    const std::string defaultId = notification.actions.empty() ? "" : notification.actions.front().id;
    m_shown[notification.key] = Shown{id, defaultId, std::move(onAction), notification.keepAfterExit};
    if (!service.empty()) {
        rememberLastingNotice({service, id});
    }
}

std::string DesktopBus::serviceOwner()
{
    sd_bus_creds* creds = nullptr;
    const char* name = nullptr;
    std::string owner;
    if (sd_bus_get_name_creds(m_bus, kNotifyName, SD_BUS_CREDS_UNIQUE_NAME, &creds) >= 0
        && sd_bus_creds_get_unique_name(creds, &name) >= 0 && name != nullptr) {
        // Copied before the unref below, because name points into creds.
        owner = name;
    }
    sd_bus_creds_unref(creds);
    return owner;
}

void DesktopBus::sendClose(uint64_t key)
{
    const auto shown = m_shown.find(key);
    if (m_bus == nullptr || shown == m_shown.end()) {
        return;
    }
    // Taken before the erase, which invalidates the iterator. Erasing now, not at
    // NotificationClosed, means a choice that arrives late finds no entry and is ignored.
    const uint32_t id = shown->second.id;
    m_shown.erase(shown);
    // Fire and forget: the service may have closed it already, and says so by an error.
    sd_bus_call_method_async(m_bus, nullptr, kNotifyName, kNotifyPath, kNotifyName, "CloseNotification", nullptr,
                             nullptr, "u", id);
}

void DesktopBus::sendInhibit(bool inhibited)
{
    // The cookie itself is the state: present means inhibited, so repeated requests do nothing.
    // After a failed Inhibit there is none, so the next true tries again and a false has nothing
    // to undo.
    if (m_bus == nullptr || inhibited == m_inhibitCookie.has_value()) {
        return;
    }
    if (!inhibited) {
        sd_bus_call_method_async(m_bus, nullptr, kSaverName, kSaverPath, kSaverName, "UnInhibit", nullptr, nullptr,
                                 "u", *m_inhibitCookie);
        m_inhibitCookie.reset();
        return;
    }
    MessageRef message;
    int r = sd_bus_message_new_method_call(m_bus, &message.message, kSaverName, kSaverPath, kSaverName, "Inhibit");
    if (r >= 0) r = sd_bus_message_append(message.message, "ss", "Brewtick", "A tea countdown is running");
    if (r < 0) {
        return;
    }
    MessageRef reply{call(message.message, kSaverName, "the screen may blank while tea steeps")};
    uint32_t cookie = 0;
    if (reply.message != nullptr && sd_bus_message_read(reply.message, "u", &cookie) >= 0) {
        m_inhibitCookie = cookie;
    }
}

void DesktopBus::closeAll()
{
    // A notification left behind would offer choices nobody answers; one that
    // tells of something past stays.
    std::erase_if(m_shown, [](const auto& entry) { return entry.second.keepAfterExit; });
    // Each sendClose erases its entry, so beginning anew at begin() is valid and the loop ends.
    while (!m_shown.empty()) {
        sendClose(m_shown.begin()->first);
    }
    sendInhibit(false);
}

void DesktopBus::unavailable(const std::string& what)
{
    // One line for the object's whole life, whichever failure comes first. Called only on the bus
    // thread, so the flag needs no lock.
    if (!m_reported) {
        m_reported = true;
        std::fprintf(stderr, "brewtick: %s\n", what.c_str());
    }
}

// Runs on the bus thread, inside sd_bus_process or the final flush's connection work at most, and
// returns 0 also for a message it cannot read. The entry stays in m_shown, as NotificationClosed
// is what removes it.
int DesktopBus::onActionInvoked(sd_bus_message* message, void* self, sd_bus_error* error)
{
    (void)error;
    auto& bus = *static_cast<DesktopBus*>(self);
    uint32_t id = 0;
    const char* action = nullptr;
    if (sd_bus_message_read(message, "us", &id, &action) < 0) {
        return 0;
    }
    for (const auto& [key, shown] : bus.m_shown) {
        if (shown.id == id) {
            // A copy: the handler may close this very notification.
            const ActionHandler handler = shown.onAction;
            // With first action "a", both "default" and "a" reach the handler as "a"; other ids
            // pass unchanged.
            const std::string chosen = std::strcmp(action, kDefaultAction) == 0 ? shown.defaultAction : action;
            if (handler && !chosen.empty()) {
                handler(chosen);
            }
            break;
        }
    }
    return 0;
}

int DesktopBus::onActivationToken(sd_bus_message* message, void* self, sd_bus_error* error)
{
    (void)error;
    auto& bus = *static_cast<DesktopBus*>(self);
    uint32_t id = 0;
    const char* token = nullptr;
    if (sd_bus_message_read(message, "us", &id, &token) < 0 || !bus.m_onActivationToken) {
        return 0;
    }
    // Only for our own notifications: a token of another program's is not ours to use.
    const bool ours = std::ranges::any_of(bus.m_shown, [id](const auto& entry) { return entry.second.id == id; });
    if (ours && std::strlen(token) <= kTokenLimit) {
        bus.m_onActivationToken(token);
    }
    return 0;
}

int DesktopBus::onNotificationClosed(sd_bus_message* message, void* self, sd_bus_error* error)
{
    (void)error;
    auto& bus = *static_cast<DesktopBus*>(self);
    uint32_t id = 0;
    uint32_t reason = 0;
    // The reason is read but not used: expired, dismissed and closed by a call all end the entry
    // alike. After sendClose the entry is already gone and nothing matches.
    if (sd_bus_message_read(message, "uu", &id, &reason) < 0) {
        return 0;
    }
    std::erase_if(bus.m_shown, [id](const auto& entry) { return entry.second.id == id; });
    return 0;
}

}  // namespace bt::host::sdl
