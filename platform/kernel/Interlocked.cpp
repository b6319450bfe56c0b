// Interlocked.cpp: the interlocked pointer exchanges on std::atomic_ref.
//
// The program's shared handle is a plain pointer; atomic_ref gives it
// sequentially consistent access without changing its type.
#include <api/kernel.h>

#include <atomic>

namespace {

template <typename T>
std::atomic_ref<T> atomicAt(T volatile* target)
{
    return std::atomic_ref<T>(*const_cast<T*>(target));
}

}  // namespace

PVOID InterlockedExchangePointer(PVOID volatile* Target, PVOID Value)
{
    return atomicAt(Target).exchange(Value);
}

PVOID InterlockedCompareExchangePointer(PVOID volatile* Destination, PVOID Exchange, PVOID Comperand)
{
    atomicAt(Destination).compare_exchange_strong(Comperand, Exchange);
    return Comperand;
}
