// RectList.h: a list of rectangles that keeps its first few in place.
//
// Nearly every region is one to four rectangles, and regions are built and
// dropped on every paint, clip and invalidation; keeping those inline spares the
// heap hundreds of small blocks a repaint, which otherwise fragment it.
#pragma once

#include "platform/host/Framebuffer.h"

#include <array>
#include <cstddef>
#include <vector>

namespace bt::gfx {

class RectList {
public:
    using PixelRect = host::PixelRect;

    RectList() = default;
    RectList(const RectList&) = default;
    RectList& operator=(const RectList&) = default;
    RectList(RectList&& other) noexcept;
    RectList& operator=(RectList&& other) noexcept;

    bool empty() const { return size() == 0; }
    std::size_t size() const { return spilled() ? m_spill.size() : m_inlineCount; }
    const PixelRect* begin() const { return spilled() ? m_spill.data() : m_inline.data(); }
    const PixelRect* end() const { return begin() + size(); }
    PixelRect* begin() { return spilled() ? m_spill.data() : m_inline.data(); }
    PixelRect* end() { return begin() + size(); }
    const PixelRect& front() const { return *begin(); }

    void push_back(const PixelRect& rect);
    void append(const RectList& more);
    void clear();

private:
    static constexpr std::size_t kInline = 4;

    // Once spilled, every rectangle lives in m_spill until the list is cleared.
    bool spilled() const { return !m_spill.empty(); }

    std::array<PixelRect, kInline> m_inline{};
    std::size_t m_inlineCount = 0;
    std::vector<PixelRect> m_spill;
};

}  // namespace bt::gfx
