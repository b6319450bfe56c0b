// DialogTests.cpp: dialogs built from templates of both forms — controls by
// atom and by name at their dialog-unit positions, the template's font, the
// first focus — then keyboard navigation and the modal run, and the program's
// own About template.
#include "tests/controls/ControlHarness.h"
#include "tests/controls/TemplateBuilder.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

// Three controls name their class by atom with an empty name, and the last by name with atom 0, so
// both ways are covered. The last four numbers are x, y, width and height in dialog units. The
// label has no WS_TABSTOP, which makes id 11 the first tab stop and 11, 12, 13 the tab order the
// tests expect.
TemplateLayout formLayout(bool extended)
{
    TemplateLayout layout;
    layout.extended = extended;
    // Only the extended form of a template can store a font weight, so bold is asked for there and
    // normal is expected from the standard one.
    layout.weight = extended ? FW_BOLD : FW_NORMAL;
    layout.controls = {
        {u"", 0x82, u"Name:", 0, WS_VISIBLE, 10, 7, 7, 40, 9},
        {u"", 0x81, u"Oolong", 0, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 11, 50, 5, 80, 12},
        {u"", 0x85, u"", 0, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 12, 50, 22, 80, 60},
        {u"SysListView32", 0, u"List1", 0, WS_VISIBLE | WS_TABSTOP | LVS_REPORT, 13, 7, 40, 146, 50},
    };
    return layout;
}

struct InitRecord {
    LPARAM lParam = 0;
    int calls = 0;
};
// Global because a dialog procedure is a plain function without a pointer to the test. A test that
// reads it has to reset it first.
InitRecord g_init;

INT_PTR recordingProc(HWND, UINT msg, WPARAM, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        g_init.lParam = lParam;
        ++g_init.calls;
        // TRUE lets the dialog manager choose the first focus. FALSE for the other messages leaves
        // them to its default handling.
        return TRUE;
    }
    return FALSE;
}

RECT rectInParent(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    // A count of 2 maps the rectangle as its two corner points, from the screen to the parent's
    // client area.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class ControlsDialog : public ::testing::TestWithParam<bool> {
protected:
    ControlHarness h;
};

TEST_P(ControlsDialog, BuildsControlsAtDialogUnitsInTheTemplateFont)
{
    // The record outlives a test, and the second template form would otherwise start with the
    // first one's call count.
    g_init = {};
    const TemplateBuilder tpl(formLayout(GetParam()));
    HWND dialog = nullptr;
    HWND focus = nullptr;
    h.run([&] {
        dialog = CreateDialogIndirectParam(nullptr, tpl.get(), h.host(), &recordingProc, 1234);
        // Read in the same call because GetFocus answers for the calling thread, and the test
        // thread does not own the dialog.
        focus = GetFocus();
    });
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(1, g_init.calls);
    EXPECT_EQ(1234, g_init.lParam);
    // The layout's positions and sizes written as edges, still in dialog units. The edit at 50, 5
    // with size 80 by 12 becomes {50, 5, 130, 17}.
    const struct {
        int id;
        const char16_t* cls;
        RECT units;
    } expected[] = {
        {10, u"STATIC", {7, 7, 47, 16}},
        {11, u"EDIT", {50, 5, 130, 17}},
        {12, u"COMBOBOX", {50, 22, 130, 82}},
        {13, u"SysListView32", {7, 40, 153, 90}},
    };
    const auto dialogFont = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(nullptr, dialogFont);
    for (const auto& e : expected) {
        const HWND control = GetDlgItem(dialog, e.id);
        ASSERT_NE(nullptr, control) << e.id;
        WCHAR cls[32] = {};
        GetClassName(control, cls, 32);
        EXPECT_EQ(std::u16string(e.cls), cls);
        RECT pixels = e.units;
        // The dialog converts the units itself, so the expected pixels follow its font and no
        // pixel sizes are fixed in the test.
        ASSERT_TRUE(MapDialogRect(dialog, &pixels));
        const RECT actual = rectInParent(control);
        EXPECT_EQ(pixels.left, actual.left) << e.id;
        EXPECT_EQ(pixels.top, actual.top) << e.id;
        EXPECT_EQ(pixels.right, actual.right) << e.id;
        if (e.id != 12) {  // the combo box keeps only its closed height
            EXPECT_EQ(pixels.bottom, actual.bottom) << e.id;
        }
        EXPECT_EQ(dialogFont, reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0))) << e.id;
    }
    // Four units across and eight down are one average character, so the mapped right and bottom
    // are the font's base width and height in pixels.
    RECT unit{0, 0, 4, 8};
    MapDialogRect(dialog, &unit);
    EXPECT_GT(unit.right, 2) << "a character is a few pixels wide";
    EXPECT_GT(unit.bottom, 8);

    LOGFONT lf{};
    ASSERT_TRUE(GetObject(dialogFont, sizeof(lf), &lf));
    // 8 * 96 + 36 is 804, and 804 / 72 gives 11, the rounded form of 10.67. The height is negative
    // because it measures the character without its internal leading.
    EXPECT_EQ(-((8 * 96 + 36) / 72), lf.lfHeight) << "character height from the point size at 96 dpi, rounded";
    EXPECT_EQ(std::u16string(u"Tahoma"), lf.lfFaceName);
    EXPECT_EQ(GetParam() ? FW_BOLD : FW_NORMAL, lf.lfWeight);
    EXPECT_EQ(GetDlgItem(dialog, 11), focus) << "WM_INITDIALOG's TRUE focuses the first tab stop";
    h.run([&] { DestroyWindow(dialog); });
}

