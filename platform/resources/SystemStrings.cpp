// SystemStrings.cpp: the device's own module and its texts.
#include "platform/resources/SystemStrings.h"

#include <cassert>

namespace bt::res {

const ResourceModule& systemModule()
{
    // Kept for the whole process, as the program's module is.
    static const ResourceModule* const module = ResourceModule::open(systemImage()).release();
    assert(module != nullptr && "the build made a malformed system.rc image");
    return *module;
}

std::u16string systemText(SystemText text)
{
    return systemModule().string(static_cast<UINT>(text)).value_or(std::u16string());
}

}  // namespace bt::res
