// WndClass.cpp: window classes registered by the framework, one per argument set.
#include <afxwin.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace {

using ClassKey = std::tuple<UINT, HCURSOR, HBRUSH, HICON>;

// Cache from argument set to class name, guarded by the mutex. Callers hold pointers into the
// stored strings, which stay valid because map nodes do not move; an entry must therefore not be
// erased or changed.
struct ClassNames {
    std::mutex mutex;
    std::map<ClassKey, std::u16string> names;
};

// Never destroyed: the names are handed out for the life of the process.
ClassNames& classNames()
{
    static auto* names = new ClassNames;
    return *names;
}

// Spells the arguments in hex: style 0xb with three null handles gives "Afx:b:0:0:0".
std::u16string nameFor(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    CString strName;
    strName.Format(_T("Afx:%x:%x:%x:%x"), nClassStyle, static_cast<UINT>(reinterpret_cast<UINT_PTR>(hCursor)),
                   static_cast<UINT>(reinterpret_cast<UINT_PTR>(hbrBackground)),
                   static_cast<UINT>(reinterpret_cast<UINT_PTR>(hIcon)));
    return std::u16string(static_cast<LPCTSTR>(strName));
}

}  // namespace

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    ClassNames& classes = classNames();
    std::lock_guard lock(classes.mutex);
    const ClassKey key{nClassStyle, hCursor, hbrBackground, hIcon};
    auto found = classes.names.find(key);
    if (found != classes.names.end()) {
        return found->second.c_str();
    }

    std::u16string name = nameFor(nClassStyle, hCursor, hbrBackground, hIcon);
    WNDCLASS wc = {};
    const HINSTANCE hInstance = AfxGetInstanceHandle();
    // A class of that name that already exists is reused, since registering it twice would fail.
    if (!::GetClassInfo(hInstance, name.c_str(), &wc)) {
        wc.style = nClassStyle;
        // With this procedure, windows of the class need no subclassing after creation.
        wc.lpfnWndProc = &AfxWndProc;
        wc.hInstance = hInstance;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = name.c_str();
        if (::RegisterClass(&wc) == 0) {
            // Nothing is cached on failure, so the next call tries again.
            return nullptr;
        }
    }
    return classes.names.emplace(key, std::move(name)).first->second.c_str();
}
