// KeepAwakeTests.cpp: the keep-awake worker on its own, on the manual clock.
//
// The countdown tests see the worker through a whole run; these cover what a run
// cannot show in isolation: a worker destroyed the moment it starts.
#include "timer/KeepAwake.h"

#include "tests/support/DeviceDriver.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using bt::host::KeyInjection;

const KeyInjection kKeyUpF4{0x73, 0, 2, 0};

// Owns the worker on a platform thread, as the countdown thread does.
struct Owner {
    static DWORD WINAPI Run(LPVOID param)
    {
        Owner* self = static_cast<Owner*>(param);
        {
            CKeepAwake keepAwake;
            WaitForSingleObject(self->hRelease, INFINITE);
        }
        return 0;
    }

    Owner() : hRelease(CreateEvent(NULL, FALSE, FALSE, NULL)) {}
    ~Owner()
    {
        CloseHandle(hThread);
        CloseHandle(hRelease);
    }
    void start() { hThread = CreateThread(NULL, 0, Run, this, 0, NULL); }
    bool finished() const { return WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0; }

    HANDLE hRelease;
    HANDLE hThread = NULL;
};

TEST(ProgramKeepAwake, DestroyedAtOnceStillMakesOnePairAndEnds)
{
    bt::test::RecordingHost& device = bt::test::RecordingHost::install();
    bt::test::DeviceDriver driver;
    Owner owner;
    SetEvent(owner.hRelease);  // the owner lets go the moment the worker exists
    owner.start();
    driver.settle();

    EXPECT_TRUE(owner.finished());
    EXPECT_EQ(1u, device.idleResetCount());
    EXPECT_EQ(std::vector<KeyInjection>{kKeyUpF4}, device.injectedKeys());

    driver.advance(60000);
    EXPECT_EQ(1u, device.idleResetCount()) << "the worker outlived its owner";
}

TEST(ProgramKeepAwake, RepeatsEveryTwentySecondsWithKeyReleasesOnly)
{
    bt::test::RecordingHost& device = bt::test::RecordingHost::install();
    bt::test::DeviceDriver driver;
    Owner owner;
    owner.start();
    driver.settle();
    EXPECT_EQ(1u, device.idleResetCount());
    EXPECT_EQ(0u, device.lastIdleResetMs().value_or(1));

    driver.advance(19999);
    EXPECT_EQ(1u, device.idleResetCount());
    driver.advance(1);
    EXPECT_EQ(2u, device.idleResetCount());
    EXPECT_EQ(20000u, device.lastIdleResetMs().value_or(0));
    driver.advance(40000);
    EXPECT_EQ(4u, device.idleResetCount());

    SetEvent(owner.hRelease);
    driver.settle();
    EXPECT_TRUE(owner.finished());
    driver.advance(40000);
    EXPECT_EQ(4u, device.idleResetCount());
    EXPECT_EQ(std::vector<KeyInjection>(4, kKeyUpF4), device.injectedKeys());
}

}  // namespace
