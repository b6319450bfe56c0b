// ProgramRun.h: runs the real program on the headless device, in this test's process.
//
// The program's statics exist once per process, so a test starts it at most once.
// Its user-interface thread is a platform thread, so the manual clock waits for it.
#pragma once

#include "tests/support/DeviceDriver.h"

#include <windows.h>

namespace bt::test {

class ProgramRun {
public:
    explicit ProgramRun(DeviceDriver& driver);
    ~ProgramRun();  // ends the program if the test did not

    void start();  // returns once the program sits idle in its message loop
    // Asks the program to close as the window's close button does, and waits
    // for its user-interface thread to end. Returns the process exit code.
    int close();
    // Waits for an exit the test caused through the program's own UI (Menu > Exit).
    int waitForExit();
    bool running() const;

private:
    DeviceDriver& m_driver;
    HANDLE m_hThread = NULL;
    DWORD m_exitCode = 0;
};

}  // namespace bt::test
