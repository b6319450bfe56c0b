// NotifyFixture.h: a fresh headless device (density, system version and host
// chosen by the test) with the manual clock, the shell, and a program window
// on a user-interface thread of its own that records the commands and keys it
// receives: the bubbles' sink.
#pragma once

#include "platform/host/Device.h"
#include "platform/shell/notify/NotifyTesting.h"
#include "tests/support/DeviceDriver.h"
#include "tests/windowing/MessageRecorder.h"
#include "tests/windowing/UiThread.h"

#include <aygshell.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bt::test {

extern const CLSID kTestClass;
constexpr WPARAM kOpen = 32782;
constexpr WPARAM kHide = 32783;

// Installs the device before anything else of the bench touches it.
struct NotifyDevice {
    NotifyDevice(int dpi, std::unique_ptr<host::Host> host);
};

// The bubble record as the program fills it; the strings live here.
struct TestRecord {
    std::u16string title = u"Brewtick Notification";
    std::u16string html;
    std::u16string open = u"Open";
    std::u16string hide = u"Hide";
    SHNOTIFICATIONDATA data{};

    // 56 bytes: "Open" a link and "Hide" a button inside the HTML.
    static TestRecord withChoices(HWND sink, const std::u16string& body = u"Your tea is ready.");
    // 88 bytes: the body alone, "Open" and "Hide" on the soft keys with these flags.
    static TestRecord withSoftKeys(HWND sink, DWORD flags = NOTIF_SOFTKEY_FLAGS_HIDE,
                                   const std::u16string& body = u"Your tea is ready.");
    SHNOTIFICATIONDATA* get();  // points the record's strings at ours
};

// An opaque square of one colour whose top-left pixel is transparent.
HICON makeIcon(int size, COLORREF color);
bool iconIsAlive(HICON icon);  // its handle still names an icon

class BubbleBench {
public:
    explicit BubbleBench(int dpi = 96, std::unique_ptr<host::Host> host = nullptr);
    ~BubbleBench();

    LRESULT add(TestRecord& record);  // SHNotificationAdd, then the platform settles
    LRESULT remove(DWORD id);
    std::vector<shell::notify::ShownBubble> bubbles() const { return shell::notify::shownBubbles(); }
    shell::notify::ShownBubble only() const;  // the one bubble there must be

    void tap(const RECT& r);          // at its centre
    std::vector<WPARAM> commands() const;  // WM_COMMAND wParams the frame received, in order
    std::vector<WPARAM> keysDown() const;  // WM_KEYDOWN wParams the frame received
    int scale(int v) const { return (v * m_dpi + 48) / 96; }

    int m_dpi;
    NotifyDevice m_device;
    DeviceDriver driver;
    MessageRecorder rec;
    HWND frame = nullptr;
    std::optional<UiThread> ui;
};

}  // namespace bt::test
