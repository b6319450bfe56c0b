// api/notify.h: notification bubbles (owned by platform/shell/notify).
#pragma once

#include "../windef.h"
