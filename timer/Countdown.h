// Countdown.h: the message the countdown thread posts to the frame at the end of every run.
#pragma once

#include <windows.h>

#define WM_COUNTDOWN_ENDED (WM_USER + 1)

DWORD WINAPI CountdownThreadProc(LPVOID lpParameter);
