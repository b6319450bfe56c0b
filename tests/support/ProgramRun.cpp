// ProgramRun.cpp: the program's entry on a tracked platform thread.
#include "tests/support/ProgramRun.h"

#include "platform/host/Device.h"

#include <afxwin.h>
#include <gtest/gtest.h>

namespace bt::test {

namespace {

DWORD WINAPI ProgramThread(LPVOID)
{
    return static_cast<DWORD>(AfxWinMain());
}

}  // namespace

ProgramRun::ProgramRun(DeviceDriver& driver) : m_driver(driver) {}

ProgramRun::~ProgramRun()
{
    if (running()) {
        close();
    }
    if (m_hThread != NULL) {
        CloseHandle(m_hThread);
    }
}

void ProgramRun::start()
{
    m_hThread = CreateThread(NULL, 0, ProgramThread, NULL, 0, NULL);
    ASSERT_NE(m_hThread, nullptr);
    m_driver.settle();
}

bool ProgramRun::running() const
{
    DWORD code = 0;
    return m_hThread != NULL && GetExitCodeThread(m_hThread, &code) && code == STILL_ACTIVE;
}

int ProgramRun::close()
{
    host::Device::instance().host().requestClose();
    return waitForExit();
}

int ProgramRun::waitForExit()
{
    // Exit needs no time to pass; a few steps of the clock cover a wait the
    // program may make on the way out without letting a hang go unnoticed.
    for (int step = 0; step < 100 && running(); step++) {
        m_driver.settle();
        if (running()) {
            m_driver.advance(100);
        }
    }
    EXPECT_FALSE(running()) << "the program did not end";
    if (!running()) {
        GetExitCodeThread(m_hThread, &m_exitCode);
    }
    return static_cast<int>(m_exitCode);
}

}  // namespace bt::test
