// ResourceApi.cpp: GetModuleHandle, FindResource, LoadResource, LockResource,
// SizeofResource and LoadString over the resource modules.
//
// As on the handheld, a resource's HGLOBAL is the address of its data, which
// stays valid as long as its module; LockResource only hands it back.
#include "platform/resources/ResourceModule.h"

#include <api/kernel.h>
#include <api/resources.h>

#include <algorithm>
#include <cstring>

using bt::res::NameOrOrdinal;
using bt::res::ResourceEntry;
using bt::res::ResourceModule;

namespace {

// Implements the resource calls on top of ResourceModule without allocating handles. An HMODULE is
// the address of a module, an HRSRC the address of one of its entries, and an HGLOBAL the address
// of the data. Callers go from FindResource to LoadResource and LockResource, with SizeofResource
// for the length; LoadString goes straight to the module's string tables. Module and entry handles
// are checked against known addresses before they are dereferenced, and failed checks set the last
// error.
constexpr DWORD kErrorModuleNotFound = 126;

// An API resource key: MAKEINTRESOURCE ordinals, "#123" strings, or names.
NameOrOrdinal keyOf(LPCWSTR key)
{
    // A null pointer also passes this test and would become ordinal 0, which is why FindResource
    // refuses null keys before calling here.
    if (IS_INTRESOURCE(key)) {
        return {static_cast<uint16_t>(reinterpret_cast<ULONG_PTR>(key))};
    }
    std::u16string text(key);
    if (text.size() > 1 && text[0] == u'#') {
        uint32_t value = 0;
        // "#123" builds 1, 12, 123 and becomes an ordinal. "#70000" passes 65535 at its last digit
        // and stays a name. all_of stops at the first failure, so value cannot grow far enough to
        // overflow.
        const bool digits = std::all_of(text.begin() + 1, text.end(), [&](char16_t c) {
            value = value * 10 + static_cast<uint32_t>(c - u'0');
            return c >= u'0' && c <= u'9' && value <= 0xFFFF;
        });
        if (digits) {
            return {static_cast<uint16_t>(value)};
        }
    }
    return {std::move(text)};
}

const ResourceModule* moduleOrFail(HMODULE hModule)
{
    const ResourceModule* module = ResourceModule::fromHandle(hModule);
    if (module == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return module;
}

const ResourceEntry* entryOrFail(const ResourceModule& module, HRSRC hResInfo)
{
    // The pointer comes from the caller, so owns() compares its address before anything reads
    // through it. An entry of another module is refused too.
    const auto* entry = reinterpret_cast<const ResourceEntry*>(hResInfo);
    if (!module.owns(entry)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return entry;
}

}  // namespace

HMODULE GetModuleHandle(LPCWSTR lpModuleName)
{
    if (lpModuleName != nullptr) {
        // The program is the only module on the device.
        SetLastError(kErrorModuleNotFound);
        return nullptr;
    }
    return bt::res::programModule().handle();
}

HRSRC FindResource(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType)
{
    const ResourceModule* module = moduleOrFail(hModule);
    if (module == nullptr) {
        return nullptr;
    }
    if (lpName == nullptr || lpType == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const NameOrOrdinal type = keyOf(lpType);
    const NameOrOrdinal name = keyOf(lpName);
    // The type is searched on its own first, so that an unknown type and an unknown name under a
    // known type report different errors.
    const bool typeKnown = std::any_of(module->entries().begin(), module->entries().end(),
        [&](const ResourceEntry& entry) { return bt::res::matchesKey(entry.type, type); });
    if (!typeKnown) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const ResourceEntry* entry = module->find(type, name);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo)
{
    const ResourceModule* module = moduleOrFail(hModule);
    const ResourceEntry* entry = module == nullptr ? nullptr : entryOrFail(*module, hResInfo);
    if (entry == nullptr) {
        return nullptr;
    }
    // An empty resource still gets a handle: the entry's own address stands in.
    const void* data = entry->data.empty() ? static_cast<const void*>(entry) : entry->data.data();
    return const_cast<void*>(data);
}

LPVOID LockResource(HGLOBAL hResData)
{
    return hResData;
}

// An empty resource and a failure both return 0; a failure also sets the last error.
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo)
{
    const ResourceModule* module = moduleOrFail(hModule);
    const ResourceEntry* entry = module == nullptr ? nullptr : entryOrFail(*module, hResInfo);
    return entry == nullptr ? 0 : static_cast<DWORD>(entry->data.size());
}

int LoadString(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax)
{
    const ResourceModule* module = moduleOrFail(hInstance);
    if (module == nullptr) {
        return 0;
    }
    if (lpBuffer == nullptr || cchBufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto units = module->stringUnits(uID);
    if (!units) {
        // A missing string leaves an empty, terminated buffer when there is room for the
        // terminator.
        if (cchBufferMax > 0) {
            lpBuffer[0] = 0;
        }
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // The view counts bytes, while callers get a length in UTF-16 units.
    const int length = static_cast<int>(units->size() / sizeof(WCHAR));
    if (cchBufferMax == 0) {
        // The handheld's read-only form: a pointer to the stored, unterminated
        // text. Only possible where the image keeps the text aligned.
        if (reinterpret_cast<uintptr_t>(units->data()) % alignof(WCHAR) != 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const auto* text = reinterpret_cast<const WCHAR*>(units->data());
        // In this form lpBuffer is the address of a pointer variable, not of text, so it must have
        // room for a whole pointer even though the size passed is 0.
        std::memcpy(static_cast<void*>(lpBuffer), static_cast<const void*>(&text), sizeof(text));
        return length;
    }
    // One unit is kept for the terminator: a text of 10 in a buffer of 4 copies 3 and returns 3.
    // cchBufferMax is at least 1 here, so copied is never negative.
    const int copied = std::min(length, cchBufferMax - 1);
    std::memcpy(lpBuffer, units->data(), static_cast<size_t>(copied) * sizeof(WCHAR));
    lpBuffer[copied] = 0;
    return copied;
}
