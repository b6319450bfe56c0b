// SystemSettings.cpp: system colours, metrics and parameters. Sizes follow the
// screen density: a metric of v logical pixels is (v * dpi + 48) / 96.
#include "platform/windowing/SystemColorTable.h"
#include "platform/windowing/WindowSystem.h"

#include "platform/host/Device.h"

#include <api/gdi.h>

#include <array>

namespace bt::win {

namespace {

// One coherent handheld palette, by index.
constexpr std::array<COLORREF, C_SYS_COLOR_TYPES> kPalette = {
    RGB(192, 192, 192),  // scroll bar
    RGB(58, 110, 165),   // background
    RGB(0, 60, 160),     // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(255, 255, 255),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 36, 140),     // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(224, 224, 224),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // 3-D dark shadow
    RGB(223, 223, 223),  // 3-D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(255, 255, 255),  // static
    RGB(0, 0, 0),        // static text
};

// Clears the flag before checking the range, so a flagged and a plain index lead to the same
// entry. The bounds check here is what makes direct indexing of kPalette and the brush table
// valid.
std::optional<int> paletteIndex(int index)
{
    if (index & SYS_COLOR_INDEX_FLAG) {
        index &= ~SYS_COLOR_INDEX_FLAG;
    }
    if (index < 0 || index >= C_SYS_COLOR_TYPES) {
        return std::nullopt;
    }
    return index;
}

// Adding 48, half of 96, rounds to the nearest pixel instead of down. For 14 at 120 dpi, 1680 + 48
// = 1728, and 1728 / 96 gives 18 where plain division would give 17.
int scaled(int logical)
{
    const int dpi = host::Device::instance().profile().dpi;
    return (logical * dpi + 48) / 96;
}

}  // namespace

// The optional keeps a bad index apart from black, whose colour value is 0.
std::optional<COLORREF> systemColor(int index)
{
    const auto i = paletteIndex(index);
    if (!i) {
        return std::nullopt;
    }
    return kPalette[static_cast<size_t>(*i)];
}

}  // namespace bt::win

using namespace bt::win;

DWORD GetSysColor(int nIndex)
{
    ensureInitialised();
    // An index out of range yields 0, the same value as black, and sets no error. GetSysColorBrush
    // does report it.
    return systemColor(nIndex).value_or(0);
}

HBRUSH GetSysColorBrush(int nIndex)
{
    ensureInitialised();
    const auto i = paletteIndex(nIndex);
    if (!i) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Brushes are made on first use and then shared by later callers, so the handle belongs to
    // this table and a caller must not delete it. The lock spans both the check and the creation,
    // so two threads cannot each make a brush for one index.
    static std::mutex mutex;
    static std::array<HBRUSH, C_SYS_COLOR_TYPES> brushes{};
    std::lock_guard lock(mutex);
    HBRUSH& brush = brushes[static_cast<size_t>(*i)];
    // A null entry means not created yet, so if CreateSolidBrush fails, the next call for that
    // colour tries again.
    if (!brush) {
        brush = CreateSolidBrush(kPalette[static_cast<size_t>(*i)]);
    }
    return brush;
}

// Sizes passed through scaled follow the screen density, while the screen size and the work area
// are returned in pixels as they are. An unknown index gives 0.
int GetSystemMetrics(int nIndex)
{
    auto& device = bt::host::Device::instance();
    switch (nIndex) {
    case SM_CXSCREEN: return device.screen().width();
    case SM_CYSCREEN: return device.screen().height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return scaled(14);
    case SM_CXBORDER:
    // Border, dialog frame and edge widths are fixed pixel counts, so they stay the same at every
    // density.
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return scaled(32);
    case SM_CXSMICON:
    case SM_CYSMICON: return scaled(16);
    case SM_CYCAPTION:
    case SM_CYMENU: return scaled(26);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return scaled(4);
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return scaled(75);
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN: {
        // The full-screen size is that of the work area, not of the whole screen. The mutex is
        // held while the area is read, and the width and height come from that one copy.
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        const RECT area = currentWorkArea();
        return nIndex == SM_CXFULLSCREEN ? area.right - area.left : area.bottom - area.top;
    }
    default: return 0;
    }
}

// Handles reading and setting the work area. A case that cannot proceed breaks out of the switch
// to the shared failure at the end, while success returns directly.
BOOL SystemParametersInfo(UINT uiAction, UINT, PVOID pvParam, UINT)
{
    switch (uiAction) {
    case SPI_GETWORKAREA: {
        if (!pvParam) {
            break;
        }
        auto& sys = WindowSystem::instance();
        // The lock covers the copy into the caller's rectangle and ends with this case.
        std::lock_guard lock(sys.mutex());
        *static_cast<RECT*>(pvParam) = currentWorkArea();
        return TRUE;
    }
    case SPI_SETWORKAREA:
        if (!pvParam) {
            break;
        }
        setWorkArea(*static_cast<const RECT*>(pvParam));
        return TRUE;
    default: break;
    }
    // Reached for an unsupported action and for a null pvParam alike, so the error code does not
    // tell the two apart.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
