// Accelerators.h: a frame's accelerator table, loaded from the program's resources
// and applied to key messages in the message loop.
#pragma once

#include <afxwin.h>

#include <vector>

namespace bt::fw {

struct AcceleratorKey {
    uint8_t flags = 0;   // FVIRTKEY 0x01, FSHIFT 0x04, FCONTROL 0x08, FALT 0x10
    uint16_t key = 0;    // a virtual key with FVIRTKEY, else a character
    uint16_t command = 0;
};

// Null when the program has no such table. The handle owns the table: destroyAccelerators frees it.
HACCEL loadAccelerators(HINSTANCE hInstance, UINT nID);
void destroyAccelerators(HACCEL hAccel);
// When the message is a key of the table: sends WM_COMMAND (high word 1) to hwnd and returns true.
bool translateAccelerator(HWND hwnd, HACCEL hAccel, const MSG& msg);

}  // namespace bt::fw
