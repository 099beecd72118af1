// Makes the host's reads of disc files fail on demand, as a failing drive or file system
// would. The test program is linked with -Wl,--wrap=pread, so the disc's calls of pread come
// here; include this header in one source file of that program.
#pragma once
#include <errno.h>
#include <sys/types.h>

inline bool g_hostReadsFail = false;

extern "C" ssize_t __real_pread(int fd, void* buf, size_t count, off_t offset);
extern "C" ssize_t __wrap_pread(int fd, void* buf, size_t count, off_t offset) {
    if (g_hostReadsFail) {
        errno = EIO;
        return -1;
    }
    return __real_pread(fd, buf, count, offset);
}

// Makes every host read fail while it is in scope.
class FailingHostReads {
public:
    FailingHostReads() { g_hostReadsFail = true; }
    ~FailingHostReads() { g_hostReadsFail = false; }
    FailingHostReads(const FailingHostReads&) = delete;
    FailingHostReads& operator=(const FailingHostReads&) = delete;
};
