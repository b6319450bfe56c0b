// ProcessHeapTests.cpp: the device's one heap: threads that allocate at once share it.
#include "platform/kernel/ProcessHeap.h"

#include <malloc.h>

#include <gtest/gtest.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// glibc's own report, one <heap> element per arena.
int arenas()
{
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    const std::string report(text, size);
    std::free(text);
    int count = 0;
    for (std::size_t at = report.find("<heap nr="); at != std::string::npos; at = report.find("<heap nr=", at + 1)) {
        ++count;
    }
    return count;
}

TEST(KernelProcessHeap, ThreadsAllocatingAtOnceShareOneArena)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators have no arenas";
#endif
    bt::kernel::useOneProcessHeap();
    constexpr int kThreads = 4;
    std::barrier allAllocated(kThreads + 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&allAllocated] {
            void* block = std::malloc(64);
            allAllocated.arrive_and_wait();  // all hold a block while the arenas are counted
            allAllocated.arrive_and_wait();
            std::free(block);
        });
    }
    allAllocated.arrive_and_wait();
    EXPECT_EQ(arenas(), 1);
    allAllocated.arrive_and_wait();
    for (std::thread& t : threads) {
        t.join();
    }
}

}  // namespace
