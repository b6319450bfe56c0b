// afx.h: the framework's base header: the core services, CString and the pointer
// array, and the framework's module-level helpers. Window classes live in afxwin.h.
#pragma once

#include <windows.h>
#include <afxstr.h>
#include <afxcoll.h>

// The framework's checks of a program's mistakes. In a debug build (_DEBUG) a
// false ASSERT reports its expression, file and line and ends the program at
// once, so the mistake shows where it is made; in a release build ASSERT is
// nothing (its expression is not even evaluated). VERIFY always evaluates its
// expression and checks it only in a debug build.
[[noreturn]] void AfxAssertFailedLine(LPCSTR lpszFileName, int nLine, LPCSTR lpszExpression);

#ifdef _DEBUG
#define ASSERT(f) ((f) ? static_cast<void>(0) : AfxAssertFailedLine(__FILE__, __LINE__, #f))
#define VERIFY(f) ASSERT(f)
#else
#define ASSERT(f) static_cast<void>(0)
#define VERIFY(f) static_cast<void>(f)
#endif

// The program's own module (resources, window classes).
HINSTANCE AfxGetInstanceHandle();
