// ProgramFixture.h: one run of the real program per test on a fresh headless device:
// the store seeded before start, the host's records and the registry read afterwards.
#pragma once

#include "tests/support/DeviceDriver.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ProgramScreen.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bt::test {

inline const char16_t* const kPresetsKey = u"Software\\Halverin\\Corvanta\\Presets";

struct StoredPreset {
    std::u16string name;
    DWORD minutes;
    bool operator==(const StoredPreset&) const = default;
};

// Quoted, with its length: letters past ASCII print as '?', and the length still
// tells such names apart.
inline void printText(std::ostream& out, const std::u16string& text)
{
    out << '"';
    for (char16_t ch : text) {
        out << (ch < 128 ? static_cast<char>(ch) : '?');
    }
    out << "\" (" << text.size() << ")";
}

inline std::ostream& operator<<(std::ostream& out, const StoredPreset& preset)
{
    printText(out, preset.name);
    return out << " = " << preset.minutes;
}

// Writes REG_DWORD values under the preset store, in this order.
inline void seedPresets(const std::vector<StoredPreset>& presets)
{
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, kPresetsKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                                            &hKey, NULL));
    for (const StoredPreset& preset : presets) {
        RegSetValueEx(hKey, preset.name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&preset.minutes),
                      sizeof(DWORD));
    }
    RegCloseKey(hKey);
}

// The store as the registry holds it: whether the key exists, its REG_DWORD values
// in enumeration order, and how many values of any other kind it has.
struct StoreContents {
    bool keyExists = false;
    std::vector<StoredPreset> presets;
    int otherValues = 0;
};

inline StoreContents readStore()
{
    StoreContents contents;
    HKEY hKey = NULL;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kPresetsKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) {
        return contents;
    }
    contents.keyExists = true;
    for (DWORD index = 0;; index++) {
        WCHAR name[600];
        DWORD nameLength = 600;
        DWORD type = 0;
        DWORD data = 0;
        DWORD dataSize = sizeof(data);
        const LONG result = RegEnumValue(hKey, index, name, &nameLength, NULL, &type,
                                         reinterpret_cast<BYTE*>(&data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (result == ERROR_SUCCESS && type == REG_DWORD && dataSize == sizeof(DWORD)) {
            contents.presets.push_back({std::u16string(name, nameLength), data});
        } else {
            contents.otherValues++;
        }
    }
    RegCloseKey(hKey);
    return contents;
}

// Counts WM_COUNTDOWN_ENDED at the frame by subclassing its real window.
class EndMessageCounter {
public:
    explicit EndMessageCounter(HWND frame)
    {
        s_count = 0;
        s_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Counting)));
    }
    int count() const { return s_count.load(); }

private:
    static LRESULT CALLBACK Counting(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_USER + 1) {
            s_count++;
        }
        return CallWindowProc(s_previous, hwnd, msg, wParam, lParam);
    }
    static inline std::atomic<int> s_count{0};
    static inline WNDPROC s_previous = nullptr;
};

class ProgramTest : public testing::Test {
protected:
    // Call first in the test; a profile other than the default device when given.
    void startProgram(const host::Profile& profile = host::Profile{})
    {
        m_host = &RecordingHost::install(profile);
        m_driver = std::make_unique<DeviceDriver>();
        beforeStart();
        m_run = std::make_unique<ProgramRun>(*m_driver);
        m_run->start();
        ASSERT_TRUE(m_run->running());
        m_screen = std::make_unique<ProgramScreen>();
        ASSERT_NE(nullptr, m_screen->view()) << "no view in the program's frame";
    }
    // Runs between installing the device and starting the program.
    virtual void beforeStart() {}

    void TearDown() override
    {
        if (m_run && m_run->running()) {
            m_run->close();
        }
    }

    // The left soft key, pressed as the user does.
    void pressStartStop() { m_driver->key(VK_F1); }
    void tapAt(POINT pt) { m_driver->tap(pt.x, pt.y); }

    int soundsPlayed() { return static_cast<int>(m_host->playedSounds().size()); }
    RecordingHost& host() { return *m_host; }
    DeviceDriver& driver() { return *m_driver; }
    ProgramRun& run() { return *m_run; }
    ProgramScreen& screen() { return *m_screen; }

private:
    RecordingHost* m_host = nullptr;
    std::unique_ptr<DeviceDriver> m_driver;
    std::unique_ptr<ProgramRun> m_run;
    std::unique_ptr<ProgramScreen> m_screen;
};

}  // namespace bt::test
