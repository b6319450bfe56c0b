# embed.cmake: writes a C++ source holding a binary file's bytes and registering
# them as the program's resource image.
#   cmake -DINPUT=<file.res> -DOUTPUT=<file.cpp> -P embed.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/BytesAsCpp.cmake)
file(WRITE "${OUTPUT}.tmp"
"// Generated from brewtick.rc by res/embed.cmake; do not edit.
#include \"platform/resources/ResourceModule.h\"

namespace {

// Aligned so that the records' DWORD alignment holds in memory too.
alignas(16) const unsigned char kImage[${size} + 1] = {
${bytes}0};

// Registers ahead of every ordinary static constructor, so that even the
// program's statics (the application object) find their resources.
struct Registrar {
    Registrar() { bt::res::registerProgramImage(kImage, ${size}); }
};
[[gnu::init_priority(101)]] const Registrar kRegistrar;

}  // namespace
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
