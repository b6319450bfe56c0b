// ShellFixture.h: a fresh headless device at a chosen density with the manual
// clock, a platform user-interface thread that pumps its queue, and windows
// on it that record what they receive.
//
// Test code runs on the test thread and injects input there; ui.run() runs a
// step on the user-interface thread (window creation, calls that must be made
// by the window's own thread) and returns its result.
#pragma once

#include "tests/support/DeviceDriver.h"
#include "tests/windowing/MessageRecorder.h"

#include <windows.h>

#include <functional>
#include <string>

namespace bt::test {

// Installs the device before anything else of the fixture touches it.
struct DeviceAtDensity {
    // clock: the title bar's BREWTICK_CLOCK; nullptr: the wall clock.
    DeviceAtDensity(int dpi, const char* clock);
};

class UiLoop {
public:
    UiLoop();
    ~UiLoop();
    UiLoop(const UiLoop&) = delete;
    UiLoop& operator=(const UiLoop&) = delete;

    void run(const std::function<void()>& step);
    template <typename F>
    auto call(F f) -> decltype(f())
    {
        decltype(f()) result{};
        run([&] { result = f(); });
        return result;
    }

private:
    HANDLE m_thread = nullptr;
    HANDLE m_ready = nullptr;
    DWORD m_id = 0;
    HWND m_runner = nullptr;
};

class ShellTest {
public:
    explicit ShellTest(int dpi = 96, const char* clock = "09:59");

    // A visible program window (WS_CAPTION popup with extra styles), active.
    HWND createProgramWindow(const std::string& name, const std::u16string& title, DWORD exStyle = 0);
    // Its bar from menu resource `menu` of the program's resources (0: an empty bar).
    HWND createBar(HWND parent, UINT menu);

    int width() const;
    int height() const;
    int scale(int v) const { return (v * m_dpi + 48) / 96; }
    RECT barRect() const { return RECT{0, height() - scale(26), width(), height()}; }

    // Pixels of the screen inside r.
    std::vector<uint32_t> pixels(const RECT& r) const;
    void screenshot(const std::string& name) const;  // into the test's output folder

    int m_dpi;
    DeviceAtDensity m_device;
    DeviceDriver driver;
    MessageRecorder rec;
    UiLoop ui;
};

}  // namespace bt::test
