/*
 * Exercises the expanded heap and the console's two memory arenas. Each heap test lays a heap over
 * a local byte buffer, allocates and frees through the handle, and judges the result by addresses,
 * block sizes and free-byte totals. The buffer has to outlive the heap, which lives inside it. The
 * last test uses no heap: it checks address conversion and the extent of the MEM1 and MEM2 arenas,
 * and writes to them.
 */
#include <gtest/gtest.h>
#include <stdint.h>

#include <random>
#include <vector>

#include "sdk/mem.h"
#include "sdk/os.h"

namespace {

struct Arena {
    // The 64 spare bytes are not told to the heap, which is given only the size the test names.
    explicit Arena(u32 size) : bytes(size + 64) {}
    void* start() { return bytes.data(); }
    std::vector<u8> bytes;
};

TEST(ExpHeap, BlocksAreAlignedAndSizedInStepsOf32) {
    Arena arena(4096);
    MEMHeapHandle heap = MEMCreateExpHeapEx(arena.start(), 4096, 0);
    ASSERT_NE(heap, nullptr);
    // Size 0 must still give a real block. For 33 the two size checks together demand at least 64
    // bytes.
    for (u32 size : {0u, 1u, 31u, 32u, 33u, 100u}) {
        void* p = MEMAllocFromExpHeapEx(heap, size, 32);
        ASSERT_NE(p, nullptr) << size;
        EXPECT_EQ((uintptr_t)p % 32, 0u);
        EXPECT_GE(MEMGetSizeForMBlockExpHeap(p), size);
        EXPECT_EQ(MEMGetSizeForMBlockExpHeap(p) % 32, 0u);
        MEMFreeToExpHeap(heap, p);
    }
    void* wide = MEMAllocFromExpHeapEx(heap, 10, 256);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ((uintptr_t)wide % 256, 0u);
    MEMFreeToExpHeap(heap, wide);
}

TEST(ExpHeap, FirstFitReusesTheLowestHoleAndMergesNeighbours) {
    Arena arena(8192);
    MEMHeapHandle heap = MEMCreateExpHeapEx(arena.start(), 8192, 0);
    u32 freeAtStart = MEMGetTotalFreeSizeForExpHeap(heap);
    void* a = MEMAllocFromExpHeapEx(heap, 256, 32);
    void* b = MEMAllocFromExpHeapEx(heap, 256, 32);
    void* c = MEMAllocFromExpHeapEx(heap, 256, 32);
    ASSERT_TRUE(a && b && c);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    MEMFreeToExpHeap(heap, a);
    MEMFreeToExpHeap(heap, b);
    // a and b merged into one hole that now holds a larger block at a's place.
    void* d = MEMAllocFromExpHeapEx(heap, 400, 32);
    // 400 bytes fit in neither 256-byte hole alone, so landing at a's address proves the two were
    // joined.
    EXPECT_EQ(d, a);
    MEMFreeToExpHeap(heap, d);
    MEMFreeToExpHeap(heap, c);
    // Everything merged back into one block.
    EXPECT_EQ(MEMGetTotalFreeSizeForExpHeap(heap), freeAtStart);
    // The largest allocatable block equals the total only when the free memory is a single piece;
    // the total alone would miss fragmentation.
    EXPECT_EQ(MEMGetAllocatableSizeForExpHeapEx(heap, 32), freeAtStart);
}

TEST(ExpHeap, AnswersNullWhenTooSmallOrExhausted) {
    Arena arena(1024);
    EXPECT_EQ(MEMCreateExpHeapEx(arena.start(), 16, 0), nullptr);
    EXPECT_EQ(MEMCreateExpHeapEx(nullptr, 1024, 0), nullptr);
    // A range that runs past the end of the address space is refused, not wrapped round.
    EXPECT_EQ(MEMCreateExpHeapEx((void*)(UINTPTR_MAX - 40), 4096, 0), nullptr);
    // Here start plus size is exactly one past the highest address, so the sum wraps to 0: the
    // boundary case of the check.
    EXPECT_EQ(MEMCreateExpHeapEx((void*)(UINTPTR_MAX - 8191), 8192, 0), nullptr);
    MEMHeapHandle heap = MEMCreateExpHeapEx(arena.start(), 1024, 0);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(MEMAllocFromExpHeapEx(heap, 4096, 32), nullptr);
    std::vector<void*> blocks;
    while (void* p = MEMAllocFromExpHeapEx(heap, 64, 32)) blocks.push_back(p);
    EXPECT_FALSE(blocks.empty());
    // Up to 95 free bytes may remain although a 64-byte request has just failed.
    EXPECT_LT(MEMGetTotalFreeSizeForExpHeap(heap), 64u + 32u);
    for (void* p : blocks) MEMFreeToExpHeap(heap, p);
}

TEST(ExpHeap, RandomUseNeverOverlapsAndReturnsAllMemory) {
    Arena arena(1 << 16);
    MEMHeapHandle heap = MEMCreateExpHeapEx(arena.start(), 1 << 16, 0);
    u32 freeAtStart = MEMGetTotalFreeSizeForExpHeap(heap);
    // The fixed seed repeats the same sequence of sizes and frees on each run.
    std::mt19937 rng(7);
    std::vector<std::pair<u8*, u32>> live;
    for (int i = 0; i < 4000; ++i) {
        if (live.empty() || rng() % 2) {
            u32 size = rng() % 700;
            u8* p = (u8*)MEMAllocFromExpHeapEx(heap, size, (rng() % 4 == 0) ? 128 : 32);
            // A full or fragmented heap may refuse a request; that round is skipped, including its
            // overlap check.
            if (!p) continue;
            memset(p, (int)(live.size() & 0xFF), size);
            live.push_back({p, size});
        } else {
            size_t k = rng() % live.size();
            MEMFreeToExpHeap(heap, live[k].first);
            live.erase(live.begin() + (long)k);
        }
        // The step test sits in the loop condition, so the quadratic comparison runs only when i
        // is a multiple of 200. Writing x + 1 < size avoids unsigned underflow when no block is
        // live.
        for (size_t x = 0; x + 1 < live.size() && i % 200 == 0; ++x)
            for (size_t y = x + 1; y < live.size(); ++y)
                ASSERT_TRUE(live[x].first + live[x].second <= live[y].first ||
                            live[y].first + live[y].second <= live[x].first);
    }
    for (auto& [p, size] : live) MEMFreeToExpHeap(heap, p);
    EXPECT_EQ(MEMGetTotalFreeSizeForExpHeap(heap), freeAtStart);
}

TEST(ExpHeap, AllocatorsCarryTheirAlignment) {
    Arena arena(4096);
    MEMHeapHandle heap = MEMCreateExpHeapEx(arena.start(), 4096, 0);
    MEMAllocator allocator;
    // The alignment is fixed here, since the allocation call below takes only a size.
    MEMInitAllocatorForExpHeap(&allocator, heap, 64);
    void* p = MEMAllocFromAllocator(&allocator, 10);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((uintptr_t)p % 64, 0u);
    MEMFreeToAllocator(&allocator, p);
}

TEST(Arena, PhysicalAddressesConvertBothWays) {
    u8* lo = (u8*)OSGetMEM1ArenaLo();
    u8* hi2 = (u8*)OSGetMEM2ArenaHi();
    u32 plo = OSCachedToPhysical(lo);
    EXPECT_NE(plo, 0u);
    EXPECT_EQ(OSPhysicalToCached(plo), lo);
    // The upper bound is exclusive, so the test steps back 32 bytes to convert an address inside
    // the arena.
    EXPECT_EQ(OSPhysicalToCached(OSCachedToPhysical(hi2 - 32)), hi2 - 32);
    EXPECT_EQ((u8*)OSGetMEM1ArenaHi() - lo, 24 << 20);
    EXPECT_EQ(hi2 - (u8*)OSGetMEM2ArenaLo(), 64 << 20);
    // Arena memory is usable.
    lo[0] = 1;
    hi2[-1] = 2;
}

} // namespace
