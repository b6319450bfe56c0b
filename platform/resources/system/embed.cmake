# embed.cmake: writes a C++ source holding the device's own compiled resources.
#   cmake -DINPUT=<system.res> -DOUTPUT=<file.cpp> -P embed.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/BytesAsCpp.cmake)
file(WRITE "${OUTPUT}.tmp"
"// Generated from system.rc by platform/resources/system/embed.cmake; do not edit.
#include \"platform/resources/SystemStrings.h\"

namespace {

// Aligned so that the records' DWORD alignment holds in memory too.
alignas(16) const unsigned char kImage[${size} + 1] = {
${bytes}0};

}  // namespace

bt::res::Bytes bt::res::systemImage()
{
    return Bytes(reinterpret_cast<const std::byte*>(kImage), ${size});
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
