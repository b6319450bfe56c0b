// HandleTable.cpp: handle allocation, lookup and the stock objects.
#include "platform/graphics/HandleTable.h"

#include "platform/host/Device.h"

#include <cstring>

namespace bt::gfx {

namespace {

// Maps handle values to shared GDI objects. Values come from a counter that moves up by this step,
// under the same mutex that guards the object map. The constructor registers the stock objects
// through the ordinary add path, after marking them so that remove refuses them. Lookups hand out
// shared pointers, so an object in use outlives the removal of its handle.
constexpr uintptr_t kHandleStep = 4;

}  // namespace

LOGFONTW systemFontRecord()
{
    const int dpi = host::Device::instance().profile().dpi;
    LOGFONTW lf{};
    // Scales 12 pixels at 96 dpi, rounded to the nearest, then adds 1: 96 dpi gives 13 and 192 dpi
    // gives 25.
    lf.lfHeight = (12 * dpi + 48) / 96 + 1;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    const char16_t face[] = u"Tahoma";
    // sizeof counts the terminator too, so the name is copied complete.
    std::memcpy(lf.lfFaceName, face, sizeof(face));
    return lf;
}

HandleTable& HandleTable::instance()
{
    // Never destroyed: platform threads may still paint while the process exits.
    static HandleTable* table = new HandleTable;
    return *table;
}

HandleTable::HandleTable()
{
    addStock(WHITE_BRUSH, std::make_shared<BrushObject>(false, RGB(255, 255, 255)));
    addStock(LTGRAY_BRUSH, std::make_shared<BrushObject>(false, RGB(192, 192, 192)));
    addStock(GRAY_BRUSH, std::make_shared<BrushObject>(false, RGB(128, 128, 128)));
    addStock(DKGRAY_BRUSH, std::make_shared<BrushObject>(false, RGB(64, 64, 64)));
    addStock(BLACK_BRUSH, std::make_shared<BrushObject>(false, RGB(0, 0, 0)));
    addStock(NULL_BRUSH, std::make_shared<BrushObject>(true, 0));
    addStock(WHITE_PEN, std::make_shared<PenObject>(PS_SOLID, 1, RGB(255, 255, 255)));
    addStock(BLACK_PEN, std::make_shared<PenObject>(PS_SOLID, 1, RGB(0, 0, 0)));
    addStock(NULL_PEN, std::make_shared<PenObject>(PS_NULL, 1, 0));
    const LOGFONTW system = systemFontRecord();
    addStock(SYSTEM_FONT, std::make_shared<FontObject>(system));
    addStock(DEFAULT_GUI_FONT, std::make_shared<FontObject>(system));
    // Index -1 keeps the bitmap out of the stock table: it is reachable only through
    // defaultBitmap, yet cannot be removed.
    m_defaultBitmap = addStock(-1, std::make_shared<BitmapObject>(1, 1, 1, false));
}

void* HandleTable::addStock(int index, std::shared_ptr<GdiObject> object)
{
    object->stock = true;
    void* handle = add(std::move(object));
    if (index >= 0) {
        m_stock[index] = handle;
    }
    return handle;
}

void* HandleTable::add(std::shared_ptr<GdiObject> object)
{
    std::lock_guard lock(m_mutex);
    const uintptr_t value = m_next;
    m_next += kHandleStep;
    void* handle = reinterpret_cast<void*>(value);
    // Set before the move into the map, which leaves `object` empty.
    object->handle = handle;
    m_objects.emplace(value, std::move(object));
    return handle;
}

std::shared_ptr<GdiObject> HandleTable::find(const void* handle) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_objects.end() ? nullptr : it->second;
}

bool HandleTable::remove(const void* handle, ObjectKind kind)
{
    // One lock spans the checks and the erase, so of two threads removing the same handle only one
    // gets true. If the table held the last reference, the object is destroyed under this lock, so
    // its destructor must not call back into the table.
    std::lock_guard lock(m_mutex);
    const auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == m_objects.end() || it->second->stock || it->second->kind != kind) {
        return false;
    }
    m_objects.erase(it);
    return true;
}

void* HandleTable::stock(int index) const
{
    // Needs no lock, because m_stock is filled only during construction.
    const auto it = m_stock.find(index);
    return it == m_stock.end() ? nullptr : it->second;
}

}  // namespace bt::gfx
