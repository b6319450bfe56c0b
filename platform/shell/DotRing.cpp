// DotRing.cpp: dots on a circle, painted on a screen DC.
#include "platform/shell/DotRing.h"

#include "platform/shell/ShellPaint.h"

#include <cmath>
#include <numbers>

namespace bt::shell {

namespace {
// Logical sizes; both go through the layout's scaleX before drawing.
constexpr int kRadius = 14;
constexpr int kDotRadius = 2;
constexpr COLORREF kDotColour = RGB(0, 0, 160);
}

DotRing::DotRing(const ScreenLayout& layout, POINT centre, HWND anchor)
    : m_layout(layout), m_centre(centre), m_anchor(anchor)
{
}

DotRing::~DotRing() { remove(); }

// Drawing is incremental: dots below m_shown are already on the screen, and a lower or equal count
// changes nothing.
void DotRing::showUpTo(int count)
{
    if (count <= m_shown) {
        return;
    }
    const HDC dc = GetDC(nullptr);
    const int radius = m_layout.scaleX(kRadius);
    const int dot = m_layout.scaleX(kDotRadius);
    for (int i = m_shown; i < count && i < kDots; ++i) {
        // Sine drives x and cosine is subtracted from y, as screen y grows downwards. With a
        // scaled radius of 14, dot 0 lies at (0, -14) from the centre, dot 1 at (10, -10) and dot
        // 2 at (14, 0).
        const double angle = 2 * std::numbers::pi * i / kDots;
        const int x = m_centre.x + static_cast<int>(std::lround(radius * std::sin(angle)));
        const int y = m_centre.y - static_cast<int>(std::lround(radius * std::cos(angle)));
        // Right and bottom edges are exclusive, hence the + 1: a scaled dot radius of 2 gives a 5
        // by 5 square.
        fillRect(dc, RECT{x - dot, y - dot, x + dot + 1, y + dot + 1}, kDotColour);
    }
    ReleaseDC(nullptr, dc);
    m_shown = count;
}

void DotRing::remove()
{
    if (m_shown == 0) {
        return;
    }
    m_shown = 0;
    // Reaches the outer edge of the dots plus a pixel of margin for rounding, since showUpTo
    // scales the two radii separately.
    const int reach = m_layout.scaleX(kRadius + kDotRadius) + 1;
    const RECT ring{m_centre.x - reach, m_centre.y - reach, m_centre.x + reach + 1, m_centre.y + reach + 1};
    // Every top-level window under the ring paints its part again.
    for (HWND w = GetWindow(m_anchor, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT bounds;
        RECT hit;
        if (!IsWindowVisible(w) || !GetWindowRect(w, &bounds) || !IntersectRect(&hit, &bounds, &ring)) {
            continue;
        }
        POINT corners[2] = {{hit.left, hit.top}, {hit.right, hit.bottom}};
        // The overlap is in screen coordinates, while RedrawWindow expects them relative to the
        // window's client area.
        ScreenToClient(w, &corners[0]);
        ScreenToClient(w, &corners[1]);
        const RECT local{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        // Children are included because the dots were drawn over them too.
        RedrawWindow(w, &local, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

}  // namespace bt::shell
