// X11TextInput.cpp: the deferral's choice, and the input method opened on
// SDL's own X connection at the first key, fed each key by the event loop.
#include "platform/host/sdl/X11TextInput.h"

#include "platform/host/sdl/X11Watch.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace bt::host::sdl {

namespace {

// An input method that no server offers: Xlib's open fails at once.
constexpr const char* kNoInputMethod = "@im=brewtick-opens-it-after-the-first-frame";

bool names(const char* variable, const char* what)
{
    const char* value = std::getenv(variable);
    return value != nullptr && std::strstr(value, what) != nullptr;
}

// Whether the desktop leaves typing to Xlib's own input method: XMODIFIERS
// names no server (or "none", "local"), and no D-Bus input method, which SDL
// would use instead, is asked for.
bool xlibComposes()
{
    for (const char* variable : {"SDL_IM_MODULE", "GTK_IM_MODULE", "QT_IM_MODULE"}) {
        if (names(variable, "ibus") || names(variable, "fcitx")) {
            return false;
        }
    }
    if (std::getenv("IBUS_ADDRESS") != nullptr) {
        return false;
    }
    const char* modifiers = std::getenv("XMODIFIERS");
    const char* im = modifiers != nullptr ? std::strstr(modifiers, "@im=") : nullptr;
    if (im == nullptr) {
        return true;
    }
    const std::string name(im + 4, std::strcspn(im + 4, "@"));
    return name.empty() || name == "none" || name == "local";
}

// Key presses' control characters are keys, not text (SDL drops them too).
std::string printable(std::string text)
{
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return text;
}

std::string utf8FromLatin1(const char* bytes, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

InputMethodDeferral::InputMethodDeferral()
{
    if (!xlibComposes()) {
        return;
    }
    if (const char* modifiers = std::getenv("XMODIFIERS")) {
        m_hadModifiers = true;
        m_modifiers = modifiers;
    }
    setenv("XMODIFIERS", kNoInputMethod, 1);
    m_deferred = true;
}

void InputMethodDeferral::restore()
{
    if (!m_deferred || m_restored) {
        return;
    }
    m_restored = true;
    if (m_hadModifiers) {
        setenv("XMODIFIERS", m_modifiers.c_str(), 1);
    } else {
        unsetenv("XMODIFIERS");
    }
}

struct X11TextInput::Xlib {
    Display* display = nullptr;
    Window window = 0;
    // Where the method's filter listens: a window of ours that never gets an
    // event, so that SDL's own call of Xlib's filter never finds the method. It
    // hangs off the root, not SDL's window: SDL's handling of the window's
    // ConfigureNotify leaks the children list XQueryTree gives it, which is
    // only allocated when the window has children.
    Window methodWindow = 0;
    bool tried = false;  // to open the input method
    XIM im = nullptr;
    XIC ic = nullptr;
    bool focused = false;  // the window has the keyboard focus
    bool methodFocused = false;
};

std::unique_ptr<X11TextInput> X11TextInput::open(SDL_Window* window, const InputMethodDeferral& deferral)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!deferral.deferred() || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    auto xlib = std::make_unique<Xlib>();
    xlib->display = info.info.x11.display;
    xlib->window = info.info.x11.window;
    std::unique_ptr<X11TextInput> input(new X11TextInput(std::move(xlib)));
    X11Watch::passKeys();
    SDL_StopTextInput();
    return input;
}

X11TextInput::X11TextInput(std::unique_ptr<Xlib> xlib) : m_xlib(std::move(xlib)) {}

X11TextInput::~X11TextInput()
{
    // Nothing may call into a display that has gone.
    if (X11Watch::loss() == DisplayLoss::Nothing) {
        if (m_xlib->ic != nullptr) {
            XDestroyIC(m_xlib->ic);
        }
        if (m_xlib->im != nullptr) {
            XCloseIM(m_xlib->im);
        }
        if (m_xlib->methodWindow != 0) {
            XDestroyWindow(m_xlib->display, m_xlib->methodWindow);
        }
    }
}

void X11TextInput::openInputMethod()
{
    if (m_xlib->tried) {
        return;
    }
    m_xlib->tried = true;
    // Xlib's method takes the compose table and character set of the current
    // LC_CTYPE, which the process otherwise leaves at "C" (SDL sets the
    // desktop's only around its own open, as here); XMODIFIERS is the
    // desktop's again now that SDL_Init is over.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "");
    XSetLocaleModifiers("");
    m_xlib->im = XOpenIM(m_xlib->display, nullptr, nullptr, nullptr);
    std::setlocale(LC_CTYPE, previous.c_str());
    if (m_xlib->im == nullptr) {
        return;
    }
    m_xlib->methodWindow = XCreateWindow(m_xlib->display, DefaultRootWindow(m_xlib->display), 0, 0, 1, 1, 0,
                                         CopyFromParent, InputOnly, CopyFromParent, 0, nullptr);
    m_xlib->ic = XCreateIC(m_xlib->im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                           m_xlib->methodWindow, XNFocusWindow, m_xlib->methodWindow, nullptr);
    if (m_xlib->ic != nullptr) {
        m_xlib->methodFocused = m_xlib->focused;
        m_xlib->focused ? XSetICFocus(m_xlib->ic) : XUnsetICFocus(m_xlib->ic);
    }
}

std::string X11TextInput::passed(const SDL_SysWMmsg& message)
{
    if (message.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    const XEvent& event = message.msg.x11.event;
    if (event.type == FocusIn || event.type == FocusOut) {
        m_xlib->focused = event.type == FocusIn;
        focus(m_xlib->focused);
        return {};
    }
    return event.type == KeyPress ? typedBy(event) : std::string();
}

void X11TextInput::focus(bool in)
{
    if (m_xlib->ic == nullptr || m_xlib->methodFocused == in) {
        return;
    }
    m_xlib->methodFocused = in;
    in ? XSetICFocus(m_xlib->ic) : XUnsetICFocus(m_xlib->ic);
}

std::string X11TextInput::typedBy(const XEvent& keyPress)
{
    // The first key waits for the method, so that a dead key is a dead key
    // even then; the keys behind it wait in the queue, in order.
    openInputMethod();
    // A key comes only to the focused window, whatever focus events said.
    m_xlib->focused = true;
    focus(true);
    XEvent event = keyPress;
    if (m_xlib->ic == nullptr) {
        return lookUp(event);
    }
    event.xany.window = m_xlib->methodWindow;
    if (XFilterEvent(&event, m_xlib->methodWindow) == True) {
        // The key went into a sequence. One that ended put its result back
        // at the head of the queue as a key press of its own: read it now,
        // before the method takes the next key.
        XEvent composed;
        if (XCheckTypedWindowEvent(m_xlib->display, m_xlib->methodWindow, KeyPress, &composed) == True) {
            return lookUp(composed);
        }
        return {};
    }
    return lookUp(event);
}

std::string X11TextInput::lookUp(XEvent& event)
{
    if (m_xlib->ic == nullptr) {
        char bytes[32];
        KeySym keysym = NoSymbol;
        const int count = XLookupString(&event.xkey, bytes, sizeof bytes, &keysym, nullptr);
        return printable(utf8FromLatin1(bytes, std::max(count, 0)));
    }
    std::string text(32, '\0');
    KeySym keysym = NoSymbol;
    Status status = 0;
    int count = Xutf8LookupString(m_xlib->ic, &event.xkey, text.data(), static_cast<int>(text.size()), &keysym, &status);
    if (status == XBufferOverflow) {
        text.resize(static_cast<std::size_t>(count));
        count = Xutf8LookupString(m_xlib->ic, &event.xkey, text.data(), count, &keysym, &status);
    }
    if (status != XLookupChars && status != XLookupBoth) {
        return {};
    }
    text.resize(static_cast<std::size_t>(std::max(count, 0)));
    return printable(std::move(text));
}

}  // namespace bt::host::sdl
