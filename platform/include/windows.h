// windows.h: the core services the program sees, in one include.
#pragma once

#include <windef.h>
#include <winerror.h>
#include <api/kernel.h>
#include <api/registry.h>
#include <api/resources.h>
#include <api/gdi.h>
#include <api/user.h>
#include <api/menu.h>
#include <api/device.h>
#include <api/dialog.h>
