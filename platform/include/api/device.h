// api/device.h: see platform/README.md for who owns this header.
#pragma once

#include "../windef.h"
#include "../winerror.h"
