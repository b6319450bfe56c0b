// accessible_requests_main.cpp: the libFuzzer entry of the accessibility request target.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bt::fuzz::accessibleRequests(data, size);
}
