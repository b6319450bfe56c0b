// StaticTests.cpp: a static's colours come from its parent, its text sits
// where its alignment says, a new text repaints only what it changes (and
// the control ends as a full repaint would draw it), a bitmap is centred at
// its own size, and only SS_NOTIFY statics report taps.
#include "tests/controls/ControlHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace bt::test {
namespace {

// Each test builds its own ControlHarness, creates static controls in it and judges them by the
// pixels the driver reads back in screen coordinates. Changes to a live control go through h.run,
// and the screen is examined after it returns. The two tests of repainting share TextChangeProbe,
// which plants marks in a control, sets its text and tells from the marks how much was painted
// over. Brushes, fonts and bitmaps belong to the test, which deletes them only after the controls
// that used them are destroyed.
constexpr uint32_t kRed = 0xFF0000;

// The right and bottom edges lie one past the last pixel, so scans stop before them and the last
// pixel is at right - 1.
RECT screenRectOf(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

TEST(ControlsStatic, PaintsInTheColoursTheParentGives)
{
    ControlHarness h;
    HWND plain = h.create(WC_STATIC, u"Tea", WS_VISIBLE, {10, 10, 110, 30}, 1);
    const RECT r = screenRectOf(plain);
    // This point, (108, 28), is in the bottom right corner, clear of the short left-aligned text,
    // so it shows bare background.
    EXPECT_EQ(sysRgb(COLOR_STATIC), h.driver.pixel(r.right - 2, r.bottom - 2));
    EXPECT_NE(-1, inkColumns(r, sysRgb(COLOR_STATIC)).first) << "the text is drawn";

    // RGB puts red in the low byte, so this COLORREF is 0x0000FF, while the driver reports the
    // same colour as 0xFF0000, which is kRed.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    h.staticBrush = red;
    h.staticText = RGB(0, 0, 255);
    h.run([&] { InvalidateRect(plain, nullptr, TRUE); });
    EXPECT_EQ(kRed, h.driver.pixel(r.right - 2, r.bottom - 2));
    bool blueInk = false;
    for (int x = r.left; x < r.right && !blueInk; ++x) {
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t p = h.driver.pixel(x, y);
            // Glyph edges may be blended with the red background, so exact blue is not required: a
            // pixel counts once its blue byte exceeds its red byte. 0x4000BF would pass, 0xBF0040
            // would not.
            blueInk = blueInk || ((p & 0xFF) > ((p >> 16) & 0xFF) && p != kRed);
        }
    }
    EXPECT_TRUE(blueInk) << "the text takes the parent's text colour";
    // The harness must let go of the brush before it is deleted, or a later paint could be given a
    // dead handle.
    h.staticBrush = nullptr;
    h.run([&] { DestroyWindow(plain); });
    DeleteObject(red);
}

TEST(ControlsStatic, TextFollowsTheAlignmentStyle)
{
    ControlHarness h;
    struct Case {
        DWORD style;
        const char* name;
    };
    for (const Case& c : {Case{SS_LEFT, "left"}, Case{SS_CENTER, "centre"}, Case{SS_RIGHT, "right"}}) {
        HWND label = h.create(WC_STATIC, u"Tea", WS_VISIBLE | c.style, {10, 40, 210, 60}, 2);
        const auto [first, last] = inkColumns(screenRectOf(label), sysRgb(COLOR_STATIC));
        ASSERT_NE(-1, first) << c.name;
        // The label covers x 10 to 209. Left-aligned ink must start within two pixels of 10,
        // right-aligned ink must reach 206 or beyond, and centred ink must have its middle within
        // two pixels of (10 + 210) / 2 = 110.
        if (c.style == SS_LEFT) {
            EXPECT_LE(first, 12) << c.name;
        } else if (c.style == SS_RIGHT) {
            EXPECT_GE(last, 206) << c.name;
        } else {
            EXPECT_NEAR(110, (first + last) / 2, 2) << c.name;
        }
        // The three labels share one rectangle and id, so each goes before the next is created and
        // no old ink is measured.
        h.run([&] { DestroyWindow(label); });
    }
}

TEST(ControlsStatic, LongTextWrapsAndSetTextRepaintsTheControl)
{
    ControlHarness h;
    HWND label = h.create(WC_STATIC, u"A", WS_VISIBLE, {10, 10, 70, 60}, 3);
    const RECT r = screenRectOf(label);
    const uint32_t bg = sysRgb(COLOR_STATIC);
    // The last ink column of the single letter is the measure that the longer text has to pass.
    const int narrow = inkColumns(r, bg).second;
    h.run([&] { SetWindowText(label, u"Green tea steeps"); });
    EXPECT_GT(inkColumns(r, bg).second, narrow) << "new text shows without an explicit repaint";
    // A second line appears below the first: ink in the lower half.
    const RECT lower{r.left, r.top + 20, r.right, r.bottom};
    EXPECT_NE(-1, inkColumns(lower, bg).first);
}

// The number of pixel rows inside rect that hold anything but the background.
int inkRows(const RECT& r, uint32_t background, ControlHarness& h)
{
    int rows = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (h.driver.pixel(x, y) != background) {
                ++rows;
                // One differing pixel is enough, so the row is counted once and the rest of it is
                // skipped.
                break;
            }
        }
    }
    return rows;
}

