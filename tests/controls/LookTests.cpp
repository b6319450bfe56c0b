// LookTests.cpp: the controls drawn together at 96 and 192 dpi — white fields,
// black borders, the highlight colours, sizes that follow the density. With
// BREWTICK_CONTROLS_SHOTS set, each case also writes its screen.
#include "tests/controls/ControlHarness.h"

#include "platform/host/Device.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

// Builds one screen holding a label, a combo box, an edit field and a report list, then checks it
// by reading single pixels back. Each case installs a device with the density under test before
// the harness exists, and positions are written in 96-dpi units that px() scales. Probe points
// start from window rectangles in screen coordinates, so they follow the layout at either density.
// The last step opens the combo's list over the same screen.
class ControlsLook : public ::testing::TestWithParam<int> {
protected:
    ControlsLook()
    {
        host::Profile profile;
        profile.dpi = GetParam();
        profile.screenWidth = 240 * GetParam() / 96;
        profile.screenHeight = 320 * GetParam() / 96;
        host::Device::install(std::make_unique<host::Host>(), profile);
        // Built here and not as a plain member, which would be constructed before the body
        // installs the device.
        harness = std::make_unique<ControlHarness>();
    }
    // Adding 48, half of 96, rounds to the nearest pixel: 85 gives 85 at 96 dpi and 170 at 192.
    int px(int v) const { return (v * GetParam() + 48) / 96; }
    void shot(const std::string& name) { harness->screenshot(name + "-" + std::to_string(GetParam())); }
    std::unique_ptr<ControlHarness> harness;
};

TEST_P(ControlsLook, FieldsBordersAndHighlights)
{
    ControlHarness& h = *harness;
    h.create(WC_STATIC, u"Type:", WS_VISIBLE, {px(12), px(14), px(82), px(28)}, -1);
    // The height of a drop-down combo takes in its opened list, so these 100 units do not set the
    // height of the closed field.
    HWND combo = h.create(WC_COMBOBOX, nullptr, WS_VISIBLE | WS_BORDER | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS,
                          {px(85), px(12), px(228), px(112)}, 1001);
    HWND edit = h.create(WC_EDIT, u"Oolong", WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, {px(85), px(40), px(228), px(60)}, 2);
    HWND list = h.create(WC_LISTVIEW, nullptr, WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                         {0, px(70), px(240), px(200)}, 1003);
    h.run([&] {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Black"));
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
        LVCOLUMN c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        c.cx = px(150);
        c.pszText = const_cast<LPWSTR>(u"Name");
        SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&c));
        c.cx = px(70);
        c.fmt = LVCFMT_RIGHT;
        c.pszText = const_cast<LPWSTR>(u"Minutes");
        SendMessage(list, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&c));
        for (const WCHAR* name : {u"Black", u"Green", u"Rooibos"}) {
            LVITEM item{};
            item.mask = LVIF_TEXT;
            // An index past the end appends, so the rows keep this order; the message returns the
            // real index, which the subitem text below needs.
            item.iItem = 99;
            item.pszText = const_cast<LPWSTR>(name);
            const auto row = static_cast<WPARAM>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
            item.iSubItem = 1;
            item.pszText = const_cast<LPWSTR>(u"4");
            SendMessage(list, LVM_SETITEMTEXT, row, reinterpret_cast<LPARAM>(&item));
        }
        LVITEM state{};
        state.state = state.stateMask = LVIS_SELECTED;
        SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
        // Focus on the combo lights its field and leaves the list unfocused, where
        // LVS_SHOWSELALWAYS keeps the selected row visible.
        SetFocus(combo);
    });
    shot("controls");

    RECT field;
    GetWindowRect(combo, &field);
    const int fieldHeight = field.bottom - field.top;
    EXPECT_GE(fieldHeight, px(14)) << "one line of the system font and its borders";
    EXPECT_LE(fieldHeight, px(24));
    EXPECT_EQ(0x000000u, h.driver.pixel(field.left, field.top + fieldHeight / 2)) << "1-px black border";
    EXPECT_EQ(sysRgb(COLOR_HIGHLIGHT), h.driver.pixel(field.left + px(60), field.top + 2)) << "focused field";
    // One pixel back for the border, then half a scroll bar's width reaches the middle of the
    // arrow button.
    const int arrowX = field.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    EXPECT_EQ(sysRgb(COLOR_BTNFACE), h.driver.pixel(arrowX, field.top + 2)) << "the arrow button";

    RECT e;
    GetWindowRect(edit, &e);
    EXPECT_EQ(sysRgb(COLOR_WINDOW), h.driver.pixel(e.right - 3, e.top + 3)) << "a white field";
    EXPECT_EQ(0x000000u, h.driver.pixel(e.right - 1, e.top + 3));

    // The message reads its request from the rectangle, the part wanted in left and the column in
    // top, then overwrites it with client coordinates. Row 1 is Green, the one selected above.
    RECT row{LVIR_BOUNDS, 1, 0, 0};
    SendMessage(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    EXPECT_GE(row.bottom - row.top, px(14)) << "a font line and padding";
    POINT inside{row.right - 2, row.top + 1};
    ClientToScreen(list, &inside);
    EXPECT_EQ(sysRgb(COLOR_HIGHLIGHT), h.driver.pixel(inside.x, inside.y)) << "selected row, list unfocused";

    h.driver.tap(field.left + 5, field.top + 3);
    shot("dropped");
    POINT below{field.left + 5, field.bottom + 3};
    EXPECT_EQ(sysRgb(COLOR_HIGHLIGHT), h.driver.pixel(below.x, below.y)) << "the chosen item is lit in the list";
    h.driver.key(VK_ESCAPE);
}

INSTANTIATE_TEST_SUITE_P(Densities, ControlsLook, ::testing::Values(96, 192));

}  // namespace
}  // namespace bt::test
