// LibraryPagesTests.cpp: a library's code pages given back after use, and
// only the pages that are still the file's.
#include "platform/host/WaveFile.h"
#include "platform/host/sdl/LibraryPages.h"
#include "tests/sound/ResidentPages.h"
#include "tests/sound/WaveBuilder.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>


namespace {

using bt::host::sdl::releaseLibraryCode;
using bt::test::residentReadOnly;

constexpr std::string_view kDecoder[] = {"libsndfile.so"};

std::optional<bt::host::SoundClip> decodeTone()
{
    std::vector<int16_t> samples;
    for (int i = 0; i < 800; ++i) {
        samples.push_back(static_cast<int16_t>((i % 40) * 800 - 16000));
    }
    return bt::host::decodeWave(bt::test::simpleWave({}, bt::test::pcm16(samples)));
}

TEST(LibraryPages, TheCodeThatRanIsLetGoOfAndRunsAgainWhenNeeded)
{
    const auto first = decodeTone();
    ASSERT_TRUE(first.has_value());
    const auto decoder = residentReadOnly("libsndfile.so");
    const auto libc = residentReadOnly("libc.so");
    // What stays: the loader's relocations, written before it made them read-only.
    const size_t relocatedKb = decoder.anonymousKb;
    ASSERT_GT(decoder.kb, relocatedKb);

    EXPECT_EQ(releaseLibraryCode(kDecoder), (decoder.kb - relocatedKb) * 1024);
    EXPECT_EQ(residentReadOnly("libsndfile.so").kb, relocatedKb);
    EXPECT_EQ(residentReadOnly("libsndfile.so").anonymousKb, relocatedKb);
    // Only the named library's pages go.
    EXPECT_GE(residentReadOnly("libc.so").kb, libc.kb);

    const auto again = decodeTone();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->samples, first->samples);
    EXPECT_GT(residentReadOnly("libsndfile.so").kb, 0u);
}

// A page the process wrote (as a debugger writes a breakpoint) is its own
// copy, no longer the file's: unmapping it would lose the write.
TEST(LibraryPages, APageTheProcessWroteIsKept)
{
    ASSERT_TRUE(decodeTone().has_value());
    const size_t relocatedKb = residentReadOnly("libsndfile.so").anonymousKb;
    const auto segments = bt::test::loadedReadOnly("libsndfile.so");
    ASSERT_FALSE(segments.empty());
    auto* page = reinterpret_cast<volatile unsigned char*>(segments.front().start);
    const auto size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* at = const_cast<unsigned char*>(page);
    ASSERT_EQ(mprotect(at, size, PROT_READ | PROT_WRITE), 0);
    page[0] = page[0];
    ASSERT_EQ(mprotect(at, size, PROT_READ), 0);
    ASSERT_EQ((residentReadOnly("libsndfile.so").anonymousKb - relocatedKb) * 1024, size);

    releaseLibraryCode(kDecoder);
    const auto after = residentReadOnly("libsndfile.so");
    EXPECT_EQ((after.anonymousKb - relocatedKb) * 1024, size);
    EXPECT_EQ(after.kb, after.anonymousKb);
}

}  // namespace
