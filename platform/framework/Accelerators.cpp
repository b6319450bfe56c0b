// Accelerators.cpp: accelerator tables from the resource format, matched against keys.
#include "platform/framework/Accelerators.h"

#include "platform/resources/AcceleratorTable.h"

#include <cstddef>
#include <span>

namespace bt::fw {

namespace {

// Turns an accelerator resource into a heap-held key list behind an opaque handle, then matches
// key messages against that list. Entries are copied at load, so the resource bytes are needed
// only while loading. Matching goes in table order and stops at the first entry that fits, so of
// two equal entries the later one is never reached.
constexpr uint8_t kVirtKey = 0x01;
constexpr uint8_t kShift = 0x04;
constexpr uint8_t kControl = 0x08;
constexpr uint8_t kAlt = 0x10;

struct AcceleratorTable {
    std::vector<AcceleratorKey> keys;
};

bool keyDown(int vk)
{
    // The high bit of GetKeyState says the key is down; the low bit is only its toggle state.
    return (::GetKeyState(vk) & 0x8000) != 0;
}

}  // namespace

HACCEL loadAccelerators(HINSTANCE hInstance, UINT nID)
{
    const HRSRC hResInfo = ::FindResource(hInstance, MAKEINTRESOURCE(nID), RT_ACCELERATOR);
    if (hResInfo == nullptr) {
        return nullptr;
    }
    const void* pData = ::LockResource(::LoadResource(hInstance, hResInfo));
    const DWORD cbData = ::SizeofResource(hInstance, hResInfo);
    if (pData == nullptr) {
        return nullptr;
    }
    const auto parsed = res::parseAcceleratorTable(
        std::span<const std::byte>(static_cast<const std::byte*>(pData), cbData));
    if (!parsed) {
        return nullptr;
    }
    auto* table = new AcceleratorTable;
    for (const res::Accelerator& entry : *parsed) {
        table->keys.push_back(AcceleratorKey{entry.flags, entry.key, entry.command});
    }
    return reinterpret_cast<HACCEL>(table);
}

void destroyAccelerators(HACCEL hAccel)
{
    // A null handle is fine here, since deleting null does nothing; a frame whose table was not
    // found relies on that.
    delete reinterpret_cast<AcceleratorTable*>(hAccel);
}

bool translateAccelerator(HWND hwnd, HACCEL hAccel, const MSG& msg)
{
    if (hAccel == nullptr || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN && msg.message != WM_CHAR)) {
        return false;
    }
    const auto* table = reinterpret_cast<const AcceleratorTable*>(hAccel);
    for (const AcceleratorKey& accel : table->keys) {
        const bool virtKey = (accel.flags & kVirtKey) != 0;
        // Entries with kVirtKey fit only the two key-down messages, the others only WM_CHAR, whose
        // wParam is a character rather than a virtual key.
        if (virtKey != (msg.message != WM_CHAR) || accel.key != msg.wParam) {
            continue;
        }
        // Modifiers must agree both ways. Flags 0x09 (kVirtKey and kControl) need Control down and
        // Shift and Alt up, so Ctrl+Shift with the same key moves on to the next entry.
        if (virtKey && (((accel.flags & kShift) != 0) != keyDown(VK_SHIFT) ||
                        ((accel.flags & kControl) != 0) != keyDown(VK_CONTROL) ||
                        ((accel.flags & kAlt) != 0) != keyDown(VK_MENU))) {
            continue;
        }
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(accel.command, 1), 0);
        return true;
    }
    return false;
}

}  // namespace bt::fw
