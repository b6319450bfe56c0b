// ResourceImageFuzz.cpp: arbitrary bytes as the program's resource image.
//
// Every typed parser runs over every resource, whatever its declared type, so
// that a mutation need not also hit the right type ordinal to reach a parser.
// Beyond not crashing, each view a parser returns must lie inside its input.
#include "fuzz/FuzzTargets.h"

#include "platform/graphics/Images.h"
#include "platform/resources/AcceleratorTable.h"
#include "platform/resources/DialogTemplate.h"
#include "platform/resources/Dib.h"
#include "platform/resources/IconGroup.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceModule.h"
#include "platform/resources/VersionInfo.h"

#include <windows.h>

#include <functional>

namespace bt::fuzz {

namespace {

// Feeds one fuzz input through the resource code and aborts through violated() at the first broken
// property. resourceImage opens the bytes as a module and takes its entries in turn: menu, dialog,
// accelerator and version data are parsed just to see that nothing crashes, while the check
// functions compare results with the entry's bytes or with the module. Views are held to the slice
// given to the parser, but stored strings to the whole image.
constexpr const char* kTarget = "resource_image";
constexpr std::size_t kMaxEntries = 64;

bool inside(res::Bytes part, res::Bytes whole)
{
    // An empty view passes wherever it points, so a parser may return a default one for a missing
    // part.
    if (part.empty()) {
        return true;
    }
    // The two ranges may be unrelated memory, for which the built-in <= gives no specified result;
    // std::less_equal guarantees a total order over pointers.
    const std::less_equal<const std::byte*> notAfter;
    return notAfter(whole.data(), part.data()) && notAfter(part.data() + part.size(), whole.data() + whole.size());
}

void expectInside(res::Bytes part, res::Bytes whole, const char* property)
{
    if (!inside(part, whole)) {
        violated(kTarget, property);
    }
}

void checkDib(res::Bytes data)
{
    if (const auto dib = res::parseDib(data)) {
        expectInside(dib->header, data, "parseDib: header outside the data");
        expectInside(dib->palette, data, "parseDib: palette outside the data");
        expectInside(dib->bits, data, "parseDib: bits outside the data");
        // A negative height marks a top-down bitmap. It is widened before the sign is flipped,
        // since -2147483648 has no positive 32-bit counterpart. With height -4 and stride 32, at
        // least 128 bytes of bits are required.
        const std::size_t rows = static_cast<std::size_t>(dib->height < 0 ? -static_cast<int64_t>(dib->height) : dib->height);
        if (dib->stride != res::dibStride(dib->width, dib->bitCount) || dib->bits.size() < dib->stride * rows) {
            violated(kTarget, "parseDib: fewer bits than its rows need");
        }
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    for (const bool asIcon : {false, true}) {
        if (const auto image = gfx::decodeDib(bytes, data.size(), asIcon)) {
            if (image->width <= 0 || image->height <= 0
                || image->argb.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height)) {
                violated(kTarget, "decodeDib: pixel count does not match the size");
            }
        }
    }
}

void checkIcons(const res::ResourceModule& module, res::Bytes data, const res::ResourceEntry& entry)
{
    if (const auto image = res::parseIconImage(data)) {
        expectInside(image->colorBits, data, "parseIconImage: colour bits outside the data");
        expectInside(image->maskBits, data, "parseIconImage: mask outside the data");
    }
    const auto group = res::parseIconGroup(data);
    if (!group) {
        return;
    }
    // Besides ordinary sizes this asks for 0 by 0 and for a negative width with a huge height, so
    // the choice must cope with requests no icon can match.
    for (const auto& [cx, cy] : {std::pair{0, 0}, std::pair{16, 16}, std::pair{32, 32}, std::pair{-1, 70000}}) {
        const res::IconDirEntry* chosen = res::chooseIcon(*group, cx, cy);
        // Null is right only for an empty directory; otherwise the pointer must fall within the
        // group's own array.
        if ((chosen == nullptr) != group->empty()
            || (chosen != nullptr && (chosen < group->data() || chosen >= group->data() + group->size()))) {
            violated(kTarget, "chooseIcon: not one of the directory's entries");
        }
        if (entry.name.isOrdinal()) {
            res::loadIcon(module, entry.name.ordinal(), cx, cy);
        }
    }
}

void checkStrings(const res::ResourceModule& module, const res::ResourceEntry& entry, res::Bytes image)
{
    if (!entry.name.isOrdinal() || entry.name.ordinal() == 0) {
        return;
    }
    // String block n holds ids (n - 1) * 16 to (n - 1) * 16 + 15, so block 2 covers 16 to 31.
    // Block 0 is turned away above because the subtraction would wrap.
    const UINT first = (UINT{entry.name.ordinal()} - 1) * 16;
    for (UINT id = first; id < first + 16; ++id) {
        const auto text = module.string(id);
        WCHAR buffer[8];
        const int copied = LoadString(reinterpret_cast<HINSTANCE>(module.handle()), id, buffer, 8);
        if (copied < 0 || copied > 7 || buffer[copied] != 0) {
            violated(kTarget, "LoadString: result not terminated within the buffer");
        }
        // Eight units leave room for seven characters and the terminator: a stored string of 10
        // must come back as its first 7, one of 3 whole.
        if (text && (copied != static_cast<int>(std::min<std::size_t>(text->size(), 7))
                     || text->compare(0, static_cast<std::size_t>(copied), buffer, static_cast<std::size_t>(copied)) != 0)) {
            violated(kTarget, "LoadString: copy differs from the stored string");
        }
        const WCHAR* stored = nullptr;
        // A buffer size of 0 makes LoadString store a pointer to the resource text instead of
        // copying it, so that pointer has to lie inside the image.
        const int length = LoadString(reinterpret_cast<HINSTANCE>(module.handle()), id, reinterpret_cast<LPWSTR>(&stored), 0);
        if (length > 0
            && (stored == nullptr || !text || static_cast<std::size_t>(length) != text->size()
                || !inside(res::Bytes(reinterpret_cast<const std::byte*>(stored), text->size() * sizeof(WCHAR)), image))) {
            violated(kTarget, "LoadString: read-only form disagrees with the stored string");
        }
    }
}

void checkApi(const res::ResourceModule& module, const res::ResourceEntry& entry)
{
    // Ordinal 0 cannot be asked for: MAKEINTRESOURCE(0) is a null name.
    if (!entry.type.isOrdinal() || !entry.name.isOrdinal() || entry.type.ordinal() == 0 || entry.name.ordinal() == 0) {
        return;
    }
    const HMODULE handle = module.handle();
    const HRSRC found = FindResource(handle, MAKEINTRESOURCE(entry.name.ordinal()), MAKEINTRESOURCE(entry.type.ordinal()));
    const auto* first = reinterpret_cast<const res::ResourceEntry*>(found);
    // The handle is really the address of a ResourceEntry, so ownership is confirmed before first
    // is read. The later checks use this entry rather than the one passed in, which keeps them
    // valid if two resources share a type and name.
    if (found == nullptr || !module.owns(first)) {
        violated(kTarget, "FindResource: misses a resource the module holds");
    }
    const void* data = LockResource(LoadResource(handle, found));
    const DWORD size = SizeofResource(handle, found);
    // A resource of size 0 still needs a non-null pointer, but which address it gets is left open.
    if (data == nullptr || size != first->data.size() || (size > 0 && data != first->data.data())) {
        violated(kTarget, "LoadResource: data or size disagrees with the resource");
    }
}

}  // namespace

int resourceImage(const std::uint8_t* data, std::size_t size)
{
    const res::Bytes image(reinterpret_cast<const std::byte*>(data), size);
    const auto module = res::ResourceModule::open(image);
    // Refusing a malformed image is a correct outcome, not a violation.
    if (!module) {
        return 0;
    }
    std::size_t seen = 0;
    for (const res::ResourceEntry& entry : module->entries()) {
        // Limits the time one input can take: entry 65 ends the loop unchecked.
        if (++seen > kMaxEntries) {
            break;
        }
        expectInside(entry.data, image, "parseResourceFile: resource data outside the image");
        res::parseMenuTemplate(entry.data);
        res::parseDialogTemplate(entry.data);
        res::parseAcceleratorTable(entry.data);
        res::parseVersionInfo(entry.data);
        checkDib(entry.data);
        checkIcons(*module, entry.data, entry);
        checkStrings(*module, entry, image);
        checkApi(*module, entry);
    }
    return 0;
}

}  // namespace bt::fuzz
