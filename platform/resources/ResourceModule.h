// ResourceModule.h: a module's resources, found by type and name.
//
// A module is one parsed .res image. The program's module is the image the build
// embeds (registered by the generated brewtick_resources code before main runs);
// without one it is empty. HMODULE handles are module addresses, checked against
// the live modules before use, so a bogus handle fails cleanly.
//
// The typed parsers (MenuTemplate.h, DialogTemplate.h, ...) read what raw()
// returns; string tables are read here because LoadString needs them directly.
#pragma once

#include "platform/host/UiLanguages.h"
#include "platform/resources/ResourceFile.h"

#include <windef.h>

#include <memory>

namespace bt::res {

// Standard type ordinals.
enum class ResourceType : uint16_t {
    Bitmap = 2,
    Icon = 3,
    Menu = 4,
    Dialog = 5,
    String = 6,
    Accelerator = 9,
    RcData = 10,
    GroupIcon = 14,
    Version = 16,
};

inline NameOrOrdinal ordinal(uint16_t id) { return {id}; }
inline NameOrOrdinal ordinal(ResourceType type) { return {static_cast<uint16_t>(type)}; }
inline NameOrOrdinal named(std::u16string name) { return {std::move(name)}; }

class ResourceModule {
public:
    // Parses an image; nullptr when the image is malformed. The image must
    // outlive the module, which views it.
    static std::unique_ptr<ResourceModule> open(Bytes image);
    ~ResourceModule();
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    const std::vector<ResourceEntry>& entries() const { return m_entries; }

    // The resource of that type and name in the language the device's user
    // wants most of those it exists in (LanguageChoice.h); nullptr if none.
    const ResourceEntry* find(const NameOrOrdinal& type, const NameOrOrdinal& name) const;
    const ResourceEntry* find(const NameOrOrdinal& type, const NameOrOrdinal& name,
                              const host::UiLanguages& languages) const;
    const ResourceEntry* find(ResourceType type, uint16_t id) const { return find(ordinal(type), ordinal(id)); }
    // The data of that resource, or nullopt.
    std::optional<Bytes> raw(ResourceType type, uint16_t id) const;

    // The UTF-16 code units of string id (its block is id / 16 + 1, entry
    // id % 16) as bytes of the image; nullopt when it is missing or empty, as
    // the handheld does not tell the two apart. A block is chosen by language
    // as a whole: a string missing from the chosen one is missing.
    std::optional<Bytes> stringUnits(UINT id) const;
    std::optional<std::u16string> string(UINT id) const;

    bool owns(const ResourceEntry* entry) const;
    HMODULE handle() const;
    // The live module behind a handle; a null handle means the program's module.
    static const ResourceModule* fromHandle(HMODULE handle);

    // Only open() can make the key, so every module is a parsed one.
    class Key {
        friend class ResourceModule;
        Key() = default;
    };
    ResourceModule(Key, std::vector<ResourceEntry> entries);

private:
    std::vector<ResourceEntry> m_entries;
};

// Makes an image the program's module. Called once, during static construction,
// by the build's generated code; the image lives as long as the process.
void registerProgramImage(const void* data, size_t size);

// The program's module: the registered image, or an empty module when none was
// registered or it did not parse (one line on stderr says so).
const ResourceModule& programModule();

}  // namespace bt::res
