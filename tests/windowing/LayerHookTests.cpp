// LayerHookTests.cpp: the hooks the shell and the controls build on: classes
// registered on demand, placement of top-level windows, shell events.
#include "tests/windowing/MessageRecorder.h"
#include "tests/support/DeviceDriver.h"

#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

// Installs callbacks in the windowing layer and checks when they are called and what their answers
// change. A class provider is asked when a window class is missing, a placement hook can replace
// the rectangle of a top-level window, and a shell listener hears of changes to top-level windows
// and the screen. The recorder supplies named windows and their messages.
class LayerHooks : public ::testing::Test {
protected:
    DeviceDriver driver;
    MessageRecorder rec;
};

TEST_F(LayerHooks, MissingClassesAreRegisteredOnDemandOnce)
{
    int asked = 0;
    win::addClassProvider([&](LPCWSTR name) {
        ++asked;
        // A class can also be given as an integer atom, which must be ruled out before the name is
        // read as text.
        if (IS_INTRESOURCE(name) || std::u16string(name) != u"Lazy") {
            return false;
        }
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"Lazy";
        return RegisterClass(&wc) != 0;
    });
    EXPECT_NE(nullptr, CreateWindowEx(0, u"Lazy", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    // Class names match without regard to case, so the registered class is found and the provider
    // is not asked again.
    EXPECT_NE(nullptr, CreateWindowEx(0, u"LAZY", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(1, asked);
    // The provider declines this name, so creation fails, but it has been asked a second time.
    EXPECT_EQ(nullptr, CreateWindowEx(0, u"Unknown", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS), GetLastError());
    EXPECT_EQ(2, asked);
}

TEST_F(LayerHooks, TopLevelWindowsArePlacedBeforeTheySeeTheirSize)
{
    std::vector<HWND> placed;
    win::setPlacementHook([&](HWND h) -> std::optional<RECT> {
        placed.push_back(h);
        return RECT{0, 26, 240, 294};
    });
    SIZE created{};
    HWND w = rec.create("w", 0, {5, 5, 10, 10});
    for (const Recorded& e : rec.entries()) {
        if (e.msg == WM_SIZE) {
            created = SIZE{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)};
        }
    }
    // The hook's size, 294 - 26 = 268 high, and not the 5 by 5 that was asked for.
    EXPECT_EQ(240, created.cx);
    EXPECT_EQ(268, created.cy);
    HWND child = rec.create("child", WS_CHILD, {1, 2, 3, 4}, w, 1);
    ShowWindow(w, SW_SHOW);
    EXPECT_EQ((std::vector<HWND>{w, w}), placed);  // created, then shown; never the child
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(1, r.left);
    // The child's own 2 below its parent's top at 26.
    EXPECT_EQ(28, r.top);
}

TEST_F(LayerHooks, ShellHearsOfTopLevelChanges)
{
    std::vector<std::string> events;
    // Indexed by the event's value, so the order must be that of ShellEvent.
    const char* names[] = {"Activated", "TitleChanged", "Shown", "Hidden", "Destroyed", "ScreenResized"};
    win::setShellListener([&](win::ShellEvent e, HWND h) {
        events.push_back(std::string(names[static_cast<int>(e)]) + " " + (h ? rec.nameOf(h) : "-"));
    });
    HWND w = rec.create("w", WS_VISIBLE, {0, 0, 50, 50});
    HWND child = rec.create("child", WS_CHILD | WS_VISIBLE, {0, 0, 5, 5}, w, 1);
    SetWindowText(w, u"Brew");
    // Neither this nor the child's creation may show up in the events.
    SetWindowText(child, u"not a title");
    ShowWindow(w, SW_HIDE);
    DestroyWindow(w);
    // Hiding the only active window leaves none to activate, which is reported with no window.
    EXPECT_SEQUENCE((std::vector<std::string>{"Shown w", "Activated w", "TitleChanged w", "Hidden w", "Activated -",
                                              "Destroyed w"}),
                    events);
}

TEST_F(LayerHooks, ScreenTurnIsAnnouncedAndRepaintsEverything)
{
    rec.create("w", WS_VISIBLE, {0, 0, 50, 50});
    pumpPending();
    std::vector<win::ShellEvent> events;
    win::setShellListener([&](win::ShellEvent e, HWND) { events.push_back(e); });
    // Read before the turn, to be compared crosswise after it.
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    rec.clear();
    driver.device().rotate();
    EXPECT_EQ(std::vector<win::ShellEvent>{win::ShellEvent::ScreenResized}, events);
    EXPECT_EQ(height, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(width, GetSystemMetrics(SM_CYSCREEN));
    RECT area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(height, area.right);  // the default work area follows the screen
    pumpPending();
    // The erase follows the paint message because it is sent while painting begins.
    EXPECT_SEQUENCE((std::vector<std::string>{"w WM_PAINT", "w WM_ERASEBKGND"}), rec.lines({WM_PAINT, WM_ERASEBKGND}));
}

}  // namespace
}  // namespace bt::test
