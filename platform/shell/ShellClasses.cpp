// ShellClasses.cpp: class registration shared by the shell's windows.
#include "platform/shell/ShellClasses.h"

namespace bt::shell {

bool registerShellClass(const char16_t* name, WNDPROC proc)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    if (RegisterClass(&wc) != 0) {
        return true;
    }
    return GetLastError() == static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS);
}

}  // namespace bt::shell
