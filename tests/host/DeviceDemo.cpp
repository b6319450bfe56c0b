// DeviceDemo.cpp: a small program on the desktop window that draws a test
// pattern and a dot at every tap or drag position, and prints every input
// event it receives on stdout, one line each; Escape or closing the window
// ends it. Used by the end-to-end host tests and to try the host by hand.
#include "platform/host/Device.h"
#include "platform/host/sdl/RunProgram.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>

namespace {

using bt::host::Device;
using bt::host::InputEvent;
using bt::host::InputKind;

// Paints colour bars on the device screen, adds a dot at each pointer press or move, and logs
// events to stdout. The callbacks for input, resizing and closing only queue an Item through push;
// run takes them out with pop in arrival order, so printing and drawing stay on the one thread
// that executes run. Sink and close handler are registered before the first drawing and cleared
// before run returns, because both refer to a Demo that ends right after.
constexpr uint32_t kVkEscape = 0x1B;
constexpr uint32_t kDotColour = 0x000000;
constexpr uint32_t kBorderColour = 0x000080;
constexpr std::array<uint32_t, 8> kBars{0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                        0xFF00FF, 0xFF0000, 0x0000FF, 0x808080};

class Demo final : public bt::host::InputSink {
public:
    int run()
    {
        Device& device = Device::instance();
        device.setInputSink(this);
        // The KeyUp event is only a filler here and in onScreenResized; what marks the item, and
        // print and run look at what first.
        device.host().setCloseHandler([this] { push({{InputKind::KeyUp}, What::Close}); });
        drawPattern();
        for (;;) {
            const Item item = pop();
            print(item);
            if (item.what == What::Resized) {
                // A rotated screen starts blank, so the whole pattern is painted again; earlier
                // dots are gone.
                drawPattern();
            } else if (item.what == What::Close ||
                       (item.input.kind == InputKind::KeyDown && item.input.key == kVkEscape)) {
                break;
            } else if (item.input.kind == InputKind::PointerDown || item.input.kind == InputKind::PointerMove) {
                drawDot(item.input.x, item.input.y);
            }
        }
        device.host().setCloseHandler({});
        device.setInputSink(nullptr);
        return 0;
    }

    void onInput(const InputEvent& event) override { push({event, What::Input}); }
    void onScreenResized(int, int) override { push({{InputKind::KeyUp}, What::Resized}); }

private:
    enum class What { Input, Resized, Close };
    struct Item {
        InputEvent input;
        What what;
    };

    void push(const Item& item)
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(item);
        m_ready.notify_one();
    }

    Item pop()
    {
        std::unique_lock lock(m_mutex);
        // The condition covers both spurious wake-ups and items queued before the wait began.
        m_ready.wait(lock, [this] { return !m_items.empty(); });
        // Copied out before pop_front, which destroys the queued element.
        const Item item = m_items.front();
        m_items.pop_front();
        return item;
    }

    static void print(const Item& item)
    {
        const InputEvent& e = item.input;
        if (item.what != What::Input) {
            std::printf(item.what == What::Resized ? "resized\n" : "close\n");
        } else if (e.kind == InputKind::PointerDown || e.kind == InputKind::PointerMove || e.kind == InputKind::PointerUp) {
            const char* name = e.kind == InputKind::PointerDown ? "down" : e.kind == InputKind::PointerMove ? "move" : "up";
            std::printf("%s %d %d\n", name, e.x, e.y);
        } else if (e.kind == InputKind::Char) {
            // A character outside the basic plane comes as two surrogates and so prints two lines,
            // such as d83c and df75.
            std::printf("char %04x\n", static_cast<unsigned>(e.ch));
        } else {
            std::printf("%s %02x\n", e.kind == InputKind::KeyDown ? "keydown" : "keyup", e.key);
        }
        // Output sent to a file is block-buffered; flushing lets a test that polls the log see
        // each line at once.
        std::fflush(stdout);
    }

    static void drawPattern()
    {
        auto& screen = Device::instance().screen();
        int width = 0;
        int height = 0;
        {
            // The size is read under the same lock as the pixels are written, and the lock is
            // released before present is called.
            std::lock_guard lock(screen.mutex());
            width = screen.width();
            height = screen.height();
            for (int y = 0; y < height; ++y) {
                uint32_t* row = screen.row(y);
                for (int x = 0; x < width; ++x) {
                    const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                    // On a 240-pixel screen each bar is 30 wide: x = 80 gives 640 / 240 = 2, the
                    // cyan bar, and x = 239 gives 7, the last index.
                    row[x] = border ? kBorderColour : kBars[static_cast<std::size_t>(x * 8 / width)];
                }
            }
        }
        Device::instance().host().present({0, 0, width, height});
    }

    static void drawDot(int cx, int cy)
    {
        constexpr int kRadius = 4;
        auto& screen = Device::instance().screen();
        bt::host::PixelRect changed;
        {
            std::lock_guard lock(screen.mutex());
            // The right and bottom edges are exclusive, hence the + 1. A dot at x = 2 covers
            // columns 0 to 6; a centre far off the screen gives an empty range, and the loops
            // write nothing.
            changed = {std::max(cx - kRadius, 0), std::max(cy - kRadius, 0),
                       std::min(cx + kRadius + 1, screen.width()), std::min(cy + kRadius + 1, screen.height())};
            for (int y = changed.top; y < changed.bottom; ++y) {
                for (int x = changed.left; x < changed.right; ++x) {
                    // With radius 4 the limit is 16: the offset (4, 0) is inside, (3, 3) with 18
                    // is not.
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= kRadius * kRadius) {
                        screen.row(y)[x] = kDotColour;
                    }
                }
            }
        }
        Device::instance().host().present(changed);
    }

    // Guards m_items, which the callbacks fill while run empties it.
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Item> m_items;
};

}  // namespace

int main()
{
    return bt::host::sdl::runProgram([] { return Demo().run(); });
}
