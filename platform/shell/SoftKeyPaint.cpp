// SoftKeyPaint.cpp: the bar's pixels.
#include "platform/shell/SoftKeyPaint.h"

#include "platform/shell/ScreenLayout.h"
#include "platform/shell/ShellPaint.h"

namespace bt::shell {

namespace {
// Draws a bar of up to two soft keys, each filling the half that softKeyRect gives it.
constexpr int kFontHeight = 16;
}

RECT softKeyRect(const RECT& client, int key)
{
    // With an odd width the right half gets the extra pixel: 241 splits into 0 to 120 and 120 to
    // 241.
    const int mid = (client.left + client.right) / 2;
    return key == 0 ? RECT{client.left, client.top, mid, client.bottom}
                    : RECT{mid, client.top, client.right, client.bottom};
}

void paintSoftKeys(HDC dc, const RECT& client, const std::vector<SoftKey>& keys, int inverted)
{
    const ScreenLayout layout = currentLayout();
    fillRect(dc, client, kBarColour);
    if (keys.empty()) {
        return;
    }
    // The line first: a pressed right key covers it.
    const int mid = (client.left + client.right) / 2;
    const int inset = layout.scaleY(5);
    fillRect(dc, RECT{mid, client.top + inset, mid + layout.scaleX(1), client.bottom - inset}, kBarLineColour);
    ScopedFont font(dc, shellFont(layout, kFontHeight, FW_BOLD));
    // Keys beyond the second are ignored, and an `inverted` of -1 matches none.
    for (int i = 0; i < static_cast<int>(keys.size()) && i < 2; ++i) {
        const SoftKey& key = keys[static_cast<size_t>(i)];
        const RECT r = softKeyRect(client, i);
        COLORREF text = key.enabled ? kBarTextColour : kBarGreyColour;
        // Pressed colours replace the text colour chosen above, so a disabled key drawn pressed is
        // not grey.
        if (i == inverted) {
            fillRect(dc, r, kBarTextColour);
            text = kBarColour;
        }
        drawLabel(dc, key.text, r, text, DT_CENTER | DT_VCENTER);
    }
}

}  // namespace bt::shell
