// ScrollBar.cpp: geometry, painting and hit testing of the in-control scroll bar.
#include "platform/controls/ScrollBar.h"

#include "platform/controls/ControlSupport.h"

namespace bt::ctl {
namespace {

// Maps between a row position and pixels along a vertical bar, in both directions. The bar's width
// doubles as the arrow squares' height, and what remains between them is the track. scrollThumb is
// the base: painting, hit testing and dragging all derive from it, so they agree on where the
// thumb is. Nothing is stored; callers pass the model in and apply the returned first row
// themselves.
int arrowOf(const RECT& bar) { return bar.right - bar.left; }

// 0 when the bar is too short for its two arrows.
int trackOf(const RECT& bar) { return std::max(0, static_cast<int>(bar.bottom - bar.top) - 2 * arrowOf(bar)); }

// The largest first row, which leaves the last page in view.
int rangeOf(const ScrollModel& m) { return std::max(0, m.total - m.shown); }

void paintArrow(HDC dc, const RECT& box, bool up)
{
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
    const int half = std::max(2, static_cast<int>(box.right - box.left) / 4);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2 - half / 2;
    for (int row = 0; row < half; ++row) {
        const int y = up ? cy + half - 1 - row : cy + row;
        RECT line{cx - half + row, y, cx + half - row, y + 1};
        FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

}  // namespace

RECT scrollThumb(const RECT& bar, const ScrollModel& m)
{
    const int track = trackOf(bar);
    const int total = std::max(1, m.total);
    // With a track of 100 and 10 of 40 rows in view the thumb is 25 long. Long lists get a minimum
    // that can still be grabbed, itself capped at the track.
    const int length = std::max(std::min(track, scaled(8)), track * std::min(m.shown, total) / total);
    // At least 1, to avoid dividing by zero when every row fits.
    const int range = std::max(1, rangeOf(m));
    const int offset = (track - length) * std::clamp(m.first, 0, range) / range;
    const int top = bar.top + arrowOf(bar) + offset;
    return RECT{bar.left, top, bar.right, top + length};
}

void paintScrollBar(HDC dc, const RECT& bar, const ScrollModel& m)
{
    const int arrow = arrowOf(bar);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
    paintArrow(dc, RECT{bar.left, bar.top, bar.right, bar.top + arrow}, true);
    paintArrow(dc, RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom}, false);
    const RECT thumb = scrollThumb(bar, m);
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &thumb, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

ScrollPart scrollPartAt(const RECT& bar, const ScrollModel& m, int y)
{
    const RECT thumb = scrollThumb(bar, m);
    // Arrows are tested before the thumb, so they win where a very short bar makes them overlap.
    if (y < bar.top + arrowOf(bar)) {
        return ScrollPart::UpArrow;
    }
    if (y >= bar.bottom - arrowOf(bar)) {
        return ScrollPart::DownArrow;
    }
    if (y < thumb.top) {
        return ScrollPart::PageUp;
    }
    return y >= thumb.bottom ? ScrollPart::PageDown : ScrollPart::Thumb;
}

int scrollTarget(ScrollPart part, const ScrollModel& m)
{
    int first = m.first;
    switch (part) {
    case ScrollPart::UpArrow: first -= 1; break;
    case ScrollPart::DownArrow: first += 1; break;
    case ScrollPart::PageUp: first -= m.shown; break;
    case ScrollPart::PageDown: first += m.shown; break;
    case ScrollPart::Thumb: break;
    }
    // Steps past either end stop there, so callers needn't check. A press on the thumb returns the
    // current row.
    return std::clamp(first, 0, rangeOf(m));
}

int scrollDragTarget(const RECT& bar, const ScrollModel& m, int y, int grab)
{
    const RECT thumb = scrollThumb(bar, m);
    const int free = std::max(1, trackOf(bar) - static_cast<int>(thumb.bottom - thumb.top));
    const int offset = std::clamp(y - grab - (static_cast<int>(bar.top) + arrowOf(bar)), 0, free);
    // Inverts scrollThumb, rounding to the nearest row. With 75 free pixels and a range of 30, row
    // 1 is drawn at offset 2; (2 * 30 + 37) / 75 gives 1 again, where plain division would give 0.
    return (offset * rangeOf(m) + free / 2) / free;
}

}  // namespace bt::ctl
