// FileSystemFaults.cpp: the wrapped system calls; each passes through unless its fault is on.
#include "tests/registry/FileSystemFaults.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace bt::registry::test {

namespace {

using OpenCall = int (*)(const char*, int, int);
using WriteCall = ssize_t (*)(int, const void*, size_t);
using PwriteCall = ssize_t (*)(int, const void*, size_t, off_t);
using PathCall = int (*)(const char*);
using MkdirCall = int (*)(const char*, mode_t);
using AccessCall = int (*)(const char*, int);

// Atomic because each wrapper reads it on whatever thread SQLite calls from, while a test may be
// switching it.
std::atomic<FileSystemFault> g_fault{FileSystemFault::None};
std::string g_folder;  // set once, before any connection
// The original calls, filled in by wrap(). A non-null g_open also marks the installation as done.
OpenCall g_open = nullptr;
WriteCall g_write = nullptr;
PwriteCall g_pwrite = nullptr;
PathCall g_unlink = nullptr;
MkdirCall g_mkdir = nullptr;
AccessCall g_access = nullptr;

// Compares text and matches direct children only: with g_folder "/d", "/d/registry.db" matches and
// "/d/sub/x" does not.
bool inFolder(const char* path)
{
    return std::filesystem::path(path).parent_path() == g_folder;
}

int fail(int error)
{
    errno = error;
    return -1;
}

// In a file of 4096 bytes, 96 bytes at offset 4000 end exactly at the size and do not grow it; 97
// do. If fstat fails the answer is false, so the real call reports the error.
bool grows(int fd, off_t offset, size_t count)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && offset + static_cast<off_t>(count) > status.st_size;
}

int faultyOpen(const char* path, int flags, int mode)
{
    const FileSystemFault fault = g_fault.load();
    if (inFolder(path)) {
        // The access mode is a field within flags, not a single bit, hence the mask before the
        // comparison.
        const bool writing = (flags & O_ACCMODE) != O_RDONLY;
        const bool isStore = std::filesystem::path(path).filename() == "registry.db";
        if (fault == FileSystemFault::ReadOnlyFile && isStore && writing) {
            return fail(EACCES);
        }
        // O_CREAT on a file that already exists passes, as a read-only folder does not stop that.
        // The check calls ::access directly, so faultyAccess plays no part in it.
        if (fault == FileSystemFault::ReadOnlyFolder && (flags & O_CREAT) != 0 && ::access(path, F_OK) != 0) {
            return fail(EACCES);
        }
    }
    return g_open(path, flags, mode);
}

ssize_t faultyWrite(int fd, const void* data, size_t count)
{
    // write() carries no offset, so the current position is asked for; seeking by 0 from SEEK_CUR
    // does not move it.
    if (g_fault.load() == FileSystemFault::DiskFull && grows(fd, ::lseek(fd, 0, SEEK_CUR), count)) {
        return fail(ENOSPC);
    }
    return g_write(fd, data, count);
}

ssize_t faultyPwrite(int fd, const void* data, size_t count, off_t offset)
{
    if (g_fault.load() == FileSystemFault::DiskFull && grows(fd, offset, count)) {
        return fail(ENOSPC);
    }
    return g_pwrite(fd, data, count, offset);
}

int faultyUnlink(const char* path)
{
    if (g_fault.load() == FileSystemFault::ReadOnlyFolder && inFolder(path)) {
        return fail(EACCES);
    }
    return g_unlink(path);
}

int faultyMkdir(const char* path, mode_t mode)
{
    if (g_fault.load() == FileSystemFault::ReadOnlyFolder && inFolder(path)) {
        return fail(EACCES);
    }
    return g_mkdir(path, mode);
}

// The question here is about the folder itself, so the whole path is compared, not its parent.
// Only write checks fail. The error_code overload turns a failed lookup into an empty path instead
// of an exception thrown through SQLite's C code.
int faultyAccess(const char* path, int mode)
{
    std::error_code ignored;
    if (g_fault.load() == FileSystemFault::ReadOnlyFolder && (mode & W_OK) != 0
        && std::filesystem::weakly_canonical(path, ignored) == g_folder) {
        return fail(EACCES);
    }
    return g_access(path, mode);
}

template <typename Call>
void wrap(sqlite3_vfs* vfs, const char* name, Call replacement, Call& original)
{
    // Must come before the replacement is set: read afterwards, the table would return the
    // wrapper, which would then call itself without end.
    original = reinterpret_cast<Call>(vfs->xGetSystemCall(vfs, name));
    vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(replacement));
}

} // namespace

void installFileSystemFaults(const std::filesystem::path& folder)
{
    // A second pass would save the wrappers as the originals. A later call therefore changes
    // nothing, and the first folder stays in force.
    if (g_open != nullptr) {
        return;
    }
    g_folder = std::filesystem::weakly_canonical(folder).string();
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    wrap<OpenCall>(vfs, "open", faultyOpen, g_open);
    wrap<WriteCall>(vfs, "write", faultyWrite, g_write);
    wrap<PwriteCall>(vfs, "pwrite64", faultyPwrite, g_pwrite);
    wrap<PathCall>(vfs, "unlink", faultyUnlink, g_unlink);
    wrap<MkdirCall>(vfs, "mkdir", faultyMkdir, g_mkdir);
    wrap<AccessCall>(vfs, "access", faultyAccess, g_access);
}

// Applies from the next wrapped call on. ReadOnlyFile is checked only at open, so a descriptor
// opened earlier can still write; close the store first.
void setFileSystemFault(FileSystemFault fault)
{
    g_fault.store(fault);
}

} // namespace bt::registry::test
