// aygshell.h: the handheld shell: menu bar, tap-and-hold, notification bubbles (owned by platform/shell).
#pragma once

#include "windows.h"
#include "api/notify.h"
