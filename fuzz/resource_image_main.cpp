// resource_image_main.cpp: the libFuzzer entry of the resource image target.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bt::fuzz::resourceImage(data, size);
}