INSTANTIATE_TEST_SUITE_P(Forms, ControlsDialog, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Extended" : "Standard"; });

class ControlsDialogRun : public ::testing::Test {
protected:
    // Starts a modal run on the UI thread; the result lands in `result`.
    void start(const TemplateBuilder& tpl, DLGPROC proc = &recordingProc)
    {
        result = 0;
        // DialogBoxIndirectParam does not return until the dialog ends, so it has to be posted;
        // run() would block the test before it could press a key. The template is captured by
        // reference and must live until then.
        h.post([this, &tpl, proc] { result = DialogBoxIndirectParam(nullptr, tpl.get(), h.host(), proc, 0); });
    }
    HWND dialog() const { return FindWindow(WC_DIALOG, nullptr); }
    int focusedId()
    {
        int id = 0;
        // The focus is known only to the UI thread, where the dialog's modal loop serves this
        // request.
        h.run([&] { id = GetDlgCtrlID(GetFocus()); });
        return id;
    }
    ControlHarness h;
    INT_PTR result = 0;
};

TEST_F(ControlsDialogRun, TabMovesBetweenTabStopsAndEnterOrEscapeEndTheRun)
{
    const TemplateBuilder tpl(formLayout(false));
    // The form has no OK or Cancel button, so both answers come from the dialog manager's own
    // handling of Enter and Escape.
    for (const auto& [key, answer] : {std::pair{VK_RETURN, IDOK}, std::pair{VK_ESCAPE, IDCANCEL}}) {
        start(tpl);
        ASSERT_NE(nullptr, dialog());
        EXPECT_FALSE(IsWindowEnabled(h.host())) << "the owner is disabled while the dialog runs";
        EXPECT_EQ(11, focusedId());
        h.driver.key(VK_TAB);
        EXPECT_EQ(12, focusedId());
        h.driver.key(VK_TAB);
        EXPECT_EQ(13, focusedId());
        h.driver.key(VK_TAB);
        EXPECT_EQ(11, focusedId()) << "wraps to the first";
        // Shift is held down around the Tab to reverse the direction, so the focus goes from the
        // first stop, 11, back round to 13.
        h.driver.keyDown(VK_SHIFT);
        h.driver.key(VK_TAB);
        h.driver.keyUp(VK_SHIFT);
        EXPECT_EQ(13, focusedId());
        h.driver.key(key);
        EXPECT_EQ(answer, result);
        EXPECT_EQ(nullptr, dialog()) << "the run destroys the dialog";
        EXPECT_TRUE(IsWindowEnabled(h.host()));
    }
}

// Shared with claimingProc, which as a plain function cannot reach the fixture. The test clears it
// before the run.
std::vector<int> g_commands;

INT_PTR claimingProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        // Makes Enter send a command for id 12, although that control is the combo box and not a
        // button.
        SendMessage(dialog, DM_SETDEFID, 12, 0);
        return TRUE;
    }
    // BN_CLICKED is 0, the high word that the commands for Enter and Escape carry too, so they
    // pass here while control notifications with other codes are left out.
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        g_commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == 12) {
            EndDialog(dialog, 77);
        }
        // Escape arrives as IDCANCEL and is claimed, which keeps the dialog open. Enter arrives as
        // 12 and has already ended the run with 77, so nothing needs claiming.
        return LOWORD(wParam) == IDCANCEL;  // claimed: the dialog does not end
    }
    return FALSE;
}

