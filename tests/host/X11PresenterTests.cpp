// X11PresenterTests.cpp: the direct presenter against a real X server (a private
// Xvfb), on a window of the test's own: what the window shows after whole,
// changed and turned presents, read back with GetImage.
#include "tests/host/ChildProcess.h"
#include "tests/host/VirtualDisplay.h"
#include "platform/host/Framebuffer.h"
#include "platform/host/sdl/X11Presenter.h"

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace bt::test {
namespace {

using host::Framebuffer;
using host::PixelRect;
using host::sdl::X11Presenter;

constexpr int kScale = 2;
constexpr uint32_t kGarbage = 0x123456;

class X11PresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_display.name().empty()) << "the test display did not start: " << m_display.failure();
        setenv("DISPLAY", m_display.name().c_str(), 1);
        m_c = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_c), 0);
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    }
    void TearDown() override
    {
        if (m_c != nullptr) {
            xcb_disconnect(m_c);
        }
    }

    xcb_window_t makeWindow(int width, int height)
    {
        const xcb_window_t window = xcb_generate_id(m_c);
        const uint32_t background = kGarbage;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, m_screen->root, 0, 0, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                          XCB_CW_BACK_PIXEL, &background);
        xcb_map_window(m_c, window);
        sync();
        return window;
    }

    void resize(xcb_window_t window, int width, int height)
    {
        const uint32_t size[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
        xcb_configure_window(m_c, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        sync();
    }

    // Paints the whole window over, so only what a present sends shows afterwards.
    void scribble(xcb_window_t window, int width, int height)
    {
        const xcb_gcontext_t gc = xcb_generate_id(m_c);
        const uint32_t colour = kGarbage;
        xcb_create_gc(m_c, gc, window, XCB_GC_FOREGROUND, &colour);
        const xcb_rectangle_t all{0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
        xcb_poly_fill_rectangle(m_c, window, gc, 1, &all);
        xcb_free_gc(m_c, gc);
        sync();
    }

    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    // The window's pixels, row-major, 0x00RRGGBB.
    std::vector<uint32_t> windowPixels(xcb_window_t window, int width, int height)
    {
        sync();
        auto* image = xcb_get_image_reply(
            m_c,
            xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), ~0u),
            nullptr);
        std::vector<uint32_t> pixels;
        if (image != nullptr) {
            const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
            pixels.assign(data, data + static_cast<std::size_t>(width) * height);
            for (uint32_t& p : pixels) {
                p &= 0xFFFFFF;
            }
        }
        std::free(image);
        return pixels;
    }

    // Whether the window comes to show `want`: the presenter's requests go on a
    // connection of its own, which the server handles in its own time.
    bool shows(xcb_window_t window, int width, int height, const std::vector<uint32_t>& want)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (windowPixels(window, width, height) == want) {
                return true;
            }
            usleep(20000);
        }
        return false;
    }

    // Every device pixel of the screen as a scale x scale block of the window,
    // or (where `sent` says no) the garbage the test painted.
    static std::vector<uint32_t> expected(Framebuffer& screen, int scale, const std::vector<bool>* sent = nullptr)
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < screen.height() * scale; ++y) {
            for (int x = 0; x < screen.width() * scale; ++x) {
                const bool shown = sent == nullptr || (*sent)[(y / scale) * screen.width() + x / scale];
                out.push_back(shown ? screen.row(y / scale)[x / scale] : kGarbage);
            }
        }
        return out;
    }

    static void paintPattern(Framebuffer& screen)
    {
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                screen.row(y)[x] = static_cast<uint32_t>(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x + y) & 0xFF));
            }
        }
    }

    VirtualDisplay m_display;
    xcb_connection_t* m_c = nullptr;
    xcb_screen_t* m_screen = nullptr;
};

// The server scales: every scale must land each device pixel on its own block.
class X11PresenterAtScale : public X11PresenterTest, public ::testing::WithParamInterface<int> {};

