// ScreenDensity.h: the screen's measured density and the logical-to-device pixel scaling.
//
// Every position, size and font height of the program is laid out for a 96-dpi
// screen and converted with ScaleX (horizontal) or ScaleY (vertical) at each use.
#pragma once

#include <windows.h>

extern int dpiX;
extern int dpiY;

// Rounds to the nearest device pixel, halves upward, for non-negative lengths.
inline int ScaleX(int v) { return (v * dpiX + 48) / 96; }
inline int ScaleY(int v) { return (v * dpiY + 48) / 96; }

void InitScreenDensity();
