// X11TextInput.cpp: the deferral's choice, and the input method opened on
// SDL's own X connection (its event filter then feeds ours) when the window
// first gets the keyboard focus.
#include "platform/host/sdl/X11TextInput.h"

#include "platform/host/sdl/X11Watch.h"

#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace bt::host::sdl {

namespace {

// An input method that no server offers: Xlib's open fails at once.
constexpr const char* kNoInputMethod = "@im=brewtick-opens-it-at-the-first-key";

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
    bool tried = false;  // to open the input method
    XIM im = nullptr;
    XIC ic = nullptr;
    std::deque<std::string> typed;  // one text per key press passed on to the loop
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
    X11Watch::watchKeys([self = input.get()](XEvent& event) { return self->take(event); });
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StopTextInput();
    return input;
}

X11TextInput::X11TextInput(std::unique_ptr<Xlib> xlib) : m_xlib(std::move(xlib)) {}

X11TextInput::~X11TextInput()
{
    X11Watch::watchKeys(nullptr);
    // Nothing may call into a display that has gone.
    if (X11Watch::loss() == DisplayLoss::Nothing) {
        if (m_xlib->ic != nullptr) {
            XDestroyIC(m_xlib->ic);
        }
        if (m_xlib->im != nullptr) {
            XCloseIM(m_xlib->im);
        }
    }
}

void X11TextInput::openInputMethod()
{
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
    m_xlib->ic = XCreateIC(m_xlib->im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                           m_xlib->window, XNFocusWindow, m_xlib->window, nullptr);
    if (m_xlib->ic != nullptr) {
        XSetICFocus(m_xlib->ic);
    }
}

bool X11TextInput::take(XEvent& event)
{
    if (event.xany.window != m_xlib->window) {
        return false;
    }
    if (event.type == FocusIn || event.type == FocusOut) {
        return true;  // for the loop: see passed
    }
    if (!m_xlib->tried) {
        openInputMethod();
        // SDL's filter saw this key before the method existed (the keys after
        // it meet the method there): a dead key starts a sequence from here.
        if (m_xlib->ic != nullptr && XFilterEvent(&event, None) == True) {
            return false;
        }
    }
    std::string text = lookUp(event);
    if (text.empty()) {
        return false;
    }
    m_xlib->typed.push_back(std::move(text));
    return true;
}

std::string X11TextInput::passed(const SDL_SysWMmsg& message)
{
    const int type = message.subsystem == SDL_SYSWM_X11 ? message.msg.x11.event.type : 0;
    if (type == FocusIn || type == FocusOut) {
        focusChanged(type == FocusIn);
        return {};
    }
    return takeTyped();
}

void X11TextInput::focusChanged(bool in)
{
    // Keys come only once the window has the focus, so the method opens then:
    // opened at the first key instead, it held up SDL's pump just as keys came,
    // and on a slow machine a key typed right behind the first was lost.
    if (in && !m_xlib->tried) {
        openInputMethod();
    }
    if (m_xlib->ic != nullptr) {
        in ? XSetICFocus(m_xlib->ic) : XUnsetICFocus(m_xlib->ic);
    }
}

std::string X11TextInput::lookUp(XEvent& event)
{
    if (m_xlib->ic == nullptr) {
        char bytes[32];
        KeySym keysym = NoSymbol;
        const int count = XLookupString(&event.xkey, bytes, sizeof bytes, &keysym, nullptr);
        return printable(utf8FromLatin1(bytes, std::max(count, 0)));
    }
    // Read at once: a composed text lives in the method until its next sequence ends.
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

std::string X11TextInput::takeTyped()
{
    if (m_xlib->typed.empty()) {
        return {};
    }
    std::string text = std::move(m_xlib->typed.front());
    m_xlib->typed.pop_front();
    return text;
}

}  // namespace bt::host::sdl
