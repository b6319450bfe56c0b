// SdlFloor.cpp: the floor for a window that counts — an SDL2 window of the device's
// size (QVGA at scale 2) that sleeps in its event wait and, once a second, redraws
// the time label's rectangle (141x30 device pixels) through SDL's window surface.
// It runs until it is ended.
#include <SDL.h>

#include <cstdio>

int main()
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 640,
                                          SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF));
    SDL_UpdateWindowSurface(window);
    const SDL_Rect label{2 * 90, 2 * 122, 2 * 141, 2 * 30};
    Uint32 next = SDL_GetTicks() + 1000;
    for (int tick = 0;; ++tick) {
        SDL_Event event;
        const int wait = static_cast<int>(next - SDL_GetTicks());
        if (wait > 0 && SDL_WaitEventTimeout(&event, wait) == 1) {
            if (event.type == SDL_QUIT) {
                break;
            }
            continue;
        }
        next += 1000;
        const Uint8 grey = static_cast<Uint8>(tick % 2 == 0 ? 0xF0 : 0xFF);
        SDL_FillRect(surface, &label, SDL_MapRGB(surface->format, grey, grey, grey));
        SDL_UpdateWindowSurfaceRects(window, &label, 1);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
