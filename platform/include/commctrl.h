// commctrl.h: the common controls the program uses — list view and header (platform/controls)
// and the menu bar's toolbar messages (platform/shell).
#pragma once

#include <windows.h>
#include <api/listview.h>
#include <api/toolbar.h>
