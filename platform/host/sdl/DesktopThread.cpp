// DesktopThread.cpp: a host thread leaves the device's processor.
#include "platform/host/sdl/DesktopThread.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace bt::host::sdl {

void becomeDesktopThread(const char* name)
{
    pthread_setname_np(pthread_self(), name);
    cpu_set_t cpus;
    // The process id names the main thread, which never runs on the device's processor.
    if (sched_getaffinity(getpid(), sizeof cpus, &cpus) == 0) {
        sched_setaffinity(0, sizeof cpus, &cpus);
    }
    const sched_param normal{};
    sched_setscheduler(0, SCHED_OTHER, &normal);
}

}  // namespace bt::host::sdl
