// ControlClasses.cpp: registers the control and dialog classes, once, the
// first time anything asks for one of them — so the program never has to.
//
// A class provider installed during static construction answers the first
// CreateWindowEx or GetClassInfo that names one of these classes. The library's
// link options keep this file in every program that links the library.
#include "platform/controls/ControlProcs.h"
#include "platform/controls/ControlSupport.h"

#include "platform/text/CaseFolding.h"
#include "platform/windowing/Windowing.h"

#include <mutex>
#include <string_view>

namespace bt::ctl {
namespace {

struct ClassEntry {
    const WCHAR* name;
    WNDPROC proc;
    int extra;
    UINT style;
};

const ClassEntry kClasses[] = {
    {WC_STATIC, &staticProc, kStateBytes, 0},
    {WC_COMBOBOX, &comboProc, kStateBytes, 0},
    {kComboListClass, &comboListProc, kStateBytes, CS_SAVEBITS},
    {WC_EDIT, &editProc, kStateBytes, 0},
    {WC_HEADER, &headerProc, kStateBytes, 0},
    {WC_LISTVIEW, &listViewProc, kStateBytes, CS_DBLCLKS},
    {kMessageBoxClass, &messageBoxProc, kStateBytes, 0},
    {WC_DIALOG, &DefDlgProc, DLGWINDOWEXTRA + kStateBytes, 0},
};

// Atoms that dialog templates use for the classes registered here.
bool isOwnClass(LPCWSTR name)
{
    if (name == nullptr) {
        return false;
    }
    if (IS_INTRESOURCE(name)) {
        const auto atom = reinterpret_cast<ULONG_PTR>(name);
        return atom == 0x81 || atom == 0x82 || atom == 0x85;
    }
    for (const ClassEntry& entry : kClasses) {
        if (text::equalIgnoringCase(entry.name, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void registerControlClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const ClassEntry& entry : kClasses) {
            WNDCLASS wc{};
            wc.style = entry.style;
            wc.lpfnWndProc = entry.proc;
            wc.cbWndExtra = entry.extra;
            wc.hInstance = GetModuleHandle(nullptr);
            wc.lpszClassName = entry.name;
            RegisterClass(&wc);
        }
    });
}

namespace {

const bool kProviderInstalled = [] {
    win::addClassProvider([](LPCWSTR className) {
        if (!isOwnClass(className)) {
            return false;
        }
        registerControlClasses();
        return true;
    });
    return true;
}();

}  // namespace
}  // namespace bt::ctl

// Referenced by the library's link options so that the provider above is linked in.
extern "C" const bool bt_controls_autoregister = bt::ctl::kProviderInstalled;
