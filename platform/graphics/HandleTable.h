// HandleTable.h: GDI handles of our own, shared by every thread.
//
// Handles are never reused, so a deleted or made-up handle simply is not
// found. The stock objects are made on first use and can never be removed.
#pragma once

#include "platform/graphics/GdiObject.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace bt::gfx {

class HandleTable {
public:
    static HandleTable& instance();

    // Gives the object its handle and returns it.
    void* add(std::shared_ptr<GdiObject> object);
    std::shared_ptr<GdiObject> find(const void* handle) const;
    // Null when the handle is not of that kind.
    template <typename T>
    std::shared_ptr<T> findAs(const void* handle, ObjectKind kind) const
    {
        std::shared_ptr<GdiObject> object = find(handle);
        if (!object || object->kind != kind) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(object);
    }
    // Drops a non-stock object's handle; false for stock or unknown handles.
    bool remove(const void* handle, ObjectKind kind);

    // GetStockObject's table; null for an index the platform does not define.
    void* stock(int index) const;
    // What a new memory DC has selected: a 1x1 monochrome bitmap.
    void* defaultBitmap() const { return m_defaultBitmap; }

private:
    HandleTable();
    void* addStock(int index, std::shared_ptr<GdiObject> object);

    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> m_objects;
    uintptr_t m_next = 0x10000;
    std::unordered_map<int, void*> m_stock;
    void* m_defaultBitmap = nullptr;
};

// The stock SYSTEM_FONT's record at the device's density.
LOGFONTW systemFontRecord();

}  // namespace bt::gfx
