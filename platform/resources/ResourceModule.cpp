// ResourceModule.cpp: lookup, string tables, live-module bookkeeping and the
// program's module.
#include "platform/resources/ResourceModule.h"

#include "platform/resources/LanguageChoice.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>

namespace bt::res {

namespace {

// Splits a string id into block and slot: id 35 lies in block 35 / 16 + 1 = 3, slot 35 % 16 = 3.
constexpr size_t kStringsPerBlock = 16;

std::mutex& liveMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Guarded by liveMutex(): hold the lock for as long as the returned reference is in use.
std::vector<const ResourceModule*>& liveModules()
{
    static std::vector<const ResourceModule*> modules;
    return modules;
}

// Plain pointers with constant initialisation, so registration works whatever
// the order of static construction across translation units.
constinit std::atomic<const std::byte*> g_programData{nullptr};
constinit std::atomic<size_t> g_programSize{0};

}  // namespace

std::unique_ptr<ResourceModule> ResourceModule::open(Bytes image)
{
    auto entries = parseResourceFile(image);
    if (!entries) {
        return nullptr;
    }
    return std::make_unique<ResourceModule>(Key(), std::move(*entries));
}

// The address registered here is the one handle() gives out. m_entries does not change afterwards,
// so entry pointers from find() stay valid as long as the module lives.
ResourceModule::ResourceModule(Key, std::vector<ResourceEntry> entries) : m_entries(std::move(entries))
{
    std::lock_guard lock(liveMutex());
    liveModules().push_back(this);
}

ResourceModule::~ResourceModule()
{
    // The address leaves the list before the members are destroyed, so fromHandle() cannot find a
    // module that is being torn down.
    std::lock_guard lock(liveMutex());
    std::erase(liveModules(), this);
}

const ResourceEntry* ResourceModule::find(const NameOrOrdinal& type, const NameOrOrdinal& name) const
{
    return find(type, name, deviceLanguages());
}

const ResourceEntry* ResourceModule::find(const NameOrOrdinal& type, const NameOrOrdinal& name,
                                          const host::UiLanguages& languages) const
{
    const ResourceEntry* best = nullptr;
    size_t bestRank = 0;
    for (const ResourceEntry& entry : m_entries) {
        if (matchesKey(entry.type, type) && matchesKey(entry.name, name)) {
            const size_t rank = languageRank(entry.language, languages);
            // The null test is needed because bestRank starts at 0, which no rank can beat. The
            // strict comparison leaves the earlier entry in place on a tie.
            if (best == nullptr || rank < bestRank) {
                best = &entry;
                bestRank = rank;
            }
        }
    }
    return best;
}

std::optional<Bytes> ResourceModule::raw(ResourceType type, uint16_t id) const
{
    const ResourceEntry* entry = find(type, id);
    if (entry == nullptr) {
        return std::nullopt;
    }
    return entry->data;
}

std::optional<Bytes> ResourceModule::stringUnits(UINT id) const
{
    // Block numbers are 16-bit resource ids. Id 0xFFFEF is the last to fit, in block 0xFFFF;
    // 0xFFFF0 would need 0x10000, which the cast below would wrap to 0.
    if (id / kStringsPerBlock + 1 > 0xFFFF) {
        return std::nullopt;
    }
    const auto block = raw(ResourceType::String, static_cast<uint16_t>(id / kStringsPerBlock + 1));
    if (!block) {
        return std::nullopt;
    }
    ByteReader in(*block);
    // A block has no index, only strings prefixed with their length in code units, so the earlier
    // ones must be read to reach the wanted one. Damage after that slot goes unnoticed.
    for (size_t index = 0; index < kStringsPerBlock; ++index) {
        const uint16_t length = in.u16();
        const Bytes units = in.take(size_t{length} * 2);
        if (!in.ok()) {
            return std::nullopt;
        }
        if (index == id % kStringsPerBlock) {
            return length == 0 ? std::nullopt : std::optional<Bytes>(units);
        }
    }
    return std::nullopt;
}

std::optional<std::u16string> ResourceModule::string(UINT id) const
{
    const auto units = stringUnits(id);
    if (!units) {
        return std::nullopt;
    }
    std::u16string text;
    ByteReader in(*units);
    while (!in.atEnd()) {
        text.push_back(in.u16());
    }
    return text;
}

bool ResourceModule::owns(const ResourceEntry* entry) const
{
    if (m_entries.empty()) {
        return false;
    }
    // std::less orders unrelated pointers consistently, which the built-in < does not promise, and
    // the entry may come from another module.
    const std::less<const ResourceEntry*> before;
    return !before(entry, m_entries.data()) && before(entry, m_entries.data() + m_entries.size());
}

HMODULE ResourceModule::handle() const
{
    return reinterpret_cast<HMODULE>(const_cast<ResourceModule*>(this));
}

const ResourceModule* ResourceModule::fromHandle(HMODULE handle)
{
    // Must stay ahead of the lock: the first programModule() call constructs a module, whose
    // constructor takes the same non-recursive mutex.
    if (handle == nullptr) {
        return &programModule();
    }
    const auto* candidate = reinterpret_cast<const ResourceModule*>(handle);
    // The candidate is only compared, not dereferenced, until it is found. The lock ends on
    // return, so the module's owner must keep it alive while the result is used.
    std::lock_guard lock(liveMutex());
    const auto& modules = liveModules();
    return std::find(modules.begin(), modules.end(), candidate) != modules.end() ? candidate : nullptr;
}

void registerProgramImage(const void* data, size_t size)
{
    // The size is stored first, so a thread that sees the pointer also sees its size.
    g_programSize.store(size);
    g_programData.store(static_cast<const std::byte*>(data));
}

const ResourceModule& programModule()
{
    // Built on first use and kept for the whole process: windows and threads may
    // still load resources while static destruction runs.
    static const ResourceModule* const module = [] {
        const Bytes image(g_programData.load(), g_programData.load() == nullptr ? 0 : g_programSize.load());
        auto parsed = ResourceModule::open(image);
        if (!parsed) {
            std::fprintf(stderr, "brewtick: the embedded resources are malformed; running without them\n");
            parsed = ResourceModule::open({});
        }
        return parsed.release();
    }();
    return *module;
}

}  // namespace bt::res