TEST(ControlsStatic, DrawsInTheFontItWasGiven)
{
    ControlHarness h;
    HWND label = h.create(WC_STATIC, u"Tea", WS_VISIBLE, {10, 10, 200, 60}, 7);
    const RECT r = screenRectOf(label);
    const uint32_t bg = sysRgb(COLOR_STATIC);
    const int small = inkRows(r, bg, h);
    LOGFONT lf{};
    GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    // Only the height departs from the system font, so the extra rows of ink can be put down to
    // the size.
    lf.lfHeight = 36;
    HFONT big = CreateFontIndirect(&lf);
    HFONT got = nullptr;
    h.run([&] {
        // The TRUE asks the control to redraw itself, which is why no InvalidateRect follows
        // before the rows are counted again.
        SendMessage(label, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
        got = reinterpret_cast<HFONT>(SendMessage(label, WM_GETFONT, 0, 0));
    });
    EXPECT_EQ(big, got);
    EXPECT_GT(inkRows(r, bg, h), small * 2);
    h.run([&] { DestroyWindow(label); });
    DeleteObject(big);
}

// A new text is repainted where it changed: two marks put on the screen at
// the control's corners, away from the text, survive a partial repaint and
// not a whole one. Either way the control then shows what a whole repaint
// draws.
class TextChangeProbe {
public:
    // The rectangle is read once, here, so a probe is good only while its label keeps its place
    // and size. The harness and the label must outlive it.
    TextChangeProbe(ControlHarness& h, HWND label) : m_h(h), m_label(label), m_rect(screenRectOf(label)) {}

    // Sets the text (after `between`, on the UI thread) and says whether both marks survived.
    bool setTextKeepsMarks(const char16_t* text, const std::function<void()>& between = {})
    {
        m_h.run([&] {
            HDC screen = GetDC(nullptr);
            HBRUSH mark = CreateSolidBrush(RGB(255, 0, 255));
            for (const POINT& p : marks()) {
                // FillRect leaves out the right and bottom edges, so this rectangle is exactly one
                // pixel.
                const RECT dot{p.x, p.y, p.x + 1, p.y + 1};
                FillRect(screen, &dot, mark);
            }
            ReleaseDC(nullptr, screen);
            DeleteObject(mark);
            // This runs after the marks are drawn and before the text is set, so whatever it
            // changes has not been painted by the time the new text arrives.
            if (between) {
                between();
            }
            SetWindowText(m_label, text);
        });
        bool kept = true;
        for (const POINT& p : marks()) {
            // Magenta has equal red and blue bytes, so its value is the same in COLORREF order and
            // in the driver's. Losing either mark makes the result false.
            kept = kept && m_h.driver.pixel(p.x, p.y) == 0xFF00FFu;
        }
        return kept;
    }

    // The control's pixels, the marks left out.
    std::vector<uint32_t> pixels() const
    {
        std::vector<uint32_t> out;
        const auto isMark = [this](int x, int y) {
            for (const POINT& p : marks()) {
                if (p.x == x && p.y == y) {
                    return true;
                }
            }
            return false;
        };
        for (int y = m_rect.top; y < m_rect.bottom; ++y) {
            for (int x = m_rect.left; x < m_rect.right; ++x) {
                // Marks are recorded as 0 because they survive a partial repaint but not a whole
                // one; with their real colours, the two snapshots would differ even when the
                // control drew correctly.
                out.push_back(isMark(x, y) ? 0 : m_h.driver.pixel(x, y));
            }
        }
        return out;
    }

    // Take the pixels() snapshot to compare with before calling this, since the repaint replaces
    // what was on the screen. Both return rows from top to bottom with the same masking, so the
    // vectors compare element by element.
    std::vector<uint32_t> wholeRepaint() const
    {
        m_h.run([this] { InvalidateRect(m_label, nullptr, TRUE); });
        return pixels();
    }

private:
    std::vector<POINT> marks() const
    {
        // These are the two bottom corner pixels, one inside the exclusive edges: for a label at
        // {20, 40, 161, 120} they are (20, 119) and (160, 119).
        return {{m_rect.left, m_rect.bottom - 1}, {m_rect.right - 1, m_rect.bottom - 1}};
    }

    ControlHarness& m_h;
    HWND m_label;
    RECT m_rect;
};

// Face and other attributes come from the stock system font; only height and weight are replaced.
// The caller owns the font and deletes it once no control uses it.
HFONT makeFont(int height, int weight)
{
    LOGFONT lf{};
    GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    return CreateFontIndirect(&lf);
}

TEST(ControlsStatic, ANewTextRepaintsOnlyWhatItChanges)
{
    struct Case {
        const char* name;
        DWORD style;
        const char16_t* before;
        const char16_t* after;
        bool partial;
    };
    // The last field says whether the corner marks should survive. Going from 3:59 to 3:58 leaves
    // them alone, while setting 3:59 again is the one row that expects them to be painted over.
    const Case cases[] = {
        {"a second of a countdown", SS_CENTER, u"3:59", u"3:58", true},
        {"a minute of a countdown", SS_CENTER, u"4:00", u"3:59", true},
        {"a wider time moves the line", SS_CENTER, u"10:00", u"9:59", true},
        {"a longer word on the left", SS_LEFT, u"Tea", u"Teapot", true},
        {"right-aligned", SS_RIGHT, u"12", u"13", true},
        {"a prefix moves its underline", SS_LEFT, u"&Tea", u"T&ea", true},
        {"wrapped onto a second line", SS_LEFT, u"Green tea", u"Green tea steeps long", true},
        {"to empty", SS_CENTER, u"3:59", u"", true},
        {"ink reaching left of its cell", SS_LEFT, u"Taj", u"Ta", true},
        {"the same text again repaints all", SS_CENTER, u"3:59", u"3:59", false},
        {"one line centred vertically", SS_CENTER | SS_CENTERIMAGE, u"0:09", u"0:08", true},
    };
    ControlHarness h;
    HFONT bold = makeFont(26, FW_BOLD);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND label = h.create(WC_STATIC, c.before, WS_VISIBLE | c.style, {20, 40, 161, 120}, 8);
        // The font is set with a redraw before the probe starts, so the last paint already uses
        // it. A font still waiting to be painted would force a whole repaint, as the next test
        // checks.
        h.run([&] { SendMessage(label, WM_SETFONT, reinterpret_cast<WPARAM>(bold), TRUE); });
        TextChangeProbe probe(h, label);
        EXPECT_EQ(c.partial, probe.setTextKeepsMarks(c.after));
        const std::vector<uint32_t> shown = probe.pixels();
        EXPECT_EQ(probe.wholeRepaint(), shown);
        h.run([&] { DestroyWindow(label); });
    }
    DeleteObject(bold);
}

