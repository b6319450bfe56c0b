// MessageRecorder.h: windows that write down every message they receive, so a
// test can compare what crossed the window boundary with what it expected.
//
// Windows are named at creation; an entry reads "name WM_XXX". A test may
// override how a window answers a message; unanswered ones go to DefWindowProc.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace bt::test {

struct Recorded {
    std::string window;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

class MessageRecorder {
public:
    // Registers the recording class (white background) once per process.
    MessageRecorder();

    HWND create(const std::string& name, DWORD style, RECT rect, HWND parent = nullptr, int id = 0,
                DWORD exStyle = 0, LPCWSTR className = kClassName);
    // The handler answers msg for hwnd instead of DefWindowProc (the message is still recorded).
    void answer(HWND hwnd, UINT msg, Handler handler);

    // Entries so far whose message is in `only` (all when empty), as "name WM_XXX".
    std::vector<std::string> lines(const std::set<UINT>& only = {}) const;
    std::vector<Recorded> entries() const;
    void clear();
    std::string nameOf(HWND hwnd) const;

    static constexpr LPCWSTR kClassName = u"Recorder";
    static LRESULT procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    mutable std::mutex m_mutex;
    std::map<HWND, std::string> m_names;
    std::map<std::pair<HWND, UINT>, Handler> m_handlers;
    std::vector<Recorded> m_entries;
};

std::string messageName(UINT msg);

// A line-by-line diff of two sequences ("  " same, "- " expected only, "+ " actual only).
std::string sequenceDiff(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

// Handles every message now waiting in the calling thread's queue, paints included.
void pumpPending();

}  // namespace bt::test

#define EXPECT_SEQUENCE(expected, actual)                                                                   \
    do {                                                                                                    \
        const std::vector<std::string> bt_expected_ = (expected);                                           \
        const std::vector<std::string> bt_actual_ = (actual);                                               \
        EXPECT_TRUE(bt_expected_ == bt_actual_) << ::bt::test::sequenceDiff(bt_expected_, bt_actual_);        \
    } while (0)
