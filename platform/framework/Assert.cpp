// Assert.cpp: what a failed ASSERT does. The device's debug framework shows the
// file and line in a box and stops; here the report goes to stderr (the console
// or the desktop's log) and the process aborts, so a debugger stops at the call
// and a core dump keeps the stack.
#include <afx.h>

#include <cstdio>
#include <cstdlib>

void AfxAssertFailedLine(LPCSTR lpszFileName, int nLine, LPCSTR lpszExpression)
{
    std::fprintf(stderr, "%s(%d): ASSERT failed: %s\n", lpszFileName, nLine, lpszExpression);
    std::fflush(stderr);
    std::abort();
}
