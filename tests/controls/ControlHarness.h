// ControlHarness.h: a user-interface thread with one full-screen host window
// for the controls under test, the device driver to tap and type at them, and
// a record of the notifications the host receives from its children.
//
// Controls live on the UI thread, as they do in the program, so that modal
// loops (drop-down lists, dialogs, message boxes) run there while the test
// thread injects input and settles the platform.
#pragma once

#include "tests/support/DeviceDriver.h"

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace bt::test {

// One WM_COMMAND or WM_NOTIFY the host received.
struct Notice {
    UINT msg;
    int id;
    int code;  // HIWORD(wParam) of WM_COMMAND, NMHDR::code of WM_NOTIFY (as int)
    bool operator==(const Notice&) const = default;
};
std::string describe(const Notice& n);

class ControlHarness {
public:
    ControlHarness();
    ~ControlHarness();
    ControlHarness(const ControlHarness&) = delete;
    ControlHarness& operator=(const ControlHarness&) = delete;

    HWND host() const { return m_host; }
    // Runs fn on the UI thread and waits for it.
    void run(const std::function<void()>& fn);
    // Runs fn on the UI thread later (for modal loops), then settles.
    void post(std::function<void()> fn);
    // A child control of the host, made on the UI thread.
    HWND create(LPCWSTR cls, LPCWSTR text, DWORD style, RECT rect, int id, DWORD exStyle = 0);

    // With BREWTICK_CONTROLS_SHOTS set to a folder, writes the screen there as <name>.png.
    void screenshot(const std::string& name) const;

    std::vector<Notice> notices() const;
    void clearNotices();
    // Called on the UI thread for each WM_COMMAND/WM_NOTIFY after it is recorded;
    // a true result returns `result` from the host's procedure.
    std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)> onNotice;
    // When set, the host answers WM_CTLCOLORSTATIC with this brush and text colour.
    HBRUSH staticBrush = nullptr;
    COLORREF staticText = 0;

    DeviceDriver driver;

private:
    static LRESULT hostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static DWORD threadMain(LPVOID self);

    mutable std::mutex m_mutex;
    std::vector<Notice> m_notices;
    HANDLE m_ready = nullptr;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    HWND m_host = nullptr;
};

// The screen's pixel as 0x00RRGGBB, and a COLORREF in that form.
uint32_t rgbOf(COLORREF c);
uint32_t sysRgb(int index);

// The leftmost and rightmost columns inside rect whose pixels differ from `background`; {-1,-1} when none.
std::pair<int, int> inkColumns(const RECT& screenRect, uint32_t background);

}  // namespace bt::test
