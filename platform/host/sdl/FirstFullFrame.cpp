// FirstFullFrame.cpp: coverage by cutting the screen along every rectangle's
// edges; each cell is then inside a rectangle or in none.
#include "platform/host/sdl/FirstFullFrame.h"

#include <algorithm>

namespace bt::host::sdl {

namespace {

// A program still drawing piecemeal after this many presents has started:
// what waits for its first frame waits no longer.
constexpr std::size_t kMostRects = 64;

std::vector<int> edges(int size, const std::vector<PixelRect>& rects, int PixelRect::*low, int PixelRect::*high)
{
    std::vector<int> cuts{0, size};
    for (const PixelRect& r : rects) {
        cuts.push_back(std::clamp(r.*low, 0, size));
        cuts.push_back(std::clamp(r.*high, 0, size));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

}  // namespace

bool FirstFullFrame::presented(const PixelRect& rect, int width, int height)
{
    if (m_shown || rect.empty()) {
        return false;
    }
    m_rects.push_back(rect);
    m_shown = m_rects.size() >= kMostRects || covers(width, height);
    if (m_shown) {
        m_rects = {};
    }
    return m_shown;
}

bool FirstFullFrame::covers(int width, int height) const
{
    const std::vector<int> xs = edges(width, m_rects, &PixelRect::left, &PixelRect::right);
    const std::vector<int> ys = edges(height, m_rects, &PixelRect::top, &PixelRect::bottom);
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const bool inside = std::any_of(m_rects.begin(), m_rects.end(), [&](const PixelRect& r) {
                return r.left <= xs[i] && r.right >= xs[i + 1] && r.top <= ys[j] && r.bottom >= ys[j + 1];
            });
            if (!inside) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace bt::host::sdl
