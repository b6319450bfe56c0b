// ShellFixture.cpp: the device, the user-interface thread and its runner window.
#include "tests/shell/ShellFixture.h"

#include "platform/host/Device.h"
#include "platform/kernel/Wait.h"

#include <aygshell.h>

#include <gtest/gtest.h>

namespace bt::test {

DeviceAtDensity::DeviceAtDensity(int dpi, const char* clock)
{
    host::Profile profile;
    profile.dpi = dpi;
    // The logical screen stays 240 by 320 at every density: 96 dpi gives 240 by 320 pixels, 192
    // dpi gives 480 by 640.
    profile.screenWidth = 240 * dpi / 96;
    profile.screenHeight = 320 * dpi / 96;
    host::Device::install(std::make_unique<host::Host>(), profile);
    // The environment outlives a fixture, so a null clock has to unset the variable; otherwise the
    // value set by an earlier test would still apply.
    if (clock != nullptr) {
        setenv("BREWTICK_CLOCK", clock, 1);
    } else {
        unsetenv("BREWTICK_CLOCK");
    }
}

namespace {

constexpr UINT kRunStep = WM_APP + 1;

LRESULT CALLBACK runnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // lParam is the address of the function that UiLoop::run() was given. It stays valid here
    // because run() waits in SendMessage until this returns.
    if (msg == kRunStep) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Lives on the constructor's stack, so the new thread may read it only until it signals ready.
struct Start {
    UiLoop* loop;
    HWND* runner;
    HANDLE ready;
};

}  // namespace

UiLoop::UiLoop()
{
    m_ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    Start start{this, &m_runner, m_ready};
    m_thread = CreateThread(
        nullptr, 0,
        [](LPVOID param) -> DWORD {
            const Start* s = static_cast<Start*>(param);
            WNDCLASS wc{};
            wc.lpfnWndProc = runnerProc;
            wc.lpszClassName = u"ShellTestRunner";
            RegisterClass(&wc);
            // A tool window: the shell leaves it where it is.
            *s->runner = CreateWindowEx(WS_EX_TOOLWINDOW, u"ShellTestRunner", u"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                        nullptr, nullptr, nullptr);
            // Signalled only once the runner's handle is stored, so run() has a window to send to.
            // From here on the constructor may return, and s must not be used again.
            SetEvent(s->ready);
            MSG msg;
            // Ends on WM_QUIT, which returns 0, and also on an error, which returns -1.
            while (GetMessage(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            return 0;
        },
        &start, 0, &m_id);
    WaitForSingleObject(m_ready, INFINITE);
}

UiLoop::~UiLoop()
{
    // WM_QUIT ends the thread's message loop. The wait comes before the handles are closed, so the
    // thread has finished by then.
    PostThreadMessage(m_id, WM_QUIT, 0, 0);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    CloseHandle(m_ready);
}

void UiLoop::run(const std::function<void()>& step)
{
    // SendMessage to another thread's window returns only after its procedure has run the step
    // there, so passing the caller's function by address is enough and call() can read its result
    // afterwards.
    SendMessage(m_runner, kRunStep, 0, reinterpret_cast<LPARAM>(&step));
    kernel::settle();
}

ShellTest::ShellTest(int dpi, const char* clock) : m_dpi(dpi), m_device(dpi, clock) {}

HWND ShellTest::createProgramWindow(const std::string& name, const std::u16string& title, DWORD exStyle)
{
    const HWND hwnd = ui.call([&] {
        const HWND w = rec.create(name, WS_POPUP | WS_CAPTION, {0, 0, 50, 50}, nullptr, 0, exStyle);
        SetWindowText(w, title.c_str());
        ShowWindow(w, SW_SHOW);
        return w;
    });
    driver.settle();
    return hwnd;
}

HWND ShellTest::createBar(HWND parent, UINT menu)
{
    const HWND bar = ui.call([&] {
        SHMENUBARINFO mbi{};
        // A literal rather than sizeof, whose value changes with the width of the handles in the
        // record.
        mbi.cbSize = 36;
        mbi.hwndParent = parent;
        mbi.dwFlags = menu ? SHCMBF_HMENU : SHCMBF_EMPTYBAR;
        mbi.nToolBarId = menu;
        mbi.hInstRes = GetModuleHandle(nullptr);
        EXPECT_TRUE(SHCreateMenuBar(&mbi));
        return mbi.hwndMB;
    });
    driver.settle();
    return bar;
}

int ShellTest::width() const { return host::Device::instance().profile().currentWidth(); }
int ShellTest::height() const { return host::Device::instance().profile().currentHeight(); }

// Row by row, right and bottom edges excluded: for a full-screen r, the pixel at x, y is element y
// * width() + x, which callers rely on to find a changed pixel's position.
std::vector<uint32_t> ShellTest::pixels(const RECT& r) const
{
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            out.push_back(driver.pixel(x, y));
        }
    }
    return out;
}

void ShellTest::screenshot(const std::string& name) const
{
    driver.screenshot(std::string(SHELL_SCREENSHOT_DIR) + "/" + name + ".png");
}

}  // namespace bt::test
