// TickFloor.cpp: the floor under one countdown tick in a window — the tick's
// shape with no program in it. A ticking thread waits a second and hands a
// request to the window's thread, which presents the time label's rectangle
// (141x30 device pixels at scale 2, through SDL's window surface) and replies;
// the ticking thread then waits again. Both share one CPU without wake-up
// preemption, as the program's threads do, and carry names (`floor-tick`,
// `floor-ui`) so that each thread's share can be read from /proc. It runs
// until it is ended.
#include "platform/kernel/Processor.h"

#include <SDL.h>
#include <sys/prctl.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

struct Exchange {
    std::mutex mutex;
    std::condition_variable asked;
    std::condition_variable answered;
    bool request = false;
    bool reply = false;
};

// A relative wait per tick, as the countdown's.
[[noreturn]] void tick(Exchange& e)
{
    prctl(PR_SET_NAME, "floor-tick");
    std::mutex sleeper;
    std::condition_variable never;
    for (;;) {
        {
            std::unique_lock lock(sleeper);
            never.wait_for(lock, std::chrono::seconds(1));
        }
        std::unique_lock lock(e.mutex);
        e.request = true;
        e.asked.notify_one();
        e.answered.wait(lock, [&] { return e.reply; });
        e.reply = false;
    }
}

}  // namespace

int main()
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tick_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Tick floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 640,
                                          SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        std::fprintf(stderr, "tick_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF));
    SDL_UpdateWindowSurface(window);
    prctl(PR_SET_NAME, "floor-ui");
    prctl(PR_SET_TIMERSLACK, 1);
    bt::kernel::runOnDeviceProcessor();
    Exchange e;
    std::thread ticker([&e] { tick(e); });
    ticker.detach();
    const SDL_Rect label{2 * 90, 2 * 122, 2 * 141, 2 * 30};
    for (int n = 0;; ++n) {
        {
            std::unique_lock lock(e.mutex);
            e.asked.wait(lock, [&] { return e.request; });
            e.request = false;
        }
        const Uint8 grey = static_cast<Uint8>(n % 2 == 0 ? 0xF0 : 0xFF);
        SDL_FillRect(surface, &label, SDL_MapRGB(surface->format, grey, grey, grey));
        SDL_UpdateWindowSurfaceRects(window, &label, 1);
        {
            std::lock_guard lock(e.mutex);
            e.reply = true;
        }
        e.answered.notify_one();
        // The window's events are read between ticks; SDL turns SIGTERM into SDL_QUIT.
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            if (event.type == SDL_QUIT) {
                std::_Exit(0);
            }
        }
    }
}
