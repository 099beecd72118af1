// The arenas: one block reserved at first use holds MEM1 and MEM2. "Physical" addresses are
// u32 offsets into that block, so every address the engine keeps in 32 bits stays valid on a
// 64-bit host.
#include <sys/mman.h>

#include <stdio.h>
#include <stdlib.h>

#include "audio_internal.h"
#include "sdk/host.h"
#include "sdk/os.h"

namespace {

// MEM1 starts above a small low area, as it does on the console, so that no arena address
// is physical 0.
constexpr u32 kLowReserve = 0x4000;

u8* s_block = nullptr;
u32 s_blockSize = 0;
u8* s_mem1Lo;
u8* s_mem1Hi;
u8* s_mem2Lo;
u8* s_mem2Hi;

void reserve() {
    if (s_block) return;
    const sdkhost::Config& c = sdkhost::config();
    u32 mem1 = c.mem1Bytes, mem2 = c.mem2Bytes;
    u64 total = (u64)kLowReserve + mem1 + mem2;
    if (total > 0xF0000000u) {
        fprintf(stderr, "arenas of %u and %u bytes do not fit in 32-bit addresses\n", mem1, mem2);
        abort();
    }
    void* p = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
    if (p == MAP_FAILED) {
        perror("arena reservation");
        abort();
    }
    s_block = (u8*)p;
    s_blockSize = (u32)total;
    s_mem1Lo = s_block + kLowReserve;
    s_mem1Hi = s_mem1Lo + mem1;
    s_mem2Lo = s_mem1Hi;
    s_mem2Hi = s_mem2Lo + mem2;
}

} // namespace

extern "C" {

void* OSGetMEM1ArenaLo(void) { reserve(); return s_mem1Lo; }
void* OSGetMEM1ArenaHi(void) { reserve(); return s_mem1Hi; }
void* OSGetMEM2ArenaLo(void) { reserve(); return s_mem2Lo; }
void* OSGetMEM2ArenaHi(void) { reserve(); return s_mem2Hi; }
void OSSetMEM1ArenaLo(void* addr) { reserve(); s_mem1Lo = (u8*)addr; }
void OSSetMEM1ArenaHi(void* addr) { reserve(); s_mem1Hi = (u8*)addr; }
void OSSetMEM2ArenaLo(void* addr) { reserve(); s_mem2Lo = (u8*)addr; }
void OSSetMEM2ArenaHi(void* addr) { reserve(); s_mem2Hi = (u8*)addr; }

u32 OSCachedToPhysical(const void* addr) {
    reserve();
    const u8* p = (const u8*)addr;
    if (p < s_block || p > s_block + s_blockSize) {
        OSPanic("arena", __LINE__, "OSCachedToPhysical: %p lies outside the arenas\n", addr);
    }
    return (u32)(p - s_block);
}

void* OSPhysicalToCached(u32 paddr) {
    reserve();
    if (paddr > s_blockSize) {
        OSPanic("arena", __LINE__, "OSPhysicalToCached: 0x%x lies outside the arenas\n", paddr);
    }
    return s_block + paddr;
}

} // extern "C"

namespace sdkhost::internal {

u8* arenaBytes(u32 paddr, u32 size) {
    reserve();
    if ((u64)paddr + size > s_blockSize) return nullptr;
    return s_block + paddr;
}

} // namespace sdkhost::internal
