// GdiResourceApi.cpp: LoadBitmap and LoadImage on the program's resources.
//
// Icon groups are read here: a directory of the RT_ICON images of one icon,
// of which the one that best fits the requested size is loaded.
#include "platform/graphics/GdiApi.h"
#include "platform/graphics/Images.h"

#include "platform/host/Device.h"

#include <api/resources.h>

#include <cstdlib>
#include <tuple>

using namespace bt::gfx;

namespace {

// Turns resource bytes into GDI bitmaps and icons. Raw bytes are found by name and type, then
// handed to the DIB readers. An icon takes two lookups: the group directory is parsed into
// entries, one entry is chosen by size, and its id leads to the image itself. A result whose size
// differs from the request is replaced by a scaled copy and the original is freed, so the caller
// owns exactly one handle.
struct ResourceBytes {
    const uint8_t* data = nullptr;
    std::size_t size = 0;
};

// Every failure, from a name that is not found to bytes that cannot be locked, comes back as null
// data with size 0, so callers need one test. The bytes are neither copied nor freed here; the
// pointer is borrowed.
ResourceBytes findBytes(HINSTANCE instance, LPCWSTR name, LPCWSTR type)
{
    HRSRC info = FindResource(instance, name, type);
    if (info == nullptr) {
        return {};
    }
    HGLOBAL loaded = LoadResource(instance, info);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    return {static_cast<const uint8_t*>(bytes), SizeofResource(instance, info)};
}

struct GroupEntry {
    int width;
    int height;
    int bitCount;
    WORD id;
};

std::vector<GroupEntry> readGroup(const ResourceBytes& group)
{
    std::vector<GroupEntry> entries;
    // The header takes 6 bytes. This test also covers a group that was not found, since findBytes
    // then reports size 0 and data must not be read.
    if (group.size < 6) {
        return entries;
    }
    const std::size_t count = group.data[4] | (group.data[5] << 8);
    // The count comes from the resource, so the buffer size bounds the loop as well. With 34 bytes
    // and a count of 5, only two entries are read, as 6 + 14 * 2 = 34.
    for (std::size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size; ++i) {
        const uint8_t* e = group.data + 6 + 14 * i;
        // Width and height are single bytes, in which 0 stands for 256. The bit count and id are
        // low byte first.
        entries.push_back({e[0] == 0 ? 256 : e[0], e[1] == 0 ? 256 : e[1], e[6] | (e[7] << 8),
                           static_cast<WORD>(e[12] | (e[13] << 8))});
    }
    return entries;
}

// The nearest size (a larger image wins a tie: it scales down more cleanly),
// then the deepest colour; 0 x 0 takes the first image.
const GroupEntry* chooseEntry(const std::vector<GroupEntry>& entries, int cx, int cy)
{
    if (entries.empty()) {
        return nullptr;
    }
    if (cx <= 0 || cy <= 0) {
        return &entries.front();
    }
    const GroupEntry* best = nullptr;
    auto score = [cx, cy](const GroupEntry& e) {
        // Tuples compare left to right and the lowest wins. For a 32 x 32 request, 16 x 16 and 48
        // x 48 both have distance 32, but 16 is narrower than asked and scores 1 in the second
        // place, so 48 x 48 wins. The bit count is negated so that the deeper image scores lower.
        const int distance = std::abs(e.width - cx) + std::abs(e.height - cy);
        const int smaller = e.width < cx ? 1 : 0;
        return std::tuple(distance, smaller, -e.bitCount);
    };
    for (const GroupEntry& e : entries) {
        // The strict comparison keeps the earlier entry when two score the same.
        if (best == nullptr || score(e) < score(*best)) {
            best = &e;
        }
    }
    return best;
}

HICON loadIcon(HINSTANCE instance, LPCWSTR name, int cx, int cy)
{
    const std::vector<GroupEntry> entries = readGroup(findBytes(instance, name, RT_GROUP_ICON));
    const GroupEntry* entry = chooseEntry(entries, cx, cy);
    // No entry means that the group was missing, too short or empty; all three are reported as a
    // missing name.
    if (entry == nullptr) {
        failWith(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const ResourceBytes image = findBytes(instance, MAKEINTRESOURCE(entry->id), RT_ICON);
    HICON icon = createIconFromImage(image.data, image.size);
    // Without a full requested size the icon keeps the size it was stored with.
    if (icon == nullptr || cx <= 0 || cy <= 0) {
        return icon;
    }
    // The size from the icon itself: GetIconInfo would make two bitmaps just to be measured.
    const auto loaded = HandleTable::instance().findAs<IconObject>(icon, ObjectKind::Icon);
    if (!loaded || (loaded->width == cx && loaded->height == cy)) {
        return icon;
    }
    HICON scaled = createScaledIcon(icon, cx, cy);
    DestroyIcon(icon);
    return scaled;
}

HBITMAP loadBitmap(HINSTANCE instance, LPCWSTR name)
{
    const ResourceBytes bytes = findBytes(instance, name, RT_BITMAP);
    if (bytes.data == nullptr) {
        failWith(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return createBitmapFromDib(bytes.data, bytes.size);
}

// Takes over `bitmap`: the caller gets back either the same handle or a new 32-bit bitmap, in
// which case the old one has been deleted.
HBITMAP scaleBitmap(HBITMAP bitmap, int cx, int cy)
{
    BITMAP info{};
    if (GetObject(bitmap, sizeof(info), &info) == 0 || (info.bmWidth == cx && info.bmHeight == cy)) {
        return bitmap;
    }
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HBITMAP scaled = CreateBitmap(cx, cy, 1, 32, nullptr);
    HGDIOBJ oldFrom = SelectObject(from, bitmap);
    HGDIOBJ oldTo = SelectObject(to, scaled);
    StretchBlt(to, 0, 0, cx, cy, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // Both bitmaps are selected out before the contexts go, because GDI does not delete a bitmap
    // that is still selected into a DC.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(bitmap);
    return scaled;
}

// The system icon size, SM_CXICON: 32 logical pixels.
int systemIconSize() { return (32 * bt::host::Device::instance().profile().dpi + 48) / 96; }

}  // namespace

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCWSTR lpBitmapName)
{
    return loadBitmap(hInstance, lpBitmapName);
}

HANDLE LoadImage(HINSTANCE hinst, LPCWSTR lpszName, UINT uType, int cxDesired, int cyDesired, UINT fuLoad)
{
    if (uType == IMAGE_ICON) {
        // Only a dimension of 0 is replaced by the system size, 48 at 144 dpi: (32 * 144 + 48) /
        // 96. Without the flag a 0 reaches loadIcon, which then takes the first image unscaled.
        if ((fuLoad & LR_DEFAULTSIZE) != 0) {
            cxDesired = cxDesired != 0 ? cxDesired : systemIconSize();
            cyDesired = cyDesired != 0 ? cyDesired : systemIconSize();
        }
        return loadIcon(hinst, lpszName, cxDesired, cyDesired);
    }
    if (uType != IMAGE_BITMAP) {
        failWith(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP bitmap = loadBitmap(hinst, lpszName);
    // Scaling needs both dimensions: a request of 0 x 20 returns the bitmap at its own size.
    if (bitmap == nullptr || cxDesired <= 0 || cyDesired <= 0) {
        return bitmap;
    }
    return scaleBitmap(bitmap, cxDesired, cyDesired);
}
