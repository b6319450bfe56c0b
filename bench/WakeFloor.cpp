// WakeFloor.cpp: what this machine charges for the countdown's shape with no program
// in it. Two threads and no drawing: one waits a second, hands a request to the other
// and waits for its reply, as the countdown thread does with its label text; that is
// three wake-ups per tick. Its timed waits have the same 1 ns timer slack as the
// platform's, and its threads share one CPU as the program's do. `wake_floor alone
// TICKS` is the waiting thread on its own: one wake-up per tick.
//
//   wake_floor conversation|alone TICKS   key=value lines: cpu_ms, voluntary,
//                                         involuntary, overrun_ms, overrun_per_tick_ms
#include "platform/kernel/Processor.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct Exchange {
    std::mutex mutex;
    std::condition_variable asked;
    std::condition_variable answered;
    bool request = false;
    bool reply = false;
    bool done = false;
};

void answer(Exchange& e)
{
    std::unique_lock lock(e.mutex);
    for (;;) {
        e.asked.wait(lock, [&] { return e.request || e.done; });
        if (e.done) {
            return;
        }
        e.request = false;
        e.reply = true;
        e.answered.notify_one();
    }
}

double ms(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 3 ? argv[1] : "";
    const int ticks = argc == 3 ? std::atoi(argv[2]) : 0;
    if ((mode != "conversation" && mode != "alone") || ticks <= 0) {
        std::fprintf(stderr, "usage: wake_floor conversation|alone TICKS\n");
        return 2;
    }
    prctl(PR_SET_TIMERSLACK, 1);
    bt::kernel::runOnDeviceProcessor();
    Exchange e;
    std::thread other;
    if (mode == "conversation") {
        other = std::thread([&e] { answer(e); });
    }
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    // A relative wait per tick, as the countdown's: the time between ticks adds up.
    std::mutex sleeper;
    std::condition_variable never;
    for (int tick = 0; tick < ticks; ++tick) {
        {
            std::unique_lock lock(sleeper);
            never.wait_for(lock, std::chrono::seconds(1));
        }
        if (other.joinable()) {
            std::unique_lock lock(e.mutex);
            e.request = true;
            e.asked.notify_one();
            e.answered.wait(lock, [&] { return e.reply; });
            e.reply = false;
        }
    }
    const auto end = std::chrono::steady_clock::now();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    if (other.joinable()) {
        {
            std::lock_guard lock(e.mutex);
            e.done = true;
        }
        e.asked.notify_one();
        other.join();
    }
    const double overrun = std::chrono::duration<double, std::milli>(end - start).count() - ticks * 1000.0;
    std::printf("cpu_ms=%.2f\n", ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime));
    std::printf("voluntary=%ld\ninvoluntary=%ld\n", after.ru_nvcsw - before.ru_nvcsw, after.ru_nivcsw - before.ru_nivcsw);
    std::printf("overrun_ms=%.1f\noverrun_per_tick_ms=%.3f\n", overrun, overrun / ticks);
    return 0;
}
