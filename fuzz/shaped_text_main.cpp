// shaped_text_main.cpp: the libFuzzer entry of the shaped text target.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bt::fuzz::shapedText(data, size);
}
