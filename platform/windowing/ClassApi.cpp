// ClassApi.cpp: window classes. Names compare as the device compares them,
// without regard to case (the table is keyed by the folded name); an atom in
// MAKEINTRESOURCE form names the class it was returned for.
#include "platform/windowing/ClassLookup.h"
#include "platform/windowing/WindowSystem.h"

#include "platform/text/CaseFolding.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace bt::win {

// Registers window classes and finds them again by name or atom, in one table that WindowSystem's
// mutex guards. RegisterClass stores a shared copy of the caller's structure. Lookups go through
// findClass, whose shared pointer keeps the class alive after the mutex is released. GetClassInfo
// also lets class providers supply a missing class before it gives up.
std::shared_ptr<WindowClass> findClass(LPCWSTR name)
{
    assert(windowingLockHeld());
    auto& classes = WindowSystem::instance().classes();
    // Null also passes IS_INTRESOURCE, as atom 0, so it is turned away first.
    if (!name) {
        return nullptr;
    }
    if (IS_INTRESOURCE(name)) {
        const ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
        for (auto& [key, cls] : classes) {
            if (cls->atom == atom) {
                return cls;
            }
        }
        return nullptr;
    }
    const auto it = classes.find(bt::text::foldCase(name));
    return it == classes.end() ? nullptr : it->second;
}

bool classRegistered(LPCWSTR nameOrAtom)
{
    std::lock_guard lock(WindowSystem::instance().mutex());
    return findClass(nameOrAtom) != nullptr;
}

}  // namespace bt::win

using namespace bt::win;

ATOM RegisterClass(const WNDCLASSW* wc)
{
    ensureInitialised();
    // IS_INTRESOURCE has to come before the test for an empty name: an atom is no address to read
    // from.
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !wc->lpszClassName[0] || wc->cbClsExtra < 0 || wc->cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    const std::u16string key = bt::text::foldCase(wc->lpszClassName);
    if (sys.classes().count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->atom = sys.nextAtom++;
    cls->info = *wc;
    // The copied structure still points at the caller's strings, so the pointers move to the
    // class's own copies. A menu given as a resource number holds no text and stays as it is.
    cls->info.lpszClassName = cls->name.c_str();
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
        cls->menuName = wc->lpszMenuName;
        cls->info.lpszMenuName = cls->menuName.c_str();
    }
    // Read before the move below leaves cls empty.
    const ATOM atom = cls->atom;
    sys.classes().emplace(key, std::move(cls));
    return atom;
}

BOOL GetClassInfo(HINSTANCE, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass)
{
    ensureInitialised();
    auto& sys = WindowSystem::instance();
    if (!classRegistered(lpClassName)) {
        // Providers run with the mutex free, so the class is looked up again under the lock; that
        // second lookup decides, not the provider's answer.
        provideClass(lpClassName);
    }
    std::lock_guard lock(sys.mutex());
    auto cls = findClass(lpClassName);
    if (!cls || !lpWndClass) {
        SetLastError(cls ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The name pointer stays valid while the class is registered.
    *lpWndClass = cls->info;
    return TRUE;
}

int GetClassName(HWND hWnd, LPWSTR lpClassName, int nMaxCount)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    Window* w = sys.findOrFail(hWnd);
    if (!w || !lpClassName || nMaxCount <= 0) {
        if (w) {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        return 0;
    }
    const std::u16string& name = w->cls->name;
    // One unit is kept for the terminator: with nMaxCount 5, a six-letter name gives its first 4
    // units and a zero, and 4 is returned.
    const int n = std::min<int>(nMaxCount - 1, static_cast<int>(name.size()));
    std::memcpy(lpClassName, name.data(), static_cast<size_t>(n) * sizeof(WCHAR));
    lpClassName[n] = 0;
    return n;
}

