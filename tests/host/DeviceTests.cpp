// DeviceTests.cpp: rotation, input routing, and what the program's idle-timer,
// key-injection and version calls hand the host and the input sink.
#include "platform/host/Device.h"

#include <api/device.h>
#include <api/kernel.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>

namespace {

using bt::host::Device;
using bt::host::InputEvent;
using bt::host::InputKind;
using bt::host::KeyInjection;
using bt::host::Profile;

// Records what the device hands its input sink, in order of arrival. The vectors have no lock,
// unlike the host's call lists, so a test that calls in from several threads must detach this sink
// first.
struct RecordingSink final : bt::host::InputSink {
    std::vector<InputEvent> inputs;
    std::vector<std::pair<int, int>> resizes;
    void onInput(const InputEvent& event) override { inputs.push_back(event); }
    void onScreenResized(int width, int height) override { resizes.emplace_back(width, height); }
};

// Stands in for the desktop side and keeps each call for the test to compare. The Device owns it
// after install(); tests reach it through a plain pointer.
struct RecordingHost final : bt::host::Host {
    // Time stands still unless a test stores a new value, so expected times can be worked out
    // exactly.
    std::atomic<uint64_t> now{1000};
    std::mutex mutex;  // the calls below come from any thread
    std::vector<std::pair<int, int>> resizes;
    std::vector<bool> keptAwake;
    int extended = 0;
    std::vector<KeyInjection> keys;

    uint64_t nowMs() const override { return now.load(); }
    void screenResized(int width, int height) override { resizes.emplace_back(width, height); }
    void setDesktopKeptAwake(bool awake) override
    {
        std::lock_guard lock(mutex);
        keptAwake.push_back(awake);
    }
    // Only the number of extensions is kept; the time passed in is ignored. How long the hold
    // lasts is checked through updateDesktopAwake() instead.
    void desktopAwakeExtended(uint64_t) override
    {
        std::lock_guard lock(mutex);
        ++extended;
    }
    void keyInjected(const KeyInjection& key) override
    {
        std::lock_guard lock(mutex);
        keys.push_back(key);
    }
};

class HostDevice : public testing::Test {
protected:
    void install(Profile profile = {})
    {
        auto host = std::make_unique<RecordingHost>();
        // The pointer must be taken before the move, which leaves the unique_ptr empty. It is
        // valid only while the Device keeps this host.
        m_host = host.get();
        Device::install(std::move(host), profile);
        Device::instance().setInputSink(&m_sink);
    }
    // The Device is reached through a static accessor, while m_sink dies with the fixture. Without
    // this, the Device would be left with a dangling pointer between tests.
    void TearDown() override { Device::instance().setInputSink(nullptr); }

