// RectList.cpp: inline storage first, the heap past it.
#include "platform/graphics/RectList.h"

#include <utility>

namespace bt::gfx {

// Keeps up to four rectangles inline and moves them all to the vector when a fifth arrives. An
// empty vector marks the inline state, so moves clear the source to leave it a valid empty list.
RectList::RectList(RectList&& other) noexcept
    : m_inline(other.m_inline), m_inlineCount(other.m_inlineCount), m_spill(std::move(other.m_spill))
{
    other.clear();
}

RectList& RectList::operator=(RectList&& other) noexcept
{
    if (this != &other) {
        m_inline = other.m_inline;
        m_inlineCount = other.m_inlineCount;
        m_spill = std::move(other.m_spill);
        other.clear();
    }
    return *this;
}

void RectList::push_back(const PixelRect& rect)
{
    if (spilled()) {
        m_spill.push_back(rect);
        return;
    }
    if (m_inlineCount < kInline) {
        m_inline[m_inlineCount++] = rect;
        return;
    }
    // The inline rectangles go first to keep their order, with room for eight in all.
    m_spill.reserve(2 * kInline);
    m_spill.assign(m_inline.begin(), m_inline.end());
    m_spill.push_back(rect);
    m_inlineCount = 0;
}

void RectList::append(const RectList& more)
{
    // `more` must be another list, since push_back can move the storage being read.
    for (const PixelRect& rect : more) {
        push_back(rect);
    }
}

void RectList::clear()
{
    m_inlineCount = 0;
    m_spill.clear();
}

}  // namespace bt::gfx
