// LibraryPages.cpp: the loaded libraries' read-only segments (dl_iterate_phdr),
// which of their pages are resident and still the file's (/proc/self/pagemap),
// and those unmapped (madvise).
#include "platform/host/sdl/LibraryPages.h"

#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bt::host::sdl {

namespace {

// A /proc/self/pagemap entry's flags: the page is mapped, and it is the
// file's page (not an anonymous copy the process wrote).
constexpr uint64_t kPresent = uint64_t{1} << 63;
constexpr uint64_t kFilePage = uint64_t{1} << 61;
constexpr uint64_t kCleanFilePage = kPresent | kFilePage;

struct Search {
    std::span<const std::string_view> names;
    int pagemap = -1;
    uintptr_t pageSize = 0;
    size_t released = 0;
};

bool named(std::string_view path, std::span<const std::string_view> names)
{
    const std::string_view file = path.substr(path.rfind('/') + 1);
    return std::ranges::any_of(names, [&](std::string_view name) { return file.starts_with(name); });
}

// Unmaps the runs of clean file pages among the pages of [begin, end).
void releaseCleanPages(uintptr_t begin, uintptr_t end, Search& search)
{
    if (end <= begin) {
        return;
    }
    const size_t pages = (end - begin) / search.pageSize;
    std::vector<uint64_t> entries(pages);
    const auto bytes = static_cast<ssize_t>(pages * sizeof(uint64_t));
    if (::pread(search.pagemap, entries.data(), static_cast<size_t>(bytes),
                static_cast<off_t>(begin / search.pageSize * sizeof(uint64_t))) != bytes) {
        return;
    }
    for (size_t first = 0; first < pages;) {
        if ((entries[first] & kCleanFilePage) != kCleanFilePage) {
            ++first;
            continue;
        }
        size_t last = first;
        while (last < pages && (entries[last] & kCleanFilePage) == kCleanFilePage) {
            ++last;
        }
        // Private file pages that were never written: the kernel maps the
        // same page-cache pages again at the next touch. (MADV_PAGEOUT would
        // evict them from the page cache for every program sharing them, and
        // is refused for files the user cannot write; this only unmaps them.)
        if (::madvise(reinterpret_cast<void*>(begin + first * search.pageSize), (last - first) * search.pageSize,
                      MADV_DONTNEED) == 0) {
            search.released += (last - first) * search.pageSize;
        }
        first = last;
    }
}

int visit(dl_phdr_info* info, size_t, void* data)
{
    Search& search = *static_cast<Search*>(data);
    if (info->dlpi_name == nullptr || !named(info->dlpi_name, search.names)) {
        return 0;
    }
    // The program headers lie in the first segment: read once, before any page goes.
    const std::vector<ElfW(Phdr)> segments(info->dlpi_phdr, info->dlpi_phdr + info->dlpi_phnum);
    const uintptr_t page = search.pageSize;
    for (const ElfW(Phdr)& segment : segments) {
        const uintptr_t begin = (info->dlpi_addr + segment.p_vaddr) / page * page;
        const uintptr_t end = info->dlpi_addr + segment.p_vaddr + segment.p_memsz;
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_W) == 0) {
            // The loader maps a segment's partial last page with it, and no other segment's.
            releaseCleanPages(begin, (end + page - 1) / page * page, search);
        } else if (segment.p_type == PT_GNU_RELRO) {
            // Read-only once relocated, up to the last whole page (the rest stays
            // writable); the pages the loader relocated are the process's own.
            releaseCleanPages(begin, end / page * page, search);
        }
    }
    return 0;
}

}  // namespace

size_t releaseLibraryCode(std::span<const std::string_view> names)
{
    Search search{names};
    search.pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (search.pagemap < 0) {
        return 0;  // without it no page can be told clean
    }
    search.pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    dl_iterate_phdr(visit, &search);
    ::close(search.pagemap);
    return search.released;
}

}  // namespace bt::host::sdl