    RecordingSink m_sink;
    RecordingHost* m_host = nullptr;
};

TEST_F(HostDevice, RotateSwapsTheScreenAndTellsHostAndSink)
{
    Profile profile;
    profile.screenWidth = 480;
    profile.screenHeight = 640;
    install(profile);
    Device& device = Device::instance();
    EXPECT_EQ(device.screen().width(), 480);
    {
        std::lock_guard lock(device.screen().mutex());
        // Marks the first pixel so that the white check after the turn means something. The braces
        // release the screen's lock before rotate() runs.
        device.screen().row(0)[0] = 0;
    }

    device.rotate();
    EXPECT_TRUE(device.profile().landscape);
    EXPECT_EQ(device.screen().width(), 640);
    EXPECT_EQ(device.screen().height(), 480);
    EXPECT_EQ(device.screen().pixel(0, 0), 0xFFFFFFu) << "a rotated screen starts blank";

    device.rotate();
    EXPECT_FALSE(device.profile().landscape);
    EXPECT_EQ(device.screen().width(), 480);
    const std::vector<std::pair<int, int>> expected{{640, 480}, {480, 640}};
    EXPECT_EQ(m_host->resizes, expected);
    EXPECT_EQ(m_sink.resizes, expected);
}

TEST_F(HostDevice, AResizedScreenKeepsItsDensityAndTurnsFromThere)
{
    Profile profile;
    profile.dpi = 192;
    profile.screenWidth = 480;
    profile.screenHeight = 640;
    install(profile);
    Device& device = Device::instance();

    device.resizeScreen(700, 500);
    device.resizeScreen(700, 500);  // no change: nobody is told
    // Orientation follows from the new size: 700 is wider than 500, so the profile turns landscape
    // without a call to rotate().
    EXPECT_TRUE(device.profile().landscape);
    EXPECT_EQ(device.profile().dpi, 192);
    EXPECT_EQ(device.screen().width(), 700);
    EXPECT_EQ(device.screen().height(), 500);
    // The turn swaps the current 700 by 500, not the 480 by 640 the profile started with.
    device.rotate();
    EXPECT_EQ(device.screen().width(), 500);
    EXPECT_EQ(device.screen().height(), 700);
    device.resizeScreen(500, 500);
    EXPECT_FALSE(device.profile().landscape) << "a square screen is upright";
    // Three entries for four calls: the repeated 700 by 500 adds none, and the turn is reported
    // like a resize.
    const std::vector<std::pair<int, int>> expected{{700, 500}, {500, 700}, {500, 500}};
    EXPECT_EQ(m_host->resizes, expected);
    EXPECT_EQ(m_sink.resizes, expected);
}

TEST_F(HostDevice, LandscapeProfileStartsLandscape)
{
    Profile profile;
    profile.landscape = true;
    install(profile);
    EXPECT_EQ(Device::instance().screen().width(), 320);
    EXPECT_EQ(Device::instance().screen().height(), 240);
}

TEST_F(HostDevice, IdleResetsReachTheHostAtTheHostClocksTime)
{
    Profile profile;
    profile.idleTimeMs = 60000;
    install(profile);
    Device& device = Device::instance();

    // The first reset, at 1000 ms, starts the hold and gives the single true in keptAwake; the one
    // at 21000 finds it running and only extends it.
    SystemIdleTimerReset();
    m_host->now = 21000;
    SystemIdleTimerReset();
    EXPECT_EQ(m_host->keptAwake, std::vector<bool>{true});
    EXPECT_EQ(m_host->extended, 1);
    // The hold runs from the second reset, at the host clock's 21 s.
    m_host->now = 30000;
    // The result is the time left: 21000 + 60000 - 30000 = 51000. A hold still counted from the
    // first reset would give 31000.
    EXPECT_EQ(device.updateDesktopAwake(), 51000u);
    EXPECT_TRUE(m_sink.inputs.empty()) << "an idle reset is not input";
}

TEST_F(HostDevice, InjectedKeysReachTheHostAndTheSink)
{
    install();
    keybd_event(0x73, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(0x26, 0x48, 0, 0xCAFE);

    // The host gets all four arguments unchanged, KEYEVENTF_KEYUP being 2. The sink gets an event
    // whose kind comes from that flag: set means KeyUp, clear means KeyDown.
    const std::vector<KeyInjection> expected{{0x73, 0, 2, 0}, {0x26, 0x48, 0, 0xCAFE}};
    EXPECT_EQ(m_host->keys, expected);
    ASSERT_EQ(m_sink.inputs.size(), 2u);
    EXPECT_EQ(m_sink.inputs[0].kind, InputKind::KeyUp);
    EXPECT_EQ(m_sink.inputs[0].key, 0x73u);
    EXPECT_EQ(m_sink.inputs[1].kind, InputKind::KeyDown);
    EXPECT_EQ(m_sink.inputs[1].key, 0x26u);
}

TEST_F(HostDevice, ConcurrentCallersReachTheHostOnceEach)
{
    install();
    // RecordingSink is not locked, so the threads below must not reach it.
    Device::instance().setInputSink(nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 250; ++i) {
                SystemIdleTimerReset();
                keybd_event(0x73, 0, KEYEVENTF_KEYUP, 0);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // One hold, extended by every later reset.
    EXPECT_EQ(m_host->keptAwake, std::vector<bool>{true});
    // Four threads make 250 resets each, 1000 in all: one starts the hold and 999 extend it. The
    // clock never moves, so the hold cannot run out midway. After the joins these fields can be
    // read without the lock.
    EXPECT_EQ(m_host->extended, 999);
    EXPECT_EQ(m_host->keys.size(), 1000u);
}

TEST_F(HostDevice, SinkCanBeRemovedAndInputIsThenDropped)
{
    install();
    Device::instance().inject({InputKind::PointerDown, 3, 4});
    Device::instance().setInputSink(nullptr);
    Device::instance().inject({InputKind::PointerUp, 3, 4});
    ASSERT_EQ(m_sink.inputs.size(), 1u);
    EXPECT_EQ(m_sink.inputs[0].x, 3);
    EXPECT_EQ(m_sink.inputs[0].y, 4);
}

TEST_F(HostDevice, ACloseRequestedBeforeTheProgramListensReachesItOnce)
{
    install();
    bt::host::Host& host = Device::instance().host();
    int closes = 0;
    // The result tells whether a handler took the request. An untaken one is kept and delivered
    // from within setCloseHandler().
    EXPECT_FALSE(host.requestClose()) << "nobody was listening";
    host.setCloseHandler([&] { closes++; });
    EXPECT_EQ(closes, 1) << "the early close was lost";
    EXPECT_TRUE(host.requestClose());
    EXPECT_EQ(closes, 2);
    // The program ends and stops listening; a late request waits for a next one, once.
    host.setCloseHandler(nullptr);
    host.requestClose();
    // Two requests with nobody listening merge into one. The first new handler receives it, which
    // uses it up, so the second gets nothing and laterCloses ends at 1.
    host.requestClose();
    int laterCloses = 0;
    host.setCloseHandler([&] { laterCloses++; });
    host.setCloseHandler([&] { laterCloses++; });
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(laterCloses, 1);
    // The handlers capture this test's locals by reference, so none may stay installed once it
    // returns.
    host.setCloseHandler(nullptr);
}

TEST_F(HostDevice, GetVersionExReportsTheProfileAndChecksTheSize)
{
    Profile profile;
    profile.osMajor = 4;
    profile.osMinor = 21;
    profile.osBuild = 1088;
    install(profile);

    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    // Filled beforehand so the check below proves that the call itself wrote the empty string.
    info.szCSDVersion[0] = u'x';
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.dwMajorVersion, 4u);
    EXPECT_EQ(info.dwMinorVersion, 21u);
    EXPECT_EQ(info.dwBuildNumber, 1088u);
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_CE));
    EXPECT_EQ(info.szCSDVersion[0], u'\0');

    // The size must match exactly: 275 and 277 lie either side of 276, which is five 4-byte fields
    // plus 128 two-byte characters.
    for (const DWORD size : {DWORD{0}, DWORD{148}, DWORD{275}, DWORD{277}, DWORD{284}}) {
        SCOPED_TRACE(size);
        OSVERSIONINFO bad{};
        bad.dwOSVersionInfoSize = size;
        SetLastError(0);
        EXPECT_FALSE(GetVersionEx(&bad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(bad.dwMajorVersion, 0u) << "a refused record stays untouched";
    }
    // The loop left this same error code behind; clearing it shows that the null call sets its
    // own.
    SetLastError(0);
    EXPECT_FALSE(GetVersionEx(nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
