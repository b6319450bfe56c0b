// AccessibleTree.cpp: the installed tree source and the active flag.
#include "platform/host/AccessibleTree.h"

#include <atomic>
#include <mutex>

namespace bt::host {

namespace {

// Keeps the one installed source and passes reads and requests on to it. Callers take a copy under
// the slot's mutex and run its callbacks after the mutex is released, so a slow callback does not
// block setAccessibleTreeSource. Without a callback to run, a read gives a lone application node
// and a request returns false.
struct SourceSlot {
    std::mutex mutex;
    AccessibleTreeSource source;
};

SourceSlot& slot()
{
    static auto* s = new SourceSlot();  // read by host threads while the process exits
    return *s;
}

AccessibleTreeSource currentSource()
{
    std::lock_guard lock(slot().mutex);
    return slot().source;
}

}  // namespace

std::atomic<bool> g_accessibilityActive{false};

void setAccessibleTreeSource(AccessibleTreeSource source)
{
    std::lock_guard lock(slot().mutex);
    slot().source = std::move(source);
}

AccessibleSnapshot readAccessibleTree()
{
    if (const AccessibleTreeSource source = currentSource(); source.snapshot) {
        return source.snapshot();
    }
    AccessibleSnapshot snapshot;
    snapshot.nodes.push_back(AccessibleNode{.id = "root", .role = AccessibleRole::Application, .name = "Brewtick"});
    return snapshot;
}

bool editAccessibleText(const std::string& id, const AccessibleTextEdit& edit)
{
    const AccessibleTreeSource source = currentSource();
    return source.editText && source.editText(id, edit);
}

bool chooseAccessibleValue(const std::string& id, int value)
{
    const AccessibleTreeSource source = currentSource();
    return source.chooseValue && source.chooseValue(id, value);
}

void setAccessibilityActive(bool active)
{
    // The exchange returns the old value, so of several threads turning this on at once only one
    // republishes. The flag is already set when republish runs.
    const bool was = g_accessibilityActive.exchange(active, std::memory_order_relaxed);
    if (active && !was) {
        if (const AccessibleTreeSource source = currentSource(); source.republish) {
            source.republish();
        }
    }
}

}  // namespace bt::host
