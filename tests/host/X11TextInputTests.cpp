// X11TextInputTests.cpp: keys handed to the window's text input as the event
// loop hands them, on a private Xvfb with a keyboard that has dead keys and a
// compose key, from before the input method is open.
#include "tests/host/VirtualDisplay.h"
#include "platform/host/sdl/X11TextInput.h"

// Before Xlib's headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace bt::test {
namespace {

using host::sdl::InputMethodDeferral;
using host::sdl::X11TextInput;

class X11TextInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_display.name().empty()) << "the test display did not start: " << m_display.failure();
        setenv("DISPLAY", m_display.name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("LC_CTYPE", "C.UTF-8", 1);
        // The desktop leaves typing to Xlib's own method.
        for (const char* variable : {"XMODIFIERS", "SDL_IM_MODULE", "GTK_IM_MODULE", "QT_IM_MODULE", "IBUS_ADDRESS"}) {
            unsetenv(variable);
        }
        ASSERT_EQ(std::system("setxkbmap -layout us -variant intl -option compose:ralt"), 0)
            << "setxkbmap (x11-xkb-utils) failed";
        InputMethodDeferral deferral;
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        deferral.restore();
        m_window = SDL_CreateWindow("text input", 0, 0, 100, 100, SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(m_window, &info));
        m_x = info.info.x11.display;
        m_xWindow = info.info.x11.window;
        m_input = X11TextInput::open(m_window, deferral);
        ASSERT_NE(m_input, nullptr) << "Xlib's method should have been put off";
    }
    void TearDown() override
    {
        m_input.reset();
        if (m_window != nullptr) {
            SDL_DestroyWindow(m_window);
        }
        SDL_Quit();
    }

    SDL_SysWMmsg message(int type, unsigned keycode = 0, unsigned state = 0) const
    {
        SDL_SysWMmsg m{};
        SDL_VERSION(&m.version);
        m.subsystem = SDL_SYSWM_X11;
        XEvent& event = m.msg.x11.event;
        event.type = type;
        event.xany.display = m_x;
        event.xany.window = m_xWindow;
        if (type == KeyPress) {
            event.xkey.root = DefaultRootWindow(m_x);
            event.xkey.keycode = keycode;
            event.xkey.state = state;
            event.xkey.same_screen = True;
        } else {
            event.xfocus.mode = NotifyNormal;
            event.xfocus.detail = NotifyNonlinear;
        }
        return m;
    }

    // What pressing the key for each keysym types, in order (Shift where the
    // keysym is the key's second level).
    std::vector<std::string> type(const std::vector<KeySym>& keysyms)
    {
        std::vector<std::string> typed;
        for (const KeySym keysym : keysyms) {
            const KeyCode code = XKeysymToKeycode(m_x, keysym);
            EXPECT_NE(code, 0) << XKeysymToString(keysym) << " is on no key";
            const unsigned state = XkbKeycodeToKeysym(m_x, code, 0, 0) == keysym ? 0 : ShiftMask;
            typed.push_back(m_input->passed(message(KeyPress, code, state)));
        }
        return typed;
    }

    VirtualDisplay m_display;
    SDL_Window* m_window = nullptr;
    Display* m_x = nullptr;
    Window m_xWindow = 0;
    std::unique_ptr<X11TextInput> m_input;
};

TEST_F(X11TextInputTest, DeadKeysAndComposeSequencesTypeInOrderFromTheFirstKeyOn)
{
    // Nothing opened the method yet: the first key, a dead one, must still start a sequence.
    const std::vector<std::string> typed =
        type({XK_dead_acute, XK_e, XK_t, XK_Multi_key, XK_o, XK_e, XK_dead_diaeresis, XK_u, XK_space});
    EXPECT_EQ(typed, (std::vector<std::string>{"", "é", "t", "", "", "œ", "", "ü", " "}));
}

TEST_F(X11TextInputTest, AKeyAfterTheFocusLeftStillComposes)
{
    // The first key opens the method.
    EXPECT_EQ(type({XK_a}), (std::vector<std::string>{"a"}));
    EXPECT_EQ(m_input->passed(message(FocusIn)), "");
    EXPECT_EQ(m_input->passed(message(FocusOut)), "");
    // The desktop's focus events can trail its keys: a key means the window has the focus.
    EXPECT_EQ(type({XK_dead_acute, XK_a, XK_Return}), (std::vector<std::string>{"", "á", ""}));
}

}  // namespace
}  // namespace bt::test
