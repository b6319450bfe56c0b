// NotificationRecord.cpp: copying the caller's record, form by form.
#include "platform/shell/notify/NotificationRecord.h"

#include <cstring>

namespace bt::shell::notify {

namespace {

// Copies a caller's notification data into a record that owns its strings, and answers questions
// about keys and soft keys from that copy. Null strings become empty ones, so later code need not
// test for null. The icon and the sink window are copied as handles only.
std::u16string copyText(LPCTSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

}  // namespace

bool NotificationKey::operator==(const NotificationKey& other) const
{
    return id == other.id && std::memcmp(&clsid, &other.clsid, sizeof(CLSID)) == 0;
}

uint64_t NotificationKey::hash() const
{
    // FNV-1a over the class id's fields and the id.
    uint64_t h = 0xcbf29ce484222325ull;
    // Feeds the lowest byte first, so 0x1234 over two bytes mixes 0x34 and then 0x12. Going field
    // by field makes the result independent of how the structure lies in memory.
    auto mix = [&h](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            h = (h ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001b3ull;
        }
    };
    mix(clsid.Data1, 4);
    mix(clsid.Data2, 2);
    mix(clsid.Data3, 2);
    for (uint8_t b : clsid.Data4) {
        mix(b, 1);
    }
    mix(id, 4);
    return h;
}

std::optional<NotificationRecord> NotificationRecord::copy(const SHNOTIFICATIONDATA& data)
{
    NotificationRecord record;
    // The size is checked before the soft keys are read, because a caller using the shorter form
    // has no such fields in its structure.
    if (data.cbStruct == SHNOTIFICATIONDATA_SIZE_WITH_SOFTKEYS) {
        record.form = RecordForm::WithSoftKeys;
        for (std::size_t i = 0; i < record.softKeys.size(); ++i) {
            record.softKeys[i] = SoftKey{copyText(data.rgskn[i].pszTitle), data.rgskn[i].skc.wpCmd,
                                         data.rgskn[i].skc.grfFlags};
        }
    } else if (data.cbStruct != SHNOTIFICATIONDATA_SIZE_WITHOUT_SOFTKEYS) {
        // An unknown size is refused before another field is read.
        return std::nullopt;
    }
    record.key = NotificationKey{data.clsid, data.dwID};
    record.priority = data.npPriority;
    record.durationSeconds = data.csDuration;
    record.flags = data.grfFlags;
    record.sink = data.hwndSink;
    record.lParam = data.lParam;
    record.title = copyText(data.pszTitle);
    record.html = copyText(data.pszHTML);
    record.programIcon = data.hicon;
    record.document = BubbleDocument::parse(record.html);
    return record;
}

const SoftKey* NotificationRecord::softKeyFor(WPARAM command) const
{
    if (form != RecordForm::WithSoftKeys) {
        return nullptr;
    }
    for (const SoftKey& key : softKeys) {
        // An untitled key does not count, so command 0 is not matched by an unused slot.
        if (key.command == command && !key.title.empty()) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace bt::shell::notify
