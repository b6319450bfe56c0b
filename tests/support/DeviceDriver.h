// DeviceDriver.h: drives the headless device as a user would — taps, drags, keys, text —
// and lets the manual clock run, so every test sees the platform settled after each step.
//
// Call from the test's own (untracked) thread. Positions are screen pixels.
#pragma once

#include "platform/host/Device.h"

#include <cstdint>
#include <string>

namespace bt::test {

class DeviceDriver {
public:
    // Switches the process to the manual clock.
    DeviceDriver();

    host::Device& device() { return host::Device::instance(); }

    void tap(int x, int y);
    void press(int x, int y);
    void drag(int x, int y);
    void release(int x, int y);
    void key(uint32_t vk);  // down and up
    void keyDown(uint32_t vk);
    void keyUp(uint32_t vk);
    void text(const std::u16string& characters);

    void settle();
    void advance(uint64_t ms);  // manual clock, settling between deadlines

    // Another program in front of the device, or the device back in front.
    void bringOtherProgramToFront();
    void bringDeviceToFront();

    uint32_t pixel(int x, int y) const;  // 0x00RRGGBB
    void screenshot(const std::string& path) const;

private:
    void inject(host::InputKind kind, int x, int y, uint32_t key = 0, char16_t ch = 0);
};

}  // namespace bt::test
