// ScrollBar.h: the vertical scroll bar that the list view and the combo box's
// dropped-down list draw inside their own client areas: an arrow square at each
// end and a thumb whose share of the track is the share of rows in view.
#pragma once

#include <windows.h>

namespace bt::ctl {

struct ScrollModel {
    int first = 0;  // the first row in view
    int shown = 1;  // rows in view
    int total = 0;  // rows in all
};

RECT scrollThumb(const RECT& bar, const ScrollModel& m);
void paintScrollBar(HDC dc, const RECT& bar, const ScrollModel& m);

// Where a press on the bar lands, and the first row it asks for.
enum class ScrollPart { UpArrow, PageUp, Thumb, PageDown, DownArrow };
ScrollPart scrollPartAt(const RECT& bar, const ScrollModel& m, int y);
int scrollTarget(ScrollPart part, const ScrollModel& m);
// The first row for a thumb whose top is dragged to y (grab: the offset inside the thumb).
int scrollDragTarget(const RECT& bar, const ScrollModel& m, int y, int grab);

}  // namespace bt::ctl
