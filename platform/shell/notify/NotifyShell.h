// NotifyShell.h: the shell's notifications and the thread their windows live on.
//
// Bubbles are added and removed from any thread (the program's countdown
// thread adds, its user-interface thread removes), but their windows need
// one thread that outlives those callers: the notification thread, started
// on first use and stopped at exit, owns every bubble window, the soft-key
// strip and the title-bar icons. The public calls cross to it by SendMessage,
// so all state below is touched on that thread alone.
#pragma once

#include "platform/shell/notify/BubbleLayout.h"
#include "platform/shell/notify/NotificationRecord.h"
#include "platform/shell/notify/NotifyTesting.h"

#include "platform/windowing/Windowing.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace bt::shell::notify {

struct Bubble {
    uint64_t serial = 0;
    NotificationRecord record;
    HICON icon = nullptr;  // the shell's copy of the program's icon
    bool visible = false;
    bool desktopTwin = false;
    HWND window = nullptr;
    HWND iconWindow = nullptr;
    BubbleLayout layout;
    RECT bodyOrigin{};  // body's top-left inside the bubble (left, top used)
    std::optional<std::size_t> pressed;
    uint64_t shownOrder = 0;  // the bubble shown last is on top
};

class NotifyShell {
public:
    // Starts the notification thread on first use.
    static NotifyShell& instance();
    // The shell if its thread runs already, else null: removing needs no thread.
    static NotifyShell* running();

    // Any thread. Results as SHNotificationAdd/Remove return them.
    LRESULT add(NotificationRecord record);
    LRESULT remove(const NotificationKey& key);
    std::vector<ShownBubble> snapshot();

    // Notification thread: what the windows report.
    Bubble* find(uint64_t serial);
    // A link or button of the body, a desktop action, or a soft key (by its
    // command): the bubble reacts as the choice says, then the sink hears it.
    void choose(uint64_t serial, WPARAM command, std::optional<DWORD> softKeyFlags);
    void chooseSoftKey(std::size_t index);
    void toggle(uint64_t serial);   // a tap on its title-bar icon
    void hide(uint64_t serial);     // its display time ran out
    const Bubble* softKeyOwner() const;  // the bubble whose keys the strip shows

    HWND controlWindow() const { return m_control; }

private:
    NotifyShell();
    static DWORD threadMain(LPVOID start);
    static LRESULT controlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    LRESULT onAdd(NotificationRecord& record);
    LRESULT onRemove(const NotificationKey& key);
    void onSnapshot(std::vector<ShownBubble>& out);
    enum class Twin { Close, Keep };
    void destroy(std::vector<std::unique_ptr<Bubble>>::iterator it, Twin twin);
    void apply(Bubble& bubble, DWORD softKeyFlags);
    void show(Bubble& bubble);
    void conceal(Bubble& bubble);
    void relayout();
    void onScreenTurned();
    void updateStrip();
    void installKeyFilter();
    bool filterKey(MSG& msg);

    // At exit, before the statics it paints with go: the thread ends and the
    // shell stops answering.
    void stop();

    HANDLE m_thread = nullptr;
    HWND m_control = nullptr;
    HWND m_strip = nullptr;
    std::vector<std::unique_ptr<Bubble>> m_bubbles;  // oldest first
    uint64_t m_nextSerial = 1;
    uint64_t m_showCounter = 0;

    // Read by the key filter on the program's thread.
    std::atomic<HWND> m_stripShowing{nullptr};
    std::atomic<uint32_t> m_swallowedKeys{0};  // bit 0: F1 down taken, bit 1: F2
    win::FilterId m_filter = 0;
};

}  // namespace bt::shell::notify
