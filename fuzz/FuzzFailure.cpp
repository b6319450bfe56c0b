// FuzzFailure.cpp: how a fuzz target reports a broken property.
#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace bt::fuzz {

void violated(const char* target, const char* property)
{
    std::fprintf(stderr, "%s: %s\n", target, property);
    std::abort();
}

}  // namespace bt::fuzz
