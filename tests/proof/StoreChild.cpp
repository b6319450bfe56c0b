// StoreChild.cpp: the headless program in a process of its own, for the tests that kill
// it during its exit save or run two copies on one store. The parent sets:
//   BREWTICK_DATA_HOME     the store's folder (shared between copies)
//   PROOF_CHANGE=k         before exit the presets become version k of StoreVersions.h
//   PROOF_GO=path          exit only once this file exists
//   PROOF_KILL_US=d        SIGKILL itself d microseconds after the frame's WM_DESTROY
//   PROOF_CONFIRM=name     add a preset of that name in the Presets dialog, confirm
//                          it with OK, and SIGKILL itself at once
// It prints "ready" once changed and, after a clean exit, "window-us <d>": the time
// from WM_DESTROY to the program's end, which spans the exit save.
#include "app/PresetList.h"
#include "tests/proof/StoreVersions.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace bt::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kChangeMessage = WM_APP + 0x51;

int envNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

// Runs on the program's own thread, as a command of its would: the presets in
// memory are only ever touched there.
class FrameHook {
public:
    explicit FrameHook(HWND frame)
    {
        s_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Hooked)));
    }
    static Clock::time_point destroyedAt() { return Clock::time_point(Clock::duration(s_destroyed.load())); }

private:
    static LRESULT CALLBACK Hooked(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == kChangeMessage) {
            change(static_cast<int>(wParam));
            return 0;
        }
        if (msg == WM_DESTROY) {
            s_destroyed = Clock::now().time_since_epoch().count();
            const int killUs = envNumber("PROOF_KILL_US", -1);
            if (killUs >= 0) {
                std::thread([killUs] {
                    // Spun, not slept: a sleep overshoots by more than the save lasts.
                    const auto at = Clock::now() + std::chrono::microseconds(killUs);
                    while (Clock::now() < at) {
                    }
                    kill(getpid(), SIGKILL);
                }).detach();
            }
        }
        return CallWindowProc(s_previous, hwnd, msg, wParam, lParam);
    }

    static void change(int version)
    {
        const int count = static_cast<int>(thePresets.m_presets.GetSize());
        for (int i = 0; i < count; i++) {
            thePresets.m_presets[i]->m_nMinutes = static_cast<LONG>(presetMinutes(i, version));
        }
        const StoredPreset added = storeVersion(0, version).back();
        thePresets.m_presets.Add(new Preset(reinterpret_cast<LPCTSTR>(added.name.c_str()),
                                            static_cast<LONG>(added.minutes)));
    }

    static inline WNDPROC s_previous = nullptr;
    static inline std::atomic<Clock::rep> s_destroyed{0};
};

TEST(ProofStoreChild, ChangesThePresetsAndExits)
{
    RecordingHost::install();
    DeviceDriver driver;
    ProgramRun run(driver);
    run.start();
    ASSERT_TRUE(run.running());
    ProgramScreen screen;
    ASSERT_NE(nullptr, screen.frame());
    FrameHook hook(screen.frame());

    if (const char* name = std::getenv("PROOF_CONFIRM")) {
        // Menu > Presets... (the popup's first item, highlighted as it opens), New,
        // the name, Enter, then the title bar's OK.
        driver.key(VK_F2);
        driver.key(VK_RETURN);
        ASSERT_NE(nullptr, GetDlgItem(GetForegroundWindow(), 1003)) << "the Presets dialog did not open";
        driver.key(VK_F1);
        driver.text(std::u16string(name, name + std::strlen(name)));
        driver.key(VK_RETURN);
        driver.tap(driver.device().profile().currentWidth() - 63, 13);
        ASSERT_EQ(screen.frame(), GetForegroundWindow()) << "the Presets dialog did not close";
        kill(getpid(), SIGKILL);
    }

    const int version = envNumber("PROOF_CHANGE", 0);
    if (version > 0) {
        SendMessage(screen.frame(), kChangeMessage, static_cast<WPARAM>(version), 0);
    }
    std::printf("ready\n");
    std::fflush(stdout);

    if (const char* go = std::getenv("PROOF_GO")) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(go) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(std::filesystem::exists(go)) << "no word to exit";
    }
    ASSERT_EQ(0, run.close());
    const auto window = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - FrameHook::destroyedAt());
    std::printf("window-us %lld\n", static_cast<long long>(window.count()));
}

}  // namespace
}  // namespace bt::test

int main(int argc, char** argv)
{
    // No test main here: the store's folder is the parent's, not a fresh one.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
