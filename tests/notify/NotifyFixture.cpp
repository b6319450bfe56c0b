// NotifyFixture.cpp: the device, the sink's thread and the program-like records.
#include "tests/notify/NotifyFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace bt::test {

// Builds the bench the bubble tests stand on, and the two record forms they hand to the shell.
// BubbleBench installs the device first, then creates the sink window on its own thread and clears
// the recorder, so a test begins with an empty log. From there a test makes a TestRecord, passes
// it through add(), which sets the record's string pointers at the last moment, and reads the
// outcome from the shell's bubbles or from the recorded messages.
const CLSID kTestClass = {0x5D68FAFB, 0xC056, 0x4297, {0x8B, 0xCD, 0xED, 0xA0, 0xCF, 0x51, 0x12, 0x19}};

NotifyDevice::NotifyDevice(int dpi, std::unique_ptr<host::Host> host)
{
    host::Profile profile;
    profile.dpi = dpi;
    // The screen grows with the density so the layout keeps its proportions: 96 gives 240 x 320,
    // 192 gives 480 x 640. Division truncates, so 131 gives 327 x 436.
    profile.screenWidth = 240 * dpi / 96;
    profile.screenHeight = 320 * dpi / 96;
    host::Device::install(host ? std::move(host) : std::make_unique<host::Host>(), profile);
    setenv("BREWTICK_CLOCK", "09:59", 1);
}

TestRecord TestRecord::withChoices(HWND sink, const std::u16string& body)
{
    // The string pointers in data stay null here; get() sets them, because a pointer taken now
    // could dangle once the record is copied or moved.
    TestRecord r;
    r.html = u"<html><body><p>" + body + u"</p><hr size=1/><table width=100%><tr><td><a href=\"cmd:32782\">" +
             r.open + u"</a></td><td align=right><input type=button name='cmd:32783' value='" + r.hide +
             u"'></td></tr></table></form></p></body></html>";
    r.data.cbStruct = 56;
    r.data.dwID = 2;
    r.data.npPriority = SHNP_INFORM;
    r.data.csDuration = static_cast<DWORD>(-1);
    r.data.grfFlags = SHNF_STRAIGHTTOTRAY | SHNF_FORCEMESSAGE;
    r.data.clsid = kTestClass;
    r.data.hwndSink = sink;
    return r;
}

TestRecord TestRecord::withSoftKeys(HWND sink, DWORD flags, const std::u16string& body)
{
    // Builds on the other form to share its id, class, duration and flags, then replaces the HTML
    // so the choices appear only on the soft keys.
    TestRecord r = withChoices(sink);
    r.html = u"<html><body><p>" + body + u"</p></body></html>";
    r.data.cbStruct = 88;
    r.data.rgskn[0].skc = {kOpen, flags};
    r.data.rgskn[1].skc = {kHide, flags};
    return r;
}

SHNOTIFICATIONDATA* TestRecord::get()
{
    // Set afresh on each call, so changes to the strings since the last call are picked up. The
    // record must outlive any use of the returned pointer.
    data.pszTitle = title.c_str();
    data.pszHTML = html.c_str();
    if (data.cbStruct == 88) {
        data.rgskn[0].pszTitle = open.c_str();
        data.rgskn[1].pszTitle = hide.c_str();
    }
    return &data;
}

HICON makeIcon(int size, COLORREF color)
{
    // COLORREF keeps red in the low byte, while a 32-bit bitmap pixel keeps blue there: pure red
    // 0x0000FF becomes 0xFF0000.
    const uint32_t pixel = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    std::vector<uint32_t> colorBits(static_cast<std::size_t>(size) * size, pixel);
    std::vector<uint32_t> maskBits(colorBits.size(), 0);
    // A white mask pixel over a black colour pixel leaves the background showing. Writing element
    // 0 requires a size of at least 1.
    maskBits[0] = 0xFFFFFF;
    colorBits[0] = 0;
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = CreateBitmap(size, size, 1, 32, colorBits.data());
    info.hbmMask = CreateBitmap(size, size, 1, 32, maskBits.data());
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so these are released here; the caller owns the
    // icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return icon;
}

bool iconIsAlive(HICON icon)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return false;
    }
    // GetIconInfo hands out new bitmaps on success, and without these deletes each check would
    // leak two.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

BubbleBench::BubbleBench(int dpi, std::unique_ptr<host::Host> host) : m_dpi(dpi), m_device(dpi, std::move(host))
{
    ui.emplace([this] {
        frame = rec.create("frame", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, {0, 0, 100, 100});
        SetFocus(frame);
    });
    driver.settle();
    // Drops the messages of creation and focus, so that commands() and keysDown() report only what
    // came later.
    rec.clear();
}

BubbleBench::~BubbleBench()
{
    if (ui) {
        ui->stop();
    }
    // Nothing may still paint while the process's statics go.
    driver.settle();
}

LRESULT BubbleBench::add(TestRecord& record)
{
    const LRESULT result = SHNotificationAdd(record.get());
    driver.settle();
    return result;
}

LRESULT BubbleBench::remove(DWORD id)
{
    const LRESULT result = SHNotificationRemove(&kTestClass, id);
    driver.settle();
    return result;
}

shell::notify::ShownBubble BubbleBench::only() const
{
    std::vector<shell::notify::ShownBubble> all = bubbles();
    // This expectation does not end the function, so the return below must also cope with an empty
    // list.
    EXPECT_EQ(1u, all.size());
    return all.empty() ? shell::notify::ShownBubble{} : all.front();
}

void BubbleBench::tap(const RECT& r)
{
    // A failure returns from tap() only; the calling test runs on.
    ASSERT_FALSE(IsRectEmpty(&r)) << "nothing to tap";
    driver.tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::vector<WPARAM> BubbleBench::commands() const
{
    std::vector<WPARAM> out;
    for (const Recorded& e : rec.entries()) {
        if (e.msg == WM_COMMAND) {
            out.push_back(e.wParam);
        }
    }
    return out;
}

std::vector<WPARAM> BubbleBench::keysDown() const
{
    std::vector<WPARAM> out;
    for (const Recorded& e : rec.entries()) {
        if (e.msg == WM_KEYDOWN) {
            out.push_back(e.wParam);
        }
    }
    return out;
}

}  // namespace bt::test
