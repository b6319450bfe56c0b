// registry_store_main.cpp: the libFuzzer entry of the registry store target.
//
// The store lives in a scratch folder of its own, made once per process (the
// run script points TMPDIR at a RAM disk: every input commits with a sync).
#include "fuzz/FuzzTargets.h"

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "brewtick-fuzz-XXXXXX").string();
    if (const char* dir = mkdtemp(pattern.data())) {
        setenv("BREWTICK_DATA_HOME", dir, 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bt::fuzz::registryStore(data, size);
}
