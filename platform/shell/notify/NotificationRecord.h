// NotificationRecord.h: the shell's own copy of a SHNOTIFICATIONDATA, made
// during SHNotificationAdd so that the caller's record may go right after.
#pragma once

#include <api/notify.h>

#include "platform/shell/notify/BubbleDocument.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace bt::shell::notify {

enum class RecordForm { WithoutSoftKeys, WithSoftKeys };

struct SoftKey {
    std::u16string title;
    WPARAM command = 0;
    DWORD flags = 0;
};

struct NotificationKey {
    CLSID clsid{};
    DWORD id = 0;
    bool operator==(const NotificationKey& other) const;
    uint64_t hash() const;  // stable within a process; names the desktop twin
};

struct NotificationRecord {
    NotificationKey key;
    RecordForm form = RecordForm::WithoutSoftKeys;
    SHNP priority = SHNP_INFORM;
    DWORD durationSeconds = 0;
    DWORD flags = 0;
    HWND sink = nullptr;
    LPARAM lParam = 0;
    std::u16string title;
    std::u16string html;
    std::array<SoftKey, 2> softKeys;  // WithSoftKeys only
    HICON programIcon = nullptr;      // the caller's handle, destroyed with the bubble
    BubbleDocument document;

    // None when cbStruct names neither form.
    static std::optional<NotificationRecord> copy(const SHNOTIFICATIONDATA& data);
    // The soft key that sends command, if any.
    const SoftKey* softKeyFor(WPARAM command) const;
};

}  // namespace bt::shell::notify
