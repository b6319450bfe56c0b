// ControlHarness.cpp: the UI thread, its host window and the notice record.
#include "tests/controls/ControlHarness.h"

#include "platform/host/Device.h"

#include <cstdlib>
#include <sstream>

namespace bt::test {
namespace {

// Both messages carry a pointer to a std::function in lParam but differ in ownership. kRunNow
// borrows one from a sender that is blocked in SendMessage, while kRunLater hands over one on the
// heap that the receiver must delete.
constexpr UINT kRunNow = WM_APP + 1;
constexpr UINT kRunLater = WM_APP + 2;
const WCHAR kHostClass[] = u"ControlTestHost";

}  // namespace

std::string describe(const Notice& n)
{
    std::ostringstream out;
    out << (n.msg == WM_COMMAND ? "WM_COMMAND" : "WM_NOTIFY") << " id " << n.id << " code " << n.code;
    return out.str();
}

// A COLORREF keeps red in the low byte, so red and blue change places and green stays: 0x00112233
// becomes 0x00332211.
uint32_t rgbOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
uint32_t sysRgb(int index) { return rgbOf(GetSysColor(index)); }

// Works in screen coordinates with the right and bottom edges excluded. One differing pixel is
// enough for a column to count, so the inner loop stops there. Ink in columns 12 to 15 of a
// rectangle from 10 to 20 gives {12, 15}; gaps between them are not reported.
std::pair<int, int> inkColumns(const RECT& r, uint32_t background)
{
    auto& screen = host::Device::instance().screen();
    int first = -1, last = -1;
    for (int x = r.left; x < r.right; ++x) {
        for (int y = r.top; y < r.bottom; ++y) {
            if (screen.pixel(x, y) != background) {
                if (first < 0) {
                    first = x;
                }
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

LRESULT ControlHarness::hostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_NCCREATE has stored the pointer, so code that can run for earlier messages has
    // to test it.
    auto* self = reinterpret_cast<ControlHarness*>(GetWindowLongPtr(hwnd, 0));
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams));
        return TRUE;
    case kRunNow: (*reinterpret_cast<const std::function<void()>*>(lParam))(); return 0;
    case kRunLater: {
        // Takes back the ownership that post() released, so the function is deleted when this
        // block ends, even by an exception.
        std::unique_ptr<std::function<void()>> fn(reinterpret_cast<std::function<void()>*>(lParam));
        (*fn)();
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        if (self && self->staticBrush) {
            SetTextColor(reinterpret_cast<HDC>(wParam), self->staticText);
            return reinterpret_cast<LRESULT>(self->staticBrush);
        }
        break;
    case WM_COMMAND:
    case WM_NOTIFY: {
        Notice n{msg, 0, 0};
        if (msg == WM_COMMAND) {
            n.id = LOWORD(wParam);
            // The cast through short keeps the sign: a high word of 0xFFFF is recorded as -1 and
            // matches negative codes.
            n.code = static_cast<short>(HIWORD(wParam));
        } else {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            n.id = static_cast<int>(hdr->idFrom);
            n.code = static_cast<int>(hdr->code);
        }
        {
            // The lock ends before onNotice is called. A handler may send messages that bring
            // further notifications into this procedure on the same thread, and the mutex is not
            // recursive, so holding it would deadlock.
            std::lock_guard lock(self->m_mutex);
            self->m_notices.push_back(n);
        }
        LRESULT result = 0;
        if (self->onNotice && self->onNotice(msg, wParam, lParam, result)) {
            return result;
        }
        return 0;
    }
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

DWORD ControlHarness::threadMain(LPVOID param)
{
    auto* self = static_cast<ControlHarness*>(param);
    WNDCLASS wc{};
    wc.lpfnWndProc = &ControlHarness::hostProc;
    // Room for the one pointer to the harness, kept at offset 0 where hostProc reads it.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = kHostClass;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterClass(&wc);
    auto& screen = host::Device::instance().screen();
    self->m_host = CreateWindowEx(0, kHostClass, u"Host", WS_VISIBLE, 0, 0, screen.width(), screen.height(), nullptr,
                                  nullptr, nullptr, self);
    SetActiveWindow(self->m_host);
    // Must come after m_host is set, because the constructor returns on this signal and its
    // callers use the host at once.
    SetEvent(self->m_ready);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Done on the thread that created the window. The children go with it, and messages sent
    // meanwhile still find a live harness because the destructor is waiting for this thread.
    DestroyWindow(self->m_host);
    return 0;
}

ControlHarness::ControlHarness()
{
    m_ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    m_thread = CreateThread(nullptr, 0, &ControlHarness::threadMain, this, 0, &m_threadId);
    WaitForSingleObject(m_ready, INFINITE);
    driver.settle();
}

ControlHarness::~ControlHarness()
{
    // Posted to the thread because PostQuitMessage would only end the caller's own loop.
    PostThreadMessage(m_threadId, WM_QUIT, 0, 0);
    driver.settle();
    // The UI thread uses the members through its pointer to the harness, so it has to finish
    // before they are destroyed.
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    CloseHandle(m_ready);
}

// Blocks until fn returns, so an fn that starts a modal loop would stop the test from sending the
// input that ends it; post() is for those.
void ControlHarness::run(const std::function<void()>& fn)
{
    SendMessage(m_host, kRunNow, 0, reinterpret_cast<LPARAM>(&fn));
    driver.settle();
}

// May return while fn is still running inside a modal loop, so anything fn captured by reference
// has to outlive that loop.
void ControlHarness::post(std::function<void()> fn)
{
    auto owned = std::make_unique<std::function<void()>>(std::move(fn));
    PostMessage(m_host, kRunLater, 0, reinterpret_cast<LPARAM>(owned.release()));
    driver.settle();
}

// Takes edges and turns them into a position and a size: {20, 20, 140, 120} makes a control 120
// wide and 100 high. For a child window the menu argument carries the control's id.
HWND ControlHarness::create(LPCWSTR cls, LPCWSTR text, DWORD style, RECT r, int id, DWORD exStyle)
{
    HWND made = nullptr;
    run([&] {
        made = CreateWindowEx(exStyle, cls, text, style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              m_host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    });
    return made;
}

void ControlHarness::screenshot(const std::string& name) const
{
    if (const char* dir = std::getenv("BREWTICK_CONTROLS_SHOTS")) {
        driver.screenshot(std::string(dir) + "/" + name + ".png");
    }
}

std::vector<Notice> ControlHarness::notices() const
{
    std::lock_guard lock(m_mutex);
    return m_notices;
}

void ControlHarness::clearNotices()
{
    std::lock_guard lock(m_mutex);
    m_notices.clear();
}

}  // namespace bt::test
