// AccessibleRequests.cpp: a reader's edits and choices as the windows' own messages.
#include "platform/access/AccessibleRequests.h"

#include "platform/text/CaseFolding.h"
#include "platform/text/Encoding.h"
#include "platform/text/Utf16.h"
#include "platform/windowing/WindowSystem.h"

#include <commctrl.h>

#include <cstdlib>

namespace bt::access {

namespace {

// More than anyone types into a one-line field; a request past it is refused
// rather than left to flood the device's queue.
constexpr size_t kMaxTypedUnits = 1024;

// The window a node id names: "w" and its handle in hex, nothing after it.
HWND windowOfId(const std::string& id)
{
    if (id.size() < 2 || id[0] != 'w') {
        return nullptr;
    }
    char* end = nullptr;
    const unsigned long long handle = std::strtoull(id.c_str() + 1, &end, 16);
    if (end == nullptr || *end != '\0') {
        return nullptr;
    }
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
}

// The UTF-16 offset of a character offset; npos past the end.
size_t unitOffset(const std::u16string& text, int characters)
{
    size_t i = 0;
    for (int n = 0; n < characters; ++n) {
        if (i >= text.size()) {
            return std::u16string::npos;
        }
        text::nextCodePoint(text, i);
    }
    return i;
}

}  // namespace

bool editWindowText(const std::string& id, const host::AccessibleTextEdit& edit)
{
    const HWND hwnd = windowOfId(id);
    std::u16string typed;
    if (edit.insert) {
        // Control characters would act as keys (Return ends the list's name edit); a
        // one-line edit takes none of them as text.
        for (const char16_t unit : text::utf16FromUtf8(*edit.insert)) {
            if (unit >= 0x20 && unit != 0x7F) {
                typed.push_back(unit);
            }
        }
        if (typed.size() > kMaxTypedUnits) {
            return false;
        }
    }
    size_t start = 0;
    size_t end = 0;
    {
        auto& ws = win::WindowSystem::instance();
        std::lock_guard lock(ws.mutex());
        const win::Window* w = hwnd ? ws.find(hwnd) : nullptr;
        if (!w || !w->cls || !text::equalIgnoringCase(w->cls->name, WC_EDIT) || !w->accessibleText ||
            !win::visibleChain(*w)) {
            return false;
        }
        if (edit.insert && (w->style & ES_READONLY)) {
            return false;
        }
        const std::u16string& shown = w->accessibleText->text;
        if (edit.start < 0 || edit.end < edit.start) {
            return false;
        }
        start = unitOffset(shown, edit.start);
        end = unitOffset(shown, edit.end);
        if (start == std::u16string::npos || end == std::u16string::npos) {
            return false;
        }
    }
    // The selection runs from its anchor to the caret: the caret ends at `end`.
    PostMessage(hwnd, EM_SETSEL, start, static_cast<LPARAM>(end));
    if (edit.insert && typed.empty() && start != end) {
        PostMessage(hwnd, WM_CHAR, VK_BACK, 1);
    }
    for (const char16_t unit : typed) {
        PostMessage(hwnd, WM_CHAR, unit, 1);
    }
    return true;
}

bool chooseWindowValue(const std::string& id, int value)
{
    static const UINT message = RegisterWindowMessage(win::kAccessibleValueMessage);
    const HWND hwnd = windowOfId(id);
    {
        auto& ws = win::WindowSystem::instance();
        std::lock_guard lock(ws.mutex());
        const win::Window* w = hwnd ? ws.find(hwnd) : nullptr;
        if (!w || !w->accessibleValue || value < w->accessibleValue->lowest || value > w->accessibleValue->highest ||
            (w->style & WS_DISABLED) || !win::visibleChain(*w)) {
            return false;
        }
    }
    return PostMessage(hwnd, message, static_cast<WPARAM>(win::AccessibleValueCode::Choose), value) != FALSE;
}

}  // namespace bt::access
