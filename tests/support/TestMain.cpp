// TestMain.cpp: the entry of every test process.
//
// Each process gets its own temporary device data folder (the registry store
// lives there), removed at exit unless BREWTICK_KEEP_TEST_DATA is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "brewtick-test-XXXXXX").string();
    const char* dir = mkdtemp(pattern.data());
    if (dir == nullptr) {
        return 2;
    }
    setenv("BREWTICK_DATA_HOME", dir, 1);
    const int result = RUN_ALL_TESTS();
    if (std::getenv("BREWTICK_KEEP_TEST_DATA") == nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    return result;
}
