// MessageRecorder.cpp: the recording window class and the sequence diff.
#include "tests/windowing/MessageRecorder.h"

#include <algorithm>

namespace bt::test {

namespace {

// Logs each message that windows of one class receive, then lets a test's handler or the default
// procedure answer it. Windows are named as they are created, so the log reads by name and not by
// handle. The window procedure finds its recorder through this pointer, which the constructor
// sets: a recorder must exist before such a window does, and the newest one gets the messages.
// Log, names and handlers share one mutex.
MessageRecorder* g_recorder = nullptr;

}  // namespace

MessageRecorder::MessageRecorder()
{
    g_recorder = this;
    WNDCLASS wc{};
    wc.lpfnWndProc = procedure;
    // A system colour index plus one serves as a brush; the one keeps index 0 from meaning no
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    wc.cbWndExtra = 16;
    RegisterClass(&wc);
}

HWND MessageRecorder::create(const std::string& name, DWORD style, RECT r, HWND parent, int id, DWORD exStyle,
                             LPCWSTR className)
{
    // The name travels in the create parameter so WM_NCCREATE is already named.
    auto* label = new std::string(name);
    // Edges become a size here: {20,20,120,120} is 100 by 100. For a child window the menu
    // argument carries its id.
    HWND hwnd = CreateWindowEx(exStyle, className, u"", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, label);
    // WM_NCCREATE runs inside CreateWindowEx and copies the name, so the string is no longer
    // needed.
    delete label;
    return hwnd;
}

void MessageRecorder::answer(HWND hwnd, UINT msg, Handler handler)
{
    std::lock_guard lock(m_mutex);
    // A second handler for the same window and message replaces the first.
    m_handlers[{hwnd, msg}] = std::move(handler);
}

LRESULT MessageRecorder::procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MessageRecorder& self = *g_recorder;
    Handler handler;
    {
        std::lock_guard lock(self.m_mutex);
        if (msg == WM_NCCREATE) {
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            self.m_names[hwnd] = cs->lpCreateParams ? *static_cast<const std::string*>(cs->lpCreateParams) : "?";
        }
        const auto name = self.m_names.find(hwnd);
        // Logged before it is handled, so messages sent by the handler come after the one that
        // caused them.
        self.m_entries.push_back(Recorded{name == self.m_names.end() ? "?" : name->second, msg, wParam, lParam});
        const auto it = self.m_handlers.find({hwnd, msg});
        if (it != self.m_handlers.end()) {
            // Copied so that it can run after the lock is released: a handler may destroy its
            // window or send messages, which come back into this procedure and lock again.
            handler = it->second;
        }
    }
    return handler ? handler(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

std::vector<std::string> MessageRecorder::lines(const std::set<UINT>& only) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const Recorded& e : m_entries) {
        // An empty set selects every message.
        if (only.empty() || only.count(e.msg)) {
            out.push_back(e.window + " " + messageName(e.msg));
        }
    }
    return out;
}

std::vector<Recorded> MessageRecorder::entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

void MessageRecorder::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::string MessageRecorder::nameOf(HWND hwnd) const
{
    std::lock_guard lock(m_mutex);
    // Names are not removed when a window is destroyed, so late events can still be named; a
    // reused handle takes its new name at WM_NCCREATE.
    const auto it = m_names.find(hwnd);
    return it == m_names.end() ? "?" : it->second;
}

std::string messageName(UINT msg)
{
    static const std::map<UINT, std::string> names = {
        {WM_NCCREATE, "WM_NCCREATE"}, {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"},
        {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_SIZE, "WM_SIZE"}, {WM_MOVE, "WM_MOVE"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"}, {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_PAINT, "WM_PAINT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"},
        {WM_TIMER, "WM_TIMER"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"},
        {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"}, {WM_ENABLE, "WM_ENABLE"}, {WM_CLOSE, "WM_CLOSE"},
        {WM_COMMAND, "WM_COMMAND"}, {WM_QUIT, "WM_QUIT"},
    };
    const auto it = names.find(msg);
    if (it != names.end()) {
        return it->second;
    }
    // Tested before WM_USER, which is lower: otherwise WM_APP+2 would read WM_USER+31746.
    if (msg >= WM_APP) {
        return "WM_APP+" + std::to_string(msg - WM_APP);
    }
    if (msg >= WM_USER) {
        return "WM_USER+" + std::to_string(msg - WM_USER);
    }
    return "0x" + std::to_string(msg);
}

std::string sequenceDiff(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    const size_t n = expected.size(), m = actual.size();
    // lcs[i][j] is the length of the longest common subsequence of expected from i and actual from
    // j. The extra row and column stay 0 for an empty rest.
    std::vector<std::vector<size_t>> lcs(n + 1, std::vector<size_t>(m + 1, 0));
    // Filled from the end, since a cell needs its neighbours at i + 1 and j + 1.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            lcs[i][j] = expected[i] == actual[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        }
    }
    std::string out = "sequence differs (- expected only, + actual only):\n";
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        // On a mismatch, drops the line whose loss keeps the longer common rest, the actual one on
        // a tie. Expected a, b against actual a, c, b prints a, then + c, then b.
        if (i < n && j < m && expected[i] == actual[j]) {
            out += "    " + expected[i++] + "\n";
            ++j;
        } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
            out += "  + " + actual[j++] + "\n";
        } else {
            out += "  - " + expected[i++] + "\n";
        }
    }
    return out;
}

void pumpPending()
{
    MSG msg;
    // Returns once the queue is empty, without waiting; messages posted by handlers meanwhile are
    // taken too.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace bt::test