TEST_P(X11PresenterAtScale, AWholePresentShowsTheScreenAndALaterOneSendsOnlyWhatChanged)
{
    const int s = GetParam();
    const int w = 40 * s;
    const int h = 30 * s;
    Framebuffer screen(40, 30);
    const xcb_window_t window = makeWindow(w, h);
    std::string why;
    auto presenter = X11Presenter::open(window, s, 40, 30, &why);
    ASSERT_TRUE(presenter) << why;

    paintPattern(screen);
    presenter->show(screen, {0, 0, 40, 30}, X11Presenter::Refresh::All);
    EXPECT_TRUE(shows(window, w, h, expected(screen, s))) << "the whole present";

    // Two pixels change inside a larger present; only their bounds go to the window.
    scribble(window, w, h);
    screen.row(12)[5] = 0xFF0000;
    screen.row(14)[9] = 0x00FF00;
    presenter->show(screen, {0, 10, 40, 20}, X11Presenter::Refresh::Changed);
    std::vector<bool> sent(40 * 30, false);
    for (int y = 12; y <= 14; ++y) {
        for (int x = 5; x <= 9; ++x) {
            sent[y * 40 + x] = true;
        }
    }
    EXPECT_TRUE(shows(window, w, h, expected(screen, s, &sent))) << "more or less than what changed";

    // Nothing changed: nothing is sent. A changed corner presented after it
    // shows once the server has handled both, on their one connection.
    scribble(window, w, h);
    presenter->show(screen, {0, 0, 40, 30}, X11Presenter::Refresh::Changed);
    screen.row(29)[39] = 0x0000FF;
    presenter->show(screen, {39, 29, 40, 30}, X11Presenter::Refresh::Changed);
    std::vector<bool> corner(40 * 30, false);
    corner[29 * 40 + 39] = true;
    EXPECT_TRUE(shows(window, w, h, expected(screen, s, &corner))) << "an unchanged present sent pixels";
    // The window lost everything: all of it is sent.
    presenter->show(screen, {0, 0, 40, 30}, X11Presenter::Refresh::All);
    EXPECT_TRUE(shows(window, w, h, expected(screen, s))) << "the window was not shown whole again";
}

TEST_P(X11PresenterAtScale, BeforeAWholeScreenAndAfterATurnEveryPixelIsSent)
{
    const int s = GetParam();
    const int w = 40 * s;
    const int h = 30 * s;
    Framebuffer screen(40, 30);
    const xcb_window_t window = makeWindow(w, h);
    std::string why;
    auto presenter = X11Presenter::open(window, s, 40, 30, &why);
    ASSERT_TRUE(presenter) << why;

    // The image starts out zeroed: black pixels must still reach the window.
    for (int y = 0; y < 30; ++y) {
        std::fill_n(screen.row(y), 40, 0x000000u);
    }
    presenter->show(screen, {0, 0, 40, 15}, X11Presenter::Refresh::Changed);
    presenter->show(screen, {0, 15, 40, 30}, X11Presenter::Refresh::Changed);
    EXPECT_TRUE(shows(window, w, h, expected(screen, s))) << "black was taken for already sent";

    // Turned: the image is laid out anew, and nothing of the old layout counts
    // as sent, even after a whole screen had been.
    presenter->show(screen, {0, 0, 40, 30}, X11Presenter::Refresh::All);
    screen.resize(30, 40);
    resize(window, h, w);
    paintPattern(screen);
    for (int y = 0; y < 40; ++y) {
        screen.row(y)[0] = 0x000000;
    }
    presenter->show(screen, {0, 0, 30, 40}, X11Presenter::Refresh::Changed);
    EXPECT_TRUE(shows(window, h, w, expected(screen, s))) << "after the turn";
}

TEST_P(X11PresenterAtScale, AScreenLargerThanAtTheStartIsShownWhole)
{
    const int s = GetParam();
    Framebuffer screen(40, 30);
    const xcb_window_t window = makeWindow(40 * s, 30 * s);
    std::string why;
    auto presenter = X11Presenter::open(window, s, 40, 30, &why);
    ASSERT_TRUE(presenter) << why;
    paintPattern(screen);
    presenter->show(screen, {0, 0, 40, 30}, X11Presenter::Refresh::All);

    // The window maximised: more pixels than the image was made for, twice over.
    for (const auto& [w, h] : {std::pair{64, 48}, std::pair{130, 90}}) {
        screen.resize(w, h);
        resize(window, w * s, h * s);
        paintPattern(screen);
        presenter->show(screen, {0, 0, w, h}, X11Presenter::Refresh::Changed);
        EXPECT_TRUE(shows(window, w * s, h * s, expected(screen, s))) << w << "x" << h;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, X11PresenterAtScale, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Scale" + std::to_string(info.param); });

TEST_F(X11PresenterTest, AWindowThatIsNotThereIsRefused)
{
    std::string why;
    EXPECT_FALSE(X11Presenter::open(0x7FFFFF, kScale, 40, 30, &why));
    EXPECT_FALSE(why.empty());
}

// A server that shares no memory (a remote display, say) or cannot scale is
// refused, so the SDL thread presents instead.
struct MissingExtension {
    const char* name;
    const char* label;
};

class X11PresenterWithout : public ::testing::TestWithParam<MissingExtension> {};

TEST_P(X11PresenterWithout, IsRefused)
{
    const char* extension = GetParam().name;
    VirtualDisplay display({"-extension", extension});
    ASSERT_FALSE(display.name().empty()) << "the test display did not start: " << display.failure();
    setenv("DISPLAY", display.name().c_str(), 1);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 80, 60, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::string why;
    EXPECT_FALSE(X11Presenter::open(window, kScale, 40, 30, &why));
    EXPECT_NE(why.find(extension), std::string::npos) << why;
    xcb_disconnect(c);
}

INSTANTIATE_TEST_SUITE_P(Extensions, X11PresenterWithout,
                         ::testing::Values(MissingExtension{"MIT-SHM", "SharedMemory"}, MissingExtension{"RENDER", "Render"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace bt::test
