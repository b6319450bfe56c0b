# embed_sound.cmake: writes a C++ source holding the default alert's bytes
# for platform_host (SoundDefaultAlert.h declares what it defines).
#   cmake -DINPUT=<alert.wav> -DOUTPUT=<file.cpp> -P embed_sound.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/BytesAsCpp.cmake)
file(WRITE "${OUTPUT}.tmp"
"// Generated from platform/host/sounds/alert.wav by platform/host/sounds/embed_sound.cmake; do not edit.
#include \"platform/host/SoundDefaultAlert.h\"

namespace {

const unsigned char kAlert[${size}] = {
${bytes}};

}  // namespace

std::span<const std::byte> bt::host::defaultAlertWave()
{
    return std::as_bytes(std::span(kAlert));
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
