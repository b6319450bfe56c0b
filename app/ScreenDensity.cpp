// ScreenDensity.cpp: measures the screen's density once, before any window exists.
#include "app/ScreenDensity.h"

int dpiX = 0;
int dpiY = 0;

void InitScreenDensity()
{
    if (dpiX != 0) {
        return;
    }
    HDC hdc = GetDC(NULL);
    dpiX = GetDeviceCaps(hdc, LOGPIXELSX);
    dpiY = GetDeviceCaps(hdc, LOGPIXELSY);
    ReleaseDC(NULL, hdc);
}
