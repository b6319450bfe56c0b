// NotifyShell.cpp: the notification thread, its control window, and what
// adding, removing, choosing and hiding do to the bubbles and their windows.
#include "platform/shell/notify/NotifyShell.h"

#include "platform/shell/notify/BubbleWindow.h"
#include "platform/shell/notify/DesktopTwin.h"
#include "platform/shell/notify/ShellBars.h"

#include "platform/graphics/HandleTable.h"
#include "platform/graphics/Images.h"
#include "platform/host/Device.h"
#include "platform/shell/Shell.h"

#include <api/gdi.h>
#include <api/kernel.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace bt::shell::notify {

namespace {

// Keeps the list of bubbles on one thread of its own and has other threads reach it through
// messages to a control window. Adding, removing and taking a snapshot block in SendMessage until
// the work is done, while desktop choices, soft keys and screen turns are posted. A change to the
// list ends in relayout, which places the title icons, and a change of what is visible ends in
// updateStrip, which gives the soft-key strip to the newest visible bubble. Bubbles are named by
// serial wherever a message or callback may arrive after they are gone.
constexpr const char16_t* kControlClass = u"BtNotifyControl";
// Control-window messages; each runs one operation on the notification thread.
constexpr UINT kMsgAdd = WM_APP + 1;            // lParam: NotificationRecord*, result: LRESULT
constexpr UINT kMsgRemove = WM_APP + 2;         // lParam: const NotificationKey*
constexpr UINT kMsgSnapshot = WM_APP + 3;       // lParam: std::vector<ShownBubble>*
constexpr UINT kMsgDesktopAction = WM_APP + 4;  // wParam: serial, lParam: command
constexpr UINT kMsgSoftKey = WM_APP + 5;        // wParam: 0 left, 1 right
constexpr UINT kMsgStop = WM_APP + 6;
constexpr UINT kMsgScreenTurned = WM_APP + 7;

// Set once the thread can take messages and cleared at exit, so a null here means there is no
// shell to ask.
std::atomic<NotifyShell*> g_running{nullptr};

// Lives on the constructor's stack; the new thread copies it before it signals ready.
struct ThreadStart {
    NotifyShell* shell;
    HANDLE ready;
};

// The bubble shows at once unless it asks to go straight to the title bar.
bool showsAtOnce(const NotificationRecord& record)
{
    // Iconic priority wins over both flags, so even a forced message waits in the title bar.
    if (record.priority == SHNP_ICONIC) {
        return false;
    }
    // SHNF_FORCEMESSAGE overrides SHNF_STRAIGHTTOTRAY: with both set the bubble still shows at
    // once.
    return !(record.flags & SHNF_STRAIGHTTOTRAY) || (record.flags & SHNF_FORCEMESSAGE);
}

// Scaling to the icon's own size yields a separate icon that the shell can destroy on its own
// account. A handle that is not an icon gives null, and the bubble then gets no title icon.
HICON copyIcon(HICON icon)
{
    const auto image = gfx::HandleTable::instance().findAs<gfx::IconObject>(icon, gfx::ObjectKind::Icon);
    return image ? gfx::createScaledIcon(icon, image->width, image->height) : nullptr;
}

// Hidden or null windows report an all-zero rectangle, which the snapshot passes on as "not on
// screen".
RECT windowRect(HWND hwnd)
{
    RECT rect{};
    if (hwnd != nullptr && IsWindowVisible(hwnd)) {
        GetWindowRect(hwnd, &rect);
    }
    return rect;
}

// Also raises the window above other topmost ones, so the order of calls decides which bubble is
// in front. It does so without taking the activation from the program in use.
void placeTopmost(HWND hwnd, const RECT& rect)
{
    SetWindowPos(hwnd, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

}  // namespace

NotifyShell& NotifyShell::instance()
{
    // Never destroyed: whatever calls in late during exit finds it stopped.
    static NotifyShell* const shell = new NotifyShell();
    return *shell;
}

NotifyShell* NotifyShell::running() { return g_running.load(); }

NotifyShell::NotifyShell()
{
    // Made before the exit handler is registered, so they are destroyed after it ran.
    gfx::HandleTable::instance();
    host::Device::instance();
    // The event is manual-reset and starts unsignalled, so the wait below works even if the thread
    // signals first.
    ThreadStart start{this, CreateEvent(nullptr, TRUE, FALSE, nullptr)};
    m_thread = CreateThread(nullptr, 0, threadMain, &start, 0, nullptr);
    assert(m_thread != nullptr);
    // Waiting here keeps start alive while the thread reads it, and guarantees that m_control is
    // set before add or remove sends to it.
    WaitForSingleObject(start.ready, INFINITE);
    CloseHandle(start.ready);
    g_running.store(this);
    // The exchange clears g_running before stopping, so running() returns null from then on and
    // callers who go through it do not send to a stopping thread.
    std::atexit([] {
        if (NotifyShell* shell = g_running.exchange(nullptr)) {
            shell->stop();
        }
    });
}

// The send returns once the control window has posted its quit message; the wait then lets the
// thread leave its loop before the handle is closed.
void NotifyShell::stop()
{
    SendMessage(m_control, kMsgStop, 0, 0);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
}

// Creates the control window on this thread, since a window's messages are handled by the thread
// that made it. The bubble windows are created while handling those messages and so belong here
// too.
DWORD NotifyShell::threadMain(LPVOID param)
{
    const ThreadStart start = *static_cast<ThreadStart*>(param);
    WNDCLASSW wc{};
    wc.lpfnWndProc = controlProc;
    wc.lpszClassName = kControlClass;
    RegisterClass(&wc);
    start.shell->m_control = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kControlClass, u"", WS_POPUP, 0, 0,
                                            0, 0, nullptr, nullptr, nullptr, nullptr);
    // Until this is set, controlProc has no shell and hands the creation messages to
    // DefWindowProc.
    SetWindowLongPtr(start.shell->m_control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(start.shell));
    // The shell calls this on its own thread once the bars have their new places.
    const HWND control = start.shell->m_control;
    shell::addLayoutListener([control] { PostMessage(control, kMsgScreenTurned, 0, 0); });
    // Comes last in the setup: from here on the constructor may return and other threads may send.
    SetEvent(start.ready);
    MSG msg;
    // GetMessage returns 0 for the quit message and -1 on failure; the comparison ends the loop
    // for both.
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

// The pointers in lParam for add, remove and snapshot belong to the sender, who stays blocked
// until the handler returns. Those messages must therefore be sent and not posted.
LRESULT NotifyShell::controlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* shell = reinterpret_cast<NotifyShell*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (shell == nullptr) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case kMsgAdd:
        return shell->onAdd(*reinterpret_cast<NotificationRecord*>(lParam));
    case kMsgRemove:
        return shell->onRemove(*reinterpret_cast<const NotificationKey*>(lParam));
    case kMsgSnapshot:
        shell->onSnapshot(*reinterpret_cast<std::vector<ShownBubble>*>(lParam));
        return 0;
    case kMsgDesktopAction: {
        const Bubble* bubble = shell->find(static_cast<uint64_t>(wParam));
        // The bubble may have been removed or replaced between the user's pick and this message,
        // and the pick is then dropped.
        if (bubble != nullptr) {
            // A desktop action carries just a command, so a soft key with that command is looked
            // up to apply its hide or stay-open flags. Without one, the choice counts as a link or
            // button of the body and leaves the bubble as it is.
            const SoftKey* key = bubble->record.softKeyFor(static_cast<WPARAM>(lParam));
            shell->choose(bubble->serial, static_cast<WPARAM>(lParam),
                          key != nullptr ? std::optional<DWORD>(key->flags) : std::nullopt);
        }
        return 0;
    }
    case kMsgSoftKey:
        shell->chooseSoftKey(wParam);
        return 0;
    case kMsgScreenTurned:
        shell->onScreenTurned();
        return 0;
    case kMsgStop:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The record is this call's own copy, and onAdd moves its contents out while the call is blocked.
LRESULT NotifyShell::add(NotificationRecord record)
{
    return SendMessage(m_control, kMsgAdd, 0, reinterpret_cast<LPARAM>(&record));
}

LRESULT NotifyShell::remove(const NotificationKey& key)
{
    return SendMessage(m_control, kMsgRemove, 0, reinterpret_cast<LPARAM>(&key));
}

std::vector<ShownBubble> NotifyShell::snapshot()
{
    std::vector<ShownBubble> out;
    SendMessage(m_control, kMsgSnapshot, 0, reinterpret_cast<LPARAM>(&out));
    return out;
}

// The pointer holds until the bubble is destroyed, so code that calls choose or destroy has to
// look it up again afterwards.
Bubble* NotifyShell::find(uint64_t serial)
{
    for (const auto& bubble : m_bubbles) {
        if (bubble->serial == serial) {
            return bubble.get();
        }
    }
    return nullptr;
}

// A record whose key is already present replaces the old bubble instead of updating it. The new
// one gets a fresh serial, so late timer messages or desktop picks meant for the old one find
// nothing.
LRESULT NotifyShell::onAdd(NotificationRecord& record)
{
    bool hadTwin = false;
    const auto old = std::find_if(m_bubbles.begin(), m_bubbles.end(),
                                  [&record](const auto& b) { return b->record.key == record.key; });
    if (old != m_bubbles.end()) {
        hadTwin = (*old)->desktopTwin;
        // When both records carry the same handle, destroying the old bubble would otherwise
        // destroy the icon the new one is about to copy.
        if ((*old)->record.programIcon == record.programIcon) {
            (*old)->record.programIcon = nullptr;  // the new bubble owns it now
        }
        // The desktop notification is left standing for now, since showing the new bubble may post
        // another under the same key.
        destroy(old, Twin::Keep);
    }
    auto bubble = std::make_unique<Bubble>();
    bubble->serial = m_nextSerial++;
    bubble->icon = copyIcon(record.programIcon);
    bubble->record = std::move(record);
    bubble->window = createBubbleWindow(bubble->serial);
    if (bubble->icon != nullptr) {
        bubble->iconWindow = createTitleIcon(bubble->serial);
    }
    // The reference stays good through the push because the vector holds pointers to bubbles, not
    // the bubbles themselves.
    Bubble& added = *bubble;
    m_bubbles.push_back(std::move(bubble));
    relayout();
    if (showsAtOnce(added.record)) {
        show(added);
    } else {
        updateStrip();
    }
    // The old notification was kept but the new bubble did not post its own, either because it
    // went straight to the title bar or because the device is in front, so it is closed here.
    if (hadTwin && !added.desktopTwin) {
        host::Device::instance().host().closeDesktopNotification(added.record.key.hash());
    }
    return S_OK;
}

LRESULT NotifyShell::onRemove(const NotificationKey& key)
{
    const auto it = std::find_if(m_bubbles.begin(), m_bubbles.end(),
                                 [&key](const auto& b) { return b->record.key == key; });
    if (it == m_bubbles.end()) {
        return E_FAIL;
    }
    destroy(it, Twin::Close);
    return S_OK;
}

// Requires an iterator to a listed bubble, and leaves every pointer or reference to that bubble
// dangling.
void NotifyShell::destroy(std::vector<std::unique_ptr<Bubble>>::iterator it, Twin twin)
{
    // Taken out of the list before its windows go, so messages sent during DestroyWindow no longer
    // find it, and relayout and updateStrip count the remaining bubbles only. The local pointer
    // keeps it alive until the end.
    std::unique_ptr<Bubble> bubble = std::move(*it);
    m_bubbles.erase(it);
    if (bubble->desktopTwin && twin == Twin::Close) {
        host::Device::instance().host().closeDesktopNotification(bubble->record.key.hash());
    }
    DestroyWindow(bubble->window);
    if (bubble->iconWindow != nullptr) {
        DestroyWindow(bubble->iconWindow);
    }
    if (bubble->icon != nullptr) {
        DestroyIcon(bubble->icon);
    }
    if (bubble->record.programIcon != nullptr) {
        DestroyIcon(bubble->record.programIcon);
    }
    relayout();
    updateStrip();
}

// Also called for a bubble brought back from its title icon: it gets a new place in the showing
// order, a fresh layout for the current screen and its full display time again.
void NotifyShell::show(Bubble& bubble)
{
    bubble.visible = true;
    // The counter only grows, so the bubble shown last has the highest number and takes the soft
    // keys.
    bubble.shownOrder = ++m_showCounter;
    placeTopmost(bubble.window, layoutBubble(bubble, currentLayout()));
    InvalidateRect(bubble.window, nullptr, FALSE);
    startDurationTimer(bubble);
    updateStrip();
    host::Host& host = host::Device::instance().host();
    if (!host.deviceInFront()) {
        // The callback keeps the window handle and the serial, not the bubble, which may be
        // destroyed before the user picks an action.
        const HWND control = m_control;
        const uint64_t serial = bubble.serial;
        host.showDesktopNotification(desktopTwinOf(bubble.record, bubble.icon),
                                     [control, serial](const std::string& actionId) {
                                         // Runs on a host thread: the choice is made on ours.
                                         if (const std::optional<int> command = commandOfAction(actionId)) {
                                             PostMessage(control, kMsgDesktopAction, static_cast<WPARAM>(serial),
                                                         static_cast<LPARAM>(*command));
                                         }
                                     });
        bubble.desktopTwin = true;
    }
}

// The bubble stays in the list with its title icon and can be shown again; destroy is what removes
// it.
void NotifyShell::conceal(Bubble& bubble)
{
    bubble.visible = false;
    // A press begun before hiding must not complete or appear inverted when the bubble comes back.
    bubble.pressed.reset();
    stopDurationTimer(bubble);
    ShowWindow(bubble.window, SW_HIDE);
    // Runs after visible is cleared, so the strip passes to the next newest visible bubble or
    // disappears.
    updateStrip();
    if (bubble.desktopTwin) {
        bubble.desktopTwin = false;
        host::Device::instance().host().closeDesktopNotification(bubble.record.key.hash());
    }
}

// Hide is tested first and wins when both flags are set; with neither flag the bubble is
// destroyed. The caller must not use the bubble after this returns.
void NotifyShell::apply(Bubble& bubble, DWORD softKeyFlags)
{
    if (softKeyFlags & NOTIF_SOFTKEY_FLAGS_HIDE) {
        conceal(bubble);
    } else if (!(softKeyFlags & NOTIF_SOFTKEY_FLAGS_STAYOPEN)) {
        const auto it = std::find_if(m_bubbles.begin(), m_bubbles.end(),
                                     [&bubble](const auto& b) { return b.get() == &bubble; });
        destroy(it, Twin::Close);
    }
}

void NotifyShell::choose(uint64_t serial, WPARAM command, std::optional<DWORD> softKeyFlags)
{
    Bubble* bubble = find(serial);
    if (bubble == nullptr) {
        return;
    }
    // Read now because apply may destroy the bubble that holds it.
    const HWND sink = bubble->record.sink;
    // The bubble reacts first: the sink's handler may remove or replace it.
    if (softKeyFlags) {
        apply(*bubble, *softKeyFlags);
    }
    // The sink may have been destroyed since the notification was added. The send waits for its
    // handler, so the notification thread stands still until the handler returns.
    if (sink != nullptr && IsWindow(sink)) {
        SendMessage(sink, WM_COMMAND, command, 0);
    }
}

void NotifyShell::chooseSoftKey(std::size_t index)
{
    const Bubble* owner = softKeyOwner();
    // The posted key press may arrive after the owning bubble has gone, or after another bubble
    // without soft keys has come to the front.
    if (owner == nullptr || index >= owner->record.softKeys.size()) {
        return;
    }
    const SoftKey key = owner->record.softKeys[index];
    // An untitled soft key does nothing; its press has already been taken by the filter.
    if (!key.title.empty()) {
        choose(owner->serial, key.command, key.flags);
    }
}

void NotifyShell::toggle(uint64_t serial)
{
    if (Bubble* bubble = find(serial)) {
        if (bubble->visible) {
            conceal(*bubble);
        } else {
            show(*bubble);
        }
    }
}

// Unlike toggle it does nothing for a hidden bubble, so a late timer cannot bring one back.
void NotifyShell::hide(uint64_t serial)
{
    if (Bubble* bubble = find(serial); bubble != nullptr && bubble->visible) {
        conceal(*bubble);
    }
}

// Finds the newest visible bubble first and checks for soft keys afterwards. If bubble 1 has soft
// keys and bubble 2, shown later, has none, there is no owner until bubble 2 is hidden; then
// bubble 1 owns them again.
const Bubble* NotifyShell::softKeyOwner() const
{
    const Bubble* top = nullptr;
    for (const auto& bubble : m_bubbles) {
        if (bubble->visible && (top == nullptr || bubble->shownOrder > top->shownOrder)) {
            top = bubble.get();
        }
    }
    return top != nullptr && top->record.form == RecordForm::WithSoftKeys ? top : nullptr;
}

void NotifyShell::relayout()
{
    const ScreenLayout bars = currentLayout();
    std::size_t slot = 0;
    for (const auto& bubble : m_bubbles) {
        if (bubble->iconWindow != nullptr) {
            // Slots count icons, not bubbles: if the first and third of three bubbles have icons,
            // they take slots 0 and 1, and 2 is reported to the shell.
            placeTopmost(bubble->iconWindow, iconRect(bars, slot++));
        }
    }
    shell::setTitleIconsShown(slot);
}

void NotifyShell::onScreenTurned()
{
    relayout();
    // Placed again in the order they were shown, so the newest stays in front.
    std::vector<Bubble*> shown;
    for (const auto& bubble : m_bubbles) {
        if (bubble->visible) {
            shown.push_back(bubble.get());
        }
    }
    std::sort(shown.begin(), shown.end(), [](const Bubble* a, const Bubble* b) { return a->shownOrder < b->shownOrder; });
    const ScreenLayout bars = currentLayout();
    for (Bubble* bubble : shown) {
        // The body is laid out anew because the width may have changed, and its word wrapping and
        // height with it.
        placeTopmost(bubble->window, layoutBubble(*bubble, bars));
        InvalidateRect(bubble->window, nullptr, FALSE);
    }
    // Moves the strip to the menu bar's new place and puts it above the bubbles just raised.
    updateStrip();
}

// Has to run after each change to visibility or to the list. It also tells filterKey, through
// m_stripShowing, whether new F1 and F2 presses belong to the strip.
void NotifyShell::updateStrip()
{
    if (softKeyOwner() == nullptr) {
        if (m_strip != nullptr) {
            ShowWindow(m_strip, SW_HIDE);
        }
        m_stripShowing.store(nullptr);
        return;
    }
    if (m_strip == nullptr) {
        // Made on first need and then reused; it is hidden rather than destroyed when no bubble
        // owns soft keys.
        m_strip = createSoftKeyStrip();
    }
    placeTopmost(m_strip, currentLayout().menuBar);
    InvalidateRect(m_strip, nullptr, FALSE);
    m_stripShowing.store(m_strip);
    installKeyFilter();
}

void NotifyShell::installKeyFilter()
{
    // Filters run newest first: coming back on top keeps F1/F2 ours while the
    // strip covers the menu bar, whoever filtered keys since.
    if (m_filter != 0) {
        win::removeInputFilter(m_filter);
    }
    // Capturing this is sound because the shell object is never destroyed.
    m_filter = win::addInputFilter([this](MSG& msg) { return filterKey(msg); });
}

// Returns true to swallow a key. It touches atomics and posts a message, leaving the bubbles
// themselves to the notification thread.
bool NotifyShell::filterKey(MSG& msg)
{
    if ((msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) || (msg.wParam != VK_F1 && msg.wParam != VK_F2)) {
        return false;
    }
    // Each key has its own bit, F1 is 1 and F2 is 2, so both may be held at once.
    const uint32_t bit = msg.wParam == VK_F1 ? 1u : 2u;
    // Tested before the strip's state, since the press may already have closed the bubble and
    // hidden the strip. With both keys held the mask is 3; releasing F1 leaves 2, and the old
    // value 3 & 1 says the release is ours.
    if (msg.message == WM_KEYUP) {
        // Only the release of a press we took: the menu bar must not see half a key.
        return (m_swallowedKeys.fetch_and(~bit) & bit) != 0;
    }
    if ((m_swallowedKeys.load() & bit) != 0) {
        return true;  // auto-repeat of a press already taken
    }
    if (m_stripShowing.load() == nullptr) {
        return false;
    }
    // Marked before posting, so repeats and the release are swallowed however quickly the choice
    // is carried out.
    m_swallowedKeys.fetch_or(bit);
    PostMessage(m_control, kMsgSoftKey, msg.wParam == VK_F1 ? 0 : 1, 0);
    return true;
}

// Describes the bubbles in the order they were added, with rectangles in screen pixels. Whatever
// is not on screen keeps an empty rectangle.
void NotifyShell::onSnapshot(std::vector<ShownBubble>& out)
{
    const ScreenLayout bars = currentLayout();
    const Bubble* owner = softKeyOwner();
    for (const auto& bubble : m_bubbles) {
        const NotificationRecord& record = bubble->record;
        ShownBubble view;
        view.clsid = record.key.clsid;
        view.id = record.key.id;
        view.cbStruct = record.form == RecordForm::WithSoftKeys ? SHNOTIFICATIONDATA_SIZE_WITH_SOFTKEYS
                                                                : SHNOTIFICATIONDATA_SIZE_WITHOUT_SOFTKEYS;
        view.title = record.title;
        view.html = record.html;
        view.sink = record.sink;
        view.visible = bubble->visible;
        view.bubbleRect = windowRect(bubble->window);
        view.iconRect = windowRect(bubble->iconWindow);
        if (const auto image =
                gfx::HandleTable::instance().findAs<gfx::IconObject>(bubble->icon, gfx::ObjectKind::Icon)) {
            view.iconWidth = image->width;
            view.iconHeight = image->height;
        }
        if (record.form == RecordForm::WithSoftKeys) {
            for (std::size_t i = 0; i < 2; ++i) {
                const SoftKey& key = record.softKeys[i];
                view.softKeys[i] = {key.title, key.command, key.flags,
                                    owner == bubble.get() ? stripKeyRect(bars, i) : RECT{}};
            }
        }
        const RECT origin = view.bubbleRect;
        for (const Choice& choice : record.document.choices()) {
            ShownBubble::Choice shown{choice.command, choice.label, RECT{}};
            for (const Piece& piece : bubble->layout.pieces()) {
                // The first matching piece gives the rectangle, even if the choice has further
                // pieces. Text pieces are passed over because they are not choices.
                if (bubble->visible && piece.command == choice.command && piece.kind != Piece::Kind::Text) {
                    shown.rect = piece.rect;
                    // Adds the window's corner and the body's origin to the piece: a piece at x 10
                    // in a body starting at 7, in a window at 3, lies at 20 on the screen.
                    OffsetRect(&shown.rect, origin.left + bubble->bodyOrigin.left,
                               origin.top + bubble->bodyOrigin.top);
                    break;
                }
            }
            view.choices.push_back(std::move(shown));
        }
        out.push_back(std::move(view));
    }
}

std::vector<ShownBubble> shownBubbles()
{
    // Uses running() rather than instance(), so merely asking does not start the notification
    // thread.
    NotifyShell* shell = NotifyShell::running();
    return shell != nullptr ? shell->snapshot() : std::vector<ShownBubble>{};
}

}  // namespace bt::shell::notify
