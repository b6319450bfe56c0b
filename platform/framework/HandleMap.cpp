// HandleMap.cpp: the process's window map and each thread's temporary wrappers.
#include "platform/framework/HandleMap.h"

#include <mutex>
#include <unordered_map>

namespace bt::fw {

namespace {

std::mutex& windowMapMutex()
{
    // Never destroyed: window objects may outlive static destruction's order.
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::unordered_map<HWND, CWnd*>& windowMap()
{
    static auto* map = new std::unordered_map<HWND, CWnd*>;
    return *map;
}

}  // namespace

void mapWindow(HWND hwnd, CWnd* wnd)
{
    std::lock_guard lock(windowMapMutex());
    windowMap()[hwnd] = wnd;
}

void unmapWindow(HWND hwnd)
{
    std::lock_guard lock(windowMapMutex());
    windowMap().erase(hwnd);
}

CWnd* permanentWindow(HWND hwnd)
{
    if (hwnd == nullptr) {
        return nullptr;
    }
    std::lock_guard lock(windowMapMutex());
    auto found = windowMap().find(hwnd);
    return found == windowMap().end() ? nullptr : found->second;
}

void TemporaryObjects::deleteAll()
{
    // Taken out first: a wrapper's destructor may ask for temporaries itself.
    std::map<Key, Entry> objects;
    objects.swap(m_objects);
    for (auto& [key, entry] : objects) {
        entry.forget(entry.object.get());
    }
}

TemporaryObjects& temporaries()
{
    thread_local TemporaryObjects objects;
    return objects;
}

}  // namespace bt::fw
