// GdiApi.h: what the GDI entry points share: DC lookup with locking, errors,
// brushes that may be system colour indices.
#pragma once

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/HandleTable.h"

#include <memory>
#include <mutex>
#include <optional>

namespace bt::gfx {

// A DC found by handle, locked for the duration of one call.
struct LockedDc {
    std::shared_ptr<DeviceContext> dc;
    std::unique_lock<std::mutex> lock;

    explicit operator bool() const { return dc != nullptr; }
    DeviceContext* operator->() const { return dc.get(); }
    DeviceContext& operator*() const { return *dc; }
};

// Sets ERROR_INVALID_HANDLE and returns an empty LockedDc for a bogus handle.
LockedDc lockDc(HDC hdc);
void failWith(DWORD error);

// A new DC's defaults: the system font, the black pen, the white brush and,
// for memory DCs, the 1x1 bitmap.
void selectDefaults(DeviceContext& dc);

// The fill colour (0x00RRGGBB) of a brush handle, or of a system colour index
// + 1 passed as a brush; none for the null brush or a bogus handle.
std::optional<uint32_t> brushPixel(HBRUSH brush);

}  // namespace bt::gfx
