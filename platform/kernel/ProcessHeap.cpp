// ProcessHeap.cpp: one malloc arena for the whole process.
#include "platform/kernel/ProcessHeap.h"

#include <malloc.h>

namespace bt::kernel {

void useOneProcessHeap()
{
    mallopt(M_ARENA_MAX, 1);
}

}  // namespace bt::kernel
