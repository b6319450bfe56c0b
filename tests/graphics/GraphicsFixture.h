// GraphicsFixture.h: a fresh headless device to draw on, and ways to read what was drawn.
#pragma once

#include "platform/graphics/Region.h"
#include "platform/graphics/WindowSurface.h"
#include "platform/host/Device.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace bt::gfx::test {

using host::PixelRect;

// Keeps every rectangle the graphics layer presents.
class RecordingHost : public host::Host {
public:
    void present(const PixelRect& rect) override
    {
        std::lock_guard lock(m_mutex);
        m_presents.push_back(rect);
    }
    std::vector<PixelRect> presents() const
    {
        std::lock_guard lock(m_mutex);
        return m_presents;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<PixelRect> m_presents;
};

inline RecordingHost& installDevice(int width = 240, int height = 320, int dpi = 96)
{
    auto host = std::make_unique<RecordingHost>();
    RecordingHost& ref = *host;
    host::Profile profile;
    profile.screenWidth = width;
    profile.screenHeight = height;
    profile.dpi = dpi;
    host::Device::install(std::move(host), profile);
    return ref;
}

inline COLORREF screenAt(int x, int y)
{
    const uint32_t p = host::Device::instance().screen().pixel(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The smallest rectangle holding every pixel of `area` that is not `background`.
inline PixelRect inkBounds(const PixelRect& area, COLORREF background = RGB(255, 255, 255))
{
    PixelRect box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (screenAt(x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box.empty() ? PixelRect{} : box;
}

inline int countPixels(const PixelRect& area, COLORREF color)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            count += screenAt(x, y) == color ? 1 : 0;
        }
    }
    return count;
}

// The area as text, one row per line: '.' for white, '#' for black, '+' otherwise.
inline std::string picture(const PixelRect& area)
{
    std::string out;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = screenAt(x, y);
            out += c == RGB(255, 255, 255) ? '.' : c == RGB(0, 0, 0) ? '#' : '+';
        }
        out += '\n';
    }
    return out;
}

// A window DC over the whole screen, released (and presented) at the end.
class ScreenDc {
public:
    explicit ScreenDc(const Region& visible = Region(PixelRect{0, 0, 240, 320}), int originX = 0, int originY = 0)
        : m_dc(createWindowDC(visible, originX, originY)) {}
    ~ScreenDc() { release(); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;

    operator HDC() const { return m_dc; }
    void release()
    {
        if (m_dc != nullptr) {
            releaseWindowDC(m_dc);
            m_dc = nullptr;
        }
    }

private:
    HDC m_dc;
};

// Writes the screen to $BREWTICK_TEST_PNG_DIR/name.png when that is set, to look at.
inline void savePictureIfAsked(const std::string& name)
{
    if (const char* dir = std::getenv("BREWTICK_TEST_PNG_DIR")) {
        host::Device::instance().screen().writePng(std::string(dir) + "/" + name + ".png");
    }
}

}  // namespace bt::gfx::test
