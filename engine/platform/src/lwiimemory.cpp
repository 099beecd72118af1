// The tracked allocator: every block of the engine, framework and game comes from the first
// heap with a 32-byte header that links it into the list of live blocks and charges it to a
// call site, so that running out of memory can print a map of everything allocated.
#include <pthread.h>
#include <stdint.h>
#include <string.h>
#include <strings.h>

#include <new>

#include "sdk/mem.h"
#include "sdk/os.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lmemory.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"

extern "C" {
lMemStats memStats;
lMemBlockHeader* s_memHead = nullptr;
lMemSite fileList[kMemSiteCapacity];
int fileIndex = 0;
u32 s_ordinal = 1;
}

namespace {

constexpr u32 kHeaderSize = sizeof(lMemBlockHeader);

// The host runs other threads (audio, movie workers, window events), so every operation takes
// this lock. It is statically initialised because the first allocation can come before main,
// and recursive because the out-of-memory report logs while holding it.
pthread_mutex_t s_lock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
bool s_starting = false;

struct Guard {
    Guard() { pthread_mutex_lock(&s_lock); }
    ~Guard() { pthread_mutex_unlock(&s_lock); }
};

void ensurePlatform() {
    if (s_bDEMOInit) return;
    if (s_starting) OSPanic("lwiimemory", __LINE__, "the platform allocated while it was starting\n");
    s_starting = true;
    lPlatform_Init();
    s_starting = false;
    s_bDEMOInit = true;
}

void link(lMemBlockHeader* h) {
    h->next = s_memHead;
    if (s_memHead) s_memHead->prevLink = &h->next;
    h->prevLink = &s_memHead;
    s_memHead = h;
}

void unlink(lMemBlockHeader* h) {
    *h->prevLink = h->next;
    if (h->next) h->next->prevLink = h->prevLink;
    h->next = nullptr;
    h->prevLink = nullptr;
}

// A live block is linked: the word its header names as pointing at it does. A freed header
// has no link (unlink clears it). The header of a freed block lies in memory the heap has taken
// back, and under AddressSanitizer poisoned, so it is read here without the sanitizer's check:
// the point is to report the fault in the allocator's own words.
__attribute__((no_sanitize_address)) bool isLive(const lMemBlockHeader* h) {
    return h->prevLink && *h->prevLink == h;
}

// Halts through the assertion path when the payload is not a live block of this allocator
// (most often: freed already).
void assertLive(void* payload, const char* function) {
    const lMemBlockHeader* h = (const lMemBlockHeader*)((u8*)payload - kHeaderSize);
    if (isLive(h)) return;
    static char expression[128];
    lPlatform_snprintf(expression, sizeof expression, "!( \"%s: Block %p is not live (freed twice?)\" )", function,
                       payload);
    lPlatform_FailAssert(function, "lwiimemory", __LINE__, expression);
}

void countAlloc() {
    ++memStats.numAllocs;
    if (memStats.numAllocs > memStats.peakAllocs) memStats.peakAllocs = memStats.numAllocs;
}

void addSize(u32 size) {
    memStats.actualSize += (int)size;
    if (memStats.actualSize > memStats.actualPeak) memStats.actualPeak = memStats.actualSize;
}

void* heapAlloc(u32 size) {
    // A size whose header would not fit in 32 bits cannot be had.
    if (size > UINT32_MAX - kHeaderSize) return nullptr;
    return MEMAllocFromAllocator(&MyDemoAllocator1, size + kHeaderSize);
}

void outOfMemoryReport(const char* file, u32 line, const char* function, u32 size) {
    lLogFmt("Out of memory: %s:%d %s %d bytes\n", file, (int)line, function, (int)size);
    lLogFmt("%dk allocated\n", memStats.actualSize / 1024);
    lLogFmt("%dk largest free\n", 0);
    lLogFmt("Allocation Map\n");
    for (lMemBlockHeader* h = s_memHead; h; h = h->next) {
        lLogFmt("%d\n%d\n%s\n%d\n%s\n", (int)OSCachedToPhysical(h), (int)h->size, h->site->file, (int)h->site->line,
                h->site->function);
    }
}

void* finishBlock(void* block, const char* file, const char* function, u32 line, u32 size) {
    lMemBlockHeader* h = (lMemBlockHeader*)block;
    lMemSite* site = FindEntry(file, function, line);
    site->bytes += size;
    h->size = size;
    h->site = site;
    h->ordinal = s_ordinal++;
    link(h);
    return (u8*)block + kHeaderSize;
}

} // namespace

