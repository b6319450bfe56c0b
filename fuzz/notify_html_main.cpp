// notify_html_main.cpp: the libFuzzer entry of the bubble HTML target.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bt::fuzz::notifyHtml(data, size);
}
