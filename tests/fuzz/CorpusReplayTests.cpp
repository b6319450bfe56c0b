// CorpusReplayTests.cpp: every committed corpus file through its fuzz target.
//
// One case per file, so each runs in a process of its own (the registry is a
// process-wide singleton) and a failure names its file. The entries abort on a
// broken property, so a file that once crashed a target fails its case here.
#include "fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Entry = int (*)(const std::uint8_t*, std::size_t);

struct Target {
    const char* corpus;
    Entry entry;
};

const Target kTargets[] = {
    {"registry_store", bt::fuzz::registryStore},
    {"resource_image", bt::fuzz::resourceImage},
    {"notify_html", bt::fuzz::notifyHtml},
    {"accessible_requests", bt::fuzz::accessibleRequests},
    {"shaped_text", bt::fuzz::shapedText},
};

struct CorpusFile {
    Entry entry;
    fs::path path;
    std::string name;  // the case's name: target and file name
};

void PrintTo(const CorpusFile& file, std::ostream* out)
{
    *out << file.path.filename().string();
}

// BREWTICK_FUZZ_CORPUS in the environment replays another tree of the same
// shape, such as a fuzz run's findings.
fs::path corpusFolder(const Target& target)
{
    const char* chosen = std::getenv("BREWTICK_FUZZ_CORPUS");
    return fs::path(chosen != nullptr && *chosen != '\0' ? chosen : BREWTICK_FUZZ_CORPUS) / target.corpus;
}

std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<CorpusFile> allCorpusFiles()
{
    std::vector<CorpusFile> files;
    for (const Target& target : kTargets) {
        for (const fs::path& path : filesIn(corpusFolder(target))) {
            std::string name = std::string(target.corpus) + "_" + path.filename().string();
            std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
            files.push_back({target.entry, path, name});
        }
    }
    return files;
}

std::vector<std::uint8_t> readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CorpusReplay, EveryTargetHasACorpus)
{
    for (const Target& target : kTargets) {
        EXPECT_FALSE(filesIn(corpusFolder(target)).empty()) << "no corpus in " << corpusFolder(target);
    }
}

class CorpusFileReplay : public testing::TestWithParam<CorpusFile> {};

TEST_P(CorpusFileReplay, RunsCleanly)
{
    const std::vector<std::uint8_t> bytes = readFile(GetParam().path);
    EXPECT_EQ(0, GetParam().entry(bytes.data(), bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusFileReplay, testing::ValuesIn(allCorpusFiles()),
                         [](const testing::TestParamInfo<CorpusFile>& info) { return info.param.name; });

}  // namespace