extern "C" {

lMemSite* FindEntry(const char* file, const char* function, u32 line) {
    for (int i = 0; i < fileIndex; ++i) {
        lMemSite& s = fileList[i];
        if (s.line == line && strcasecmp(s.file, file) == 0 && strcasecmp(s.function, function) == 0) return &s;
    }
    // A full table charges every further site to its last record rather than writing past it.
    if (fileIndex >= kMemSiteCapacity) return &fileList[kMemSiteCapacity - 1];
    lMemSite& s = fileList[fileIndex++];
    s.file = file;
    s.function = function;
    s.line = line;
    s.bytes = 0;
    return &s;
}

void* lPlatform_DebugAlloc(const char* file, const char* function, u32 line, u32 category, u32 size) {
    (void)category;
    Guard guard;
    ++memStats.totalAllocs;
    countAlloc();
    addSize(size);
    ensurePlatform();
    void* block = heapAlloc(size);
    if (!block) {
        outOfMemoryReport(file, line, function, size);
        lPlatform_FailAssert("lPlatform_DebugAlloc", "lwiimemory", 239, "0");
    }
    return finishBlock(block, file, function, line, size);
}

void* lPlatform_DebugRealloc(const char* file, const char* function, u32 line, u32 category, void* old, u32 size) {
    (void)category;
    Guard guard;
    if (old) assertLive(old, "lPlatform_DebugRealloc");
    ++memStats.totalReallocs;
    if (old && size == 0) --memStats.numAllocs;
    // A null pointer makes a new block whatever the size, so it is counted even for size 0.
    if (!old) countAlloc();

    lMemBlockHeader* oldHeader = nullptr;
    if (old) {
        oldHeader = (lMemBlockHeader*)((u8*)old - kHeaderSize);
        memStats.actualSize -= (int)oldHeader->size;
        oldHeader->site->bytes -= oldHeader->size;
        unlink(oldHeader);
        if (size == 0) {
            MEMFreeToAllocator(&MyDemoAllocator1, oldHeader);
            return nullptr;
        }
    }

    ensurePlatform();
    void* block = heapAlloc(size);
    if (!block) {
        outOfMemoryReport(file, line, function, size);
        lPlatform_FailAssert("lPlatform_DebugRealloc", "lwiimemory", 408, "0");
    }
    if (oldHeader) {
        u32 usable = MEMGetSizeForMBlockExpHeap(oldHeader);
        u32 copy = size + kHeaderSize < usable ? size + kHeaderSize : usable;
        memcpy(block, oldHeader, copy);
        MEMFreeToAllocator(&MyDemoAllocator1, oldHeader);
    }
    addSize(size);
    return finishBlock(block, file, function, line, size);
}

void* lPlatform_ReleaseAlloc(u32 category, u32 size) {
    return lPlatform_DebugAlloc("none", "none", 0, category, size);
}

void* lPlatform_ReleaseRealloc(u32 category, void* old, u32 size) {
    return lPlatform_DebugRealloc("none", "none", 0, category, old, size);
}

void lPlatform_ReleaseFree(void* payload) {
    Guard guard;
    if (payload) assertLive(payload, "lPlatform_ReleaseFree");
    ++memStats.totalFrees;
    if (!payload) return;
    lMemBlockHeader* h = (lMemBlockHeader*)((u8*)payload - kHeaderSize);
    --memStats.numAllocs;
    memStats.actualSize -= (int)h->size;
    h->site->bytes -= h->size;
    unlink(h);
    MEMFreeToAllocator(&MyDemoAllocator1, h);
}

} // extern "C"

// Every C++ allocation of the program goes to the tracked allocator. The C library's malloc
// is left alone: SDL, zlib and the codecs use it from their own threads.
namespace {

void* trackedNew(size_t size) {
    if (size > UINT32_MAX - kHeaderSize) {
        outOfMemoryReport("none", 0, "operator new", UINT32_MAX);
        lPlatform_FailAssert("lPlatform_DebugAlloc", "lwiimemory", 239, "0");
    }
    return lPlatform_ReleaseAlloc(L_MEM_GENERAL, (u32)size);
}

// Blocks are 32-byte aligned; a stricter alignment takes a larger block and keeps the real
// start just below the aligned pointer.
void* trackedAlignedNew(size_t size, std::align_val_t align) {
    size_t a = (size_t)align;
    if (a <= 32) return trackedNew(size);
    u8* raw = (u8*)trackedNew(size + a);
    uintptr_t aligned = ((uintptr_t)raw + sizeof(void*) + a - 1) & ~(uintptr_t)(a - 1);
    ((void**)aligned)[-1] = raw;
    return (void*)aligned;
}

void trackedAlignedDelete(void* p, std::align_val_t align) {
    if (!p) return;
    if ((size_t)align <= 32) {
        lPlatform_ReleaseFree(p);
    } else {
        lPlatform_ReleaseFree(((void**)p)[-1]);
    }
}

} // namespace

void* operator new(size_t size) { return trackedNew(size); }
void* operator new[](size_t size) { return trackedNew(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return trackedNew(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return trackedNew(size); }
void* operator new(size_t size, std::align_val_t align) { return trackedAlignedNew(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return trackedAlignedNew(size, align); }
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return trackedAlignedNew(size, align);
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return trackedAlignedNew(size, align);
}

void operator delete(void* p) noexcept { lPlatform_ReleaseFree(p); }
void operator delete[](void* p) noexcept { lPlatform_ReleaseFree(p); }
void operator delete(void* p, size_t) noexcept { lPlatform_ReleaseFree(p); }
void operator delete[](void* p, size_t) noexcept { lPlatform_ReleaseFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { lPlatform_ReleaseFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { lPlatform_ReleaseFree(p); }
void operator delete(void* p, std::align_val_t align) noexcept { trackedAlignedDelete(p, align); }
void operator delete[](void* p, std::align_val_t align) noexcept { trackedAlignedDelete(p, align); }
void operator delete(void* p, size_t, std::align_val_t align) noexcept { trackedAlignedDelete(p, align); }
void operator delete[](void* p, size_t, std::align_val_t align) noexcept { trackedAlignedDelete(p, align); }
void operator delete(void* p, std::align_val_t align, const std::nothrow_t&) noexcept {
    trackedAlignedDelete(p, align);
}
void operator delete[](void* p, std::align_val_t align, const std::nothrow_t&) noexcept {
    trackedAlignedDelete(p, align);
}
