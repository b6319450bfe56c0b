// Interlocked.cpp: the interlocked family on std::atomic_ref.
//
// The program's shared words are plain LONGs and pointers; atomic_ref gives
// them sequentially consistent access without changing their type.
#include <api/kernel.h>

#include <atomic>

namespace {

template <typename T>
std::atomic_ref<T> atomicAt(T volatile* target)
{
    return std::atomic_ref<T>(*const_cast<T*>(target));
}

// The atomic operation itself wraps; recomputing its result must wrap too.
LONG wrapping(LONG value, LONG delta)
{
    return static_cast<LONG>(static_cast<ULONG>(value) + static_cast<ULONG>(delta));
}

}  // namespace

LONG InterlockedIncrement(LONG volatile* lpAddend)
{
    return wrapping(atomicAt(lpAddend).fetch_add(1), 1);
}

LONG InterlockedDecrement(LONG volatile* lpAddend)
{
    return wrapping(atomicAt(lpAddend).fetch_sub(1), -1);
}

LONG InterlockedExchange(LONG volatile* Target, LONG Value)
{
    return atomicAt(Target).exchange(Value);
}

LONG InterlockedCompareExchange(LONG volatile* Destination, LONG Exchange, LONG Comperand)
{
    atomicAt(Destination).compare_exchange_strong(Comperand, Exchange);
    return Comperand;
}

PVOID InterlockedExchangePointer(PVOID volatile* Target, PVOID Value)
{
    return atomicAt(Target).exchange(Value);
}

PVOID InterlockedCompareExchangePointer(PVOID volatile* Destination, PVOID Exchange, PVOID Comperand)
{
    atomicAt(Destination).compare_exchange_strong(Comperand, Exchange);
    return Comperand;
}