TEST_F(ControlsDialogRun, EnterPressesTheDefaultIdAndTheDialogProcedureComesFirst)
{
    g_commands.clear();
    const TemplateBuilder tpl(formLayout(false));
    start(tpl, &claimingProc);
    h.driver.key(VK_ESCAPE);
    EXPECT_NE(nullptr, dialog()) << "the procedure claimed IDCANCEL";
    h.driver.key(VK_RETURN);
    EXPECT_EQ((std::vector<int>{IDCANCEL, 12}), g_commands);
    EXPECT_EQ(77, result);
}

TEST_F(ControlsDialogRun, UnknownControlClassFailsTheDialog)
{
    TemplateLayout layout = formLayout(false);
    // The four valid controls come first, so the failure strikes when most of the dialog has been
    // built.
    layout.controls.push_back({u"NoSuchClass", 0, u"", 0, WS_VISIBLE, 20, 0, 0, 10, 10});
    const TemplateBuilder tpl(layout);
    // Starts as something other than null, so the null found afterwards must come from the call.
    HWND made = reinterpret_cast<HWND>(1);
    h.run([&] { made = CreateDialogIndirectParam(nullptr, tpl.get(), h.host(), &recordingProc, 0); });
    EXPECT_EQ(nullptr, made);
    // A failed creation must leave no partly built dialog behind.
    EXPECT_EQ(nullptr, dialog());
}

TEST(ControlsProgramDialog, AboutTemplateShowsItsIconAndRightAlignedLink)
{
    ControlHarness h;
    HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(100), RT_DIALOG);
    ASSERT_NE(nullptr, found);
    auto tpl = static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(nullptr, found)));
    HWND dialog = nullptr;
    h.run([&] { dialog = CreateDialogIndirectParam(nullptr, tpl, h.host(), &recordingProc, 0); });
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(static_cast<DWORD>(GetWindowLong(dialog, GWL_EXSTYLE)) & WS_EX_CAPTIONOKBTN);
    // The first child in window order is the first control of the template, which is how the icon
    // is reached without an id.
    const HWND icon = GetWindow(dialog, GW_CHILD);
    ASSERT_NE(nullptr, icon);
    EXPECT_NE(nullptr, reinterpret_cast<HICON>(SendMessage(icon, STM_GETICON, 0, 0)));
    EXPECT_EQ(0, GetWindowTextLength(icon));
    const HWND link = GetDlgItem(dialog, 1000);
    ASSERT_NE(nullptr, link);
    // In dialog units. Only left, top and right are compared below; the height is not part of the
    // check.
    RECT expected{7, 150, 153, 158};
    MapDialogRect(dialog, &expected);
    const RECT actual = rectInParent(link);
    EXPECT_EQ(expected.left, actual.left);
    EXPECT_EQ(expected.top, actual.top);
    EXPECT_EQ(expected.right, actual.right);

    // The checks from here on read pixels from the screen, so the dialog has to be visible first.
    h.run([&] { ShowWindow(dialog, SW_SHOW); });
    h.screenshot("about");
    RECT iconRect;
    GetWindowRect(icon, &iconRect);
    int coloured = 0;
    for (int y = iconRect.top; y < iconRect.bottom; ++y) {
        for (int x = iconRect.left; x < iconRect.right; ++x) {
            // Each pixel that differs from the static background adds one. The limit below asks
            // for more than a few stray pixels without depending on the exact picture.
            coloured += h.driver.pixel(x, y) != sysRgb(COLOR_STATIC);
        }
    }
    EXPECT_GT(coloured, 20) << "the icon is drawn";
    RECT linkRect;
    GetWindowRect(link, &linkRect);
    const auto [first, last] = inkColumns(linkRect, sysRgb(COLOR_STATIC));
    // The right edge is excluded, so the last possible column is right - 1 and this allows two
    // blank columns. The next check needs free space on the left, since text that filled the whole
    // width would prove no alignment.
    EXPECT_GE(last, linkRect.right - 3) << "SS_RIGHT";
    EXPECT_GT(first, linkRect.left);
    h.run([&] { DestroyWindow(dialog); });
}

}  // namespace
}  // namespace bt::test
