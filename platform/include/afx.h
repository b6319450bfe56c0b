// afx.h: the framework's base header: the core services, CString and the pointer
// array, and the framework's module-level helpers. Window classes live in afxwin.h.
#pragma once

#include <windows.h>
#include <afxstr.h>
#include <afxcoll.h>

#include <cassert>

#ifndef ASSERT
#define ASSERT(f) assert(f)
#endif

// The program's own module (resources, window classes).
HINSTANCE AfxGetInstanceHandle();
