// Processor.cpp: one CPU and no wake-up preemption for the program's threads.
#include "platform/kernel/Processor.h"

#include <sched.h>

#include <atomic>

namespace bt::kernel {

namespace {
std::atomic<int> g_deviceCpu{-1};
}

void runOnDeviceProcessor()
{
    int cpu = g_deviceCpu.load();
    if (cpu < 0) {
        const int here = sched_getcpu();
        if (here < 0) {
            return;
        }
        // The first caller's CPU is one this process may use; a racing caller takes the winner's.
        cpu = g_deviceCpu.compare_exchange_strong(cpu, here) ? here : cpu;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
    const sched_param normal{};
    sched_setscheduler(0, SCHED_BATCH, &normal);
}

}  // namespace bt::kernel
