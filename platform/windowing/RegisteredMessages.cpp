// RegisteredMessages.cpp: RegisterWindowMessage, the message numbers that
// components agree on by name, so any window may be sent one safely (a window
// that does not know it passes it to DefWindowProc).
#include "platform/text/CaseFolding.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <string>

namespace {

struct Table {
    std::mutex mutex;
    std::map<std::u16string, UINT> numbers;  // by folded name
};

Table& table()
{
    static auto* t = new Table();  // asked from static initialisers and while the process exits
    return *t;
}

constexpr UINT kFirst = 0xC000;
constexpr UINT kLast = 0xFFFF;

}  // namespace

UINT RegisterWindowMessage(LPCWSTR lpString)
{
    if (!lpString || !*lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const std::u16string key = bt::text::foldCase(lpString);
    if (const auto it = t.numbers.find(key); it != t.numbers.end()) {
        return it->second;
    }
    const UINT next = kFirst + static_cast<UINT>(t.numbers.size());
    if (next > kLast) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    t.numbers.emplace(key, next);
    return next;
}
