// DeviceDriver.cpp: each input goes to the device, then the platform settles.
#include "tests/support/DeviceDriver.h"

#include "platform/kernel/Wait.h"

#include <stdexcept>

namespace bt::test {

// Turns taps, drags, keys and text into input events for the process's one device. Input funnels
// through inject, which hands over a single event and then settles, so a tap or a key stroke is a
// sequence of settled steps. Constructing a driver puts the whole process on the manual clock,
// which advance then moves on. Reading a pixel or taking a screenshot does not settle first.
DeviceDriver::DeviceDriver()
{
    kernel::useManualClock();
}

void DeviceDriver::inject(host::InputKind kind, int x, int y, uint32_t key, char16_t ch)
{
    host::InputEvent event{kind};
    event.x = x;
    event.y = y;
    event.key = key;
    event.ch = ch;
    device().inject(event);
    settle();
}

void DeviceDriver::tap(int x, int y)
{
    press(x, y);
    release(x, y);
}

void DeviceDriver::press(int x, int y) { inject(host::InputKind::PointerDown, x, y); }
void DeviceDriver::drag(int x, int y) { inject(host::InputKind::PointerMove, x, y); }
void DeviceDriver::release(int x, int y) { inject(host::InputKind::PointerUp, x, y); }

void DeviceDriver::key(uint32_t vk)
{
    keyDown(vk);
    keyUp(vk);
}

void DeviceDriver::keyDown(uint32_t vk) { inject(host::InputKind::KeyDown, 0, 0, vk); }
void DeviceDriver::keyUp(uint32_t vk) { inject(host::InputKind::KeyUp, 0, 0, vk); }

// Each UTF-16 unit becomes its own Char event with key 0 and no KeyDown or KeyUp around it, so a
// character outside the basic plane arrives as two events.
void DeviceDriver::text(const std::u16string& characters)
{
    for (char16_t ch : characters) {
        inject(host::InputKind::Char, 0, 0, 0, ch);
    }
}

void DeviceDriver::settle() { kernel::settle(); }

void DeviceDriver::advance(uint64_t ms) { kernel::advanceManualClock(ms); }

void DeviceDriver::bringOtherProgramToFront()
{
    device().host().setDeviceInFront(false);
    settle();
}

void DeviceDriver::bringDeviceToFront()
{
    device().host().setDeviceInFront(true);
    settle();
}

uint32_t DeviceDriver::pixel(int x, int y) const { return host::Device::instance().screen().pixel(x, y); }

void DeviceDriver::screenshot(const std::string& path) const
{
    std::string error;
    if (!host::Device::instance().screen().writePng(path, &error)) {
        throw std::runtime_error("screenshot " + path + ": " + error);
    }
}

}  // namespace bt::test