TEST(ControlsStatic, ANewTextRepaintsAllWhenTheLookChangedSinceTheLastPaint)
{
    ControlHarness h;
    HFONT big = makeFont(26, FW_BOLD);
    HFONT small = makeFont(14, FW_NORMAL);
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    struct Case {
        const char* name;
        std::function<void(HWND)> change;
    };
    // None of these changes asks for a repaint, so the screen still shows the old look when the
    // text is set. SetWindowLong replaces the entire style, which is why WS_CHILD and WS_VISIBLE
    // are repeated beside SS_RIGHT.
    const Case cases[] = {
        {"the parent's colours", [&](HWND) {
             h.staticBrush = green;
             h.staticText = RGB(255, 255, 255);
         }},
        {"a font set without a redraw", [&](HWND label) {
             SendMessage(label, WM_SETFONT, reinterpret_cast<WPARAM>(small), FALSE);
         }},
        {"the alignment style", [&](HWND label) { SetWindowLong(label, GWL_STYLE, WS_CHILD | WS_VISIBLE | SS_RIGHT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND label = h.create(WC_STATIC, u"3:59", WS_VISIBLE | SS_CENTER, {20, 40, 161, 90}, 9);
        h.run([&] { SendMessage(label, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE); });
        TextChangeProbe probe(h, label);
        // Repainting just the changed digit here would leave old and new looks side by side, so at
        // least one mark must be gone.
        EXPECT_FALSE(probe.setTextKeepsMarks(u"3:58", [&] { c.change(label); }));
        const std::vector<uint32_t> shown = probe.pixels();
        EXPECT_EQ(probe.wholeRepaint(), shown);
        // Cleared after each case so that the next label is not first painted with the green
        // brush, and so that the brush is out of use when deleted.
        h.staticBrush = nullptr;
        h.run([&] { DestroyWindow(label); });
    }
    DeleteObject(green);
    DeleteObject(small);
    DeleteObject(big);
}

TEST(ControlsStatic, BitmapIsCentredAtItsOwnSize)
{
    ControlHarness h;
    std::vector<uint32_t> bits(20 * 10, 0x0000FF00);
    HBITMAP green = CreateBitmap(20, 10, 1, 32, bits.data());
    for (DWORD centre : {static_cast<DWORD>(SS_CENTERIMAGE), DWORD{0}}) {
        HWND picture = h.create(WC_STATIC, u"", WS_VISIBLE | SS_BITMAP | centre, {10, 100, 70, 140}, 4);
        HBITMAP previous = nullptr, now = nullptr;
        h.run([&] {
            previous = reinterpret_cast<HBITMAP>(SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(green)));
            now = reinterpret_cast<HBITMAP>(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
        });
        EXPECT_EQ(nullptr, previous);
        EXPECT_EQ(green, now);
        // The control is 60 by 40 at (10, 100) and the bitmap 20 by 10. Centring adds (60 - 20) /
        // 2 = 20 and (40 - 10) / 2 = 15, giving (30, 115); otherwise the bitmap starts at the
        // control's corner.
        const int x0 = centre ? 30 : 10, y0 = centre ? 115 : 100;
        EXPECT_EQ(0x00FF00u, h.driver.pixel(x0, y0));
        EXPECT_EQ(0x00FF00u, h.driver.pixel(x0 + 19, y0 + 9));
        // The neighbours just past the right and bottom edges must not be green, which rules out
        // stretching.
        EXPECT_NE(0x00FF00u, h.driver.pixel(x0 + 20, y0 + 9));
        EXPECT_NE(0x00FF00u, h.driver.pixel(x0 + 19, y0 + 10));
        // Without centring, the pixels to the left and above lie outside the control, so they are
        // checked only here.
        if (centre) {
            EXPECT_NE(0x00FF00u, h.driver.pixel(x0 - 1, y0));
            EXPECT_NE(0x00FF00u, h.driver.pixel(x0, y0 - 1));
        }
        h.run([&] { DestroyWindow(picture); });
    }
    EXPECT_TRUE(DeleteObject(green)) << "the control does not delete what it was given";
}

TEST(ControlsStatic, OnlyNotifyingStaticsReportTaps)
{
    ControlHarness h;
    h.create(WC_STATIC, u"link", WS_VISIBLE | SS_NOTIFY, {10, 10, 110, 30}, 5);
    h.create(WC_STATIC, u"plain", WS_VISIBLE, {10, 40, 110, 60}, 6);
    h.driver.tap(20, 20);
    h.driver.tap(20, 50);
    // The first tap lands in the SS_NOTIFY label and the second in the plain one. Comparing the
    // whole list also shows that the second tap added nothing.
    EXPECT_EQ((std::vector<Notice>{{WM_COMMAND, 5, STN_CLICKED}}), h.notices());
}

}  // namespace
}  // namespace bt::test
