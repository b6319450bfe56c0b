// X11TextInput.h: the window's typed text on X11 when Xlib's own input method
// serves it (the desktop names no input method server), with that method
// opened at the window's first key instead of at start.
//
// Opening Xlib's input method reads the locale's compose table (half a
// megabyte for UTF-8 locales: most of SDL's start-up). SDL opens it in
// SDL_Init, so SDL is started without one (XMODIFIERS names an input method
// that does not exist while SDL_Init runs) and this opens the desktop's own
// at the first key (a few milliseconds, once; the keys behind it wait in
// order meanwhile, and the device takes what each key posts before the next
// one). A run nobody types in never holds the table.
// Every key press of the window reaches the event loop (X11Watch), which
// hands it here: the method takes dead keys and compose sequences, and gives
// their result when a sequence ends. The method hears only what this hands
// it, one key after the other as the loop reaches them: SDL's own call of
// Xlib's filter, inside its pump and under its event lock, never reaches it.
// SDL's text events are switched off: without an input method SDL would give
// Latin-1 bytes for UTF-8.
//
// Where an input method server serves the desktop (XMODIFIERS names one,
// or ibus or fcitx over D-Bus), SDL keeps it as it would and none of this runs.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

union _XEvent;
struct SDL_SysWMmsg;

namespace bt::host::sdl {

// Made before SDL_Init and restored after it: in between SDL would open no
// input method of Xlib's. Main thread, with no other thread reading the
// environment.
class InputMethodDeferral {
public:
    InputMethodDeferral();
    ~InputMethodDeferral() { restore(); }
    // Puts XMODIFIERS back as the desktop set it.
    void restore();
    InputMethodDeferral(const InputMethodDeferral&) = delete;
    InputMethodDeferral& operator=(const InputMethodDeferral&) = delete;

    // Whether SDL was kept from opening one, so that X11TextInput must serve.
    bool deferred() const { return m_deferred; }

private:
    bool m_deferred = false;
    bool m_restored = false;
    bool m_hadModifiers = false;
    std::string m_modifiers;
};

class X11TextInput {
public:
    // For the window, when the deferral applied and the window is on X11;
    // empty otherwise (SDL's text events serve). SDL thread, after the window is open.
    static std::unique_ptr<X11TextInput> open(SDL_Window* window, const InputMethodDeferral& deferral);
    ~X11TextInput();
    X11TextInput(const X11TextInput&) = delete;
    X11TextInput& operator=(const X11TextInput&) = delete;

    // What the loop makes of an SDL_SYSWMEVENT that X11Watch passed on: a key
    // press gives the text it typed, if any (opening the method first if it is
    // not open yet); a change of the keyboard focus gives nothing and moves
    // the method's focus. SDL thread, outside SDL's pump, in the events' order.
    std::string passed(const SDL_SysWMmsg& message);

private:
    struct Xlib;
    // Opens the desktop's input method, once (later calls do nothing).
    void openInputMethod();
    explicit X11TextInput(std::unique_ptr<Xlib> xlib);
    std::string typedBy(const _XEvent& keyPress);
    void focus(bool in);
    std::string lookUp(_XEvent& event);

    std::unique_ptr<Xlib> m_xlib;
};

}  // namespace bt::host::sdl
