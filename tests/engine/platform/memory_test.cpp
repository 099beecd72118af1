/*
 * Checks the tracked allocator: the header in front of a payload, the linked list of live blocks,
 * the running statistics and the bytes charged to call sites. Operator new draws on the same
 * allocator, so containers used by a test are counted too, and tests compare with values taken at
 * their start instead of with zero. Fatal cases run as death tests, whose child process ends while
 * the parent's heap stays as it was.
 */
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <map>
#include <random>
#include <vector>

#include "sdk/host.h"
#include "sdk/mem.h"
#include "tarko/platform/lmemory.h"
#include "tarko/platform/lplatform.h"
#include "tarko/platform/lwiisupport.h"

namespace {

// The header fills the 32 bytes before the payload. Pass only a pointer that the allocator
// returned, not one into the middle of a block.
lMemBlockHeader* headerOf(void* payload) { return (lMemBlockHeader*)((u8*)payload - 32); }

// The whole live list against the statistics: every block of the process is in it, newest
// first, and the counts and sizes agree.
void expectListMatchesStats() {
    int blocks = 0;
    long long bytes = 0;
    u32 lastOrdinal = UINT32_MAX;
    // prevLink holds the address of the pointer that leads to a block: s_memHead for the newest,
    // otherwise the next field of the block before it. A wrong unlink shows up here even if the
    // forward walk still works.
    lMemBlockHeader** expectedLink = &s_memHead;
    for (lMemBlockHeader* h = s_memHead; h; h = h->next) {
        ++blocks;
        bytes += h->size;
        EXPECT_LT(h->ordinal, lastOrdinal) << "the live list must run newest first";
        EXPECT_EQ(h->prevLink, expectedLink);
        lastOrdinal = h->ordinal;
        expectedLink = &h->next;
    }
    EXPECT_EQ(blocks, memStats.numAllocs);
    EXPECT_EQ(bytes, memStats.actualSize);
}

TEST(Memory, PayloadsAreAlignedBehindTheirHeader) {
    void* p = lPlatform_ReleaseAlloc(L_MEM_GENERAL, 5);
    EXPECT_EQ((uintptr_t)p % 32, 0u);
    EXPECT_EQ(headerOf(p), s_memHead);
    EXPECT_EQ(headerOf(p)->size, 5u);
    lPlatform_ReleaseFree(p);
}

// The fixed seed makes a failing sequence repeatable. Operation 0 allocates, 1 reallocates and 2
// frees; with no live block it allocates whatever the draw. Sizes run from 0 to 599.
TEST(Memory, RandomSequencesKeepStatisticsAndTheLiveListExact) {
    std::mt19937 rng(1234);
    std::map<void*, std::vector<u8>> live;  // our blocks and the bytes they must hold
    int numAllocs = memStats.numAllocs;
    int actualSize = memStats.actualSize;
    auto fill = [&](void* p, u32 size) {
        std::vector<u8> bytes(size);
        for (u8& b : bytes) b = (u8)rng();
        if (size) memcpy(p, bytes.data(), size);
        return bytes;
    };
    for (int step = 0; step < 3000; ++step) {
        int op = (int)(rng() % 3);
        u32 size = rng() % 600;
        if (op == 0 || live.empty()) {
            void* p = lPlatform_ReleaseAlloc(L_MEM_GENERAL, size);
            live[p] = fill(p, size);
        } else {
            auto it = live.begin();
            std::advance(it, rng() % live.size());
            if (op == 1) {
                void* p = lPlatform_ReleaseRealloc(L_MEM_GENERAL, it->first, size);
                // Copied before the map entry goes, because the old address may no longer be read
                // after the reallocation.
                std::vector<u8> old = it->second;
                live.erase(it);
                if (size == 0) {
                    EXPECT_EQ(p, nullptr);
                    continue;
                }
                // The smaller size bounds what must survive: going from 500 to 200 bytes or from
                // 200 to 500 compares 200. The block is then refilled over its full new size.
                size_t kept = std::min<size_t>(old.size(), size);
                if (kept) {
                    ASSERT_EQ(memcmp(p, old.data(), kept), 0) << "reallocation must keep the contents";
                }
                std::vector<u8> bytes = fill(p, size);
                live[p] = bytes;
            } else {
                // An empty vector may have a null data pointer, which memcmp must not be given.
                if (!it->second.empty()) {
                    ASSERT_EQ(memcmp(it->first, it->second.data(), it->second.size()), 0);
                }
                lPlatform_ReleaseFree(it->first);
                live.erase(it);
            }
        }
        if (step % 500 == 0) expectListMatchesStats();
    }
    expectListMatchesStats();

    for (auto& [p, bytes] : live) lPlatform_ReleaseFree(p);
    // The map's nodes and byte vectors are tracked allocations themselves, so they must be gone
    // before the totals can match those at the start.
    live.clear();
    expectListMatchesStats();
    EXPECT_EQ(memStats.numAllocs, numAllocs);
    EXPECT_EQ(memStats.actualSize, actualSize);
}

TEST(Memory, ReallocOfNullActsAsAllocationAndCountsEvenAtSizeZero) {
    int numAllocs = memStats.numAllocs;
    void* p = lPlatform_ReleaseRealloc(L_MEM_GENERAL, nullptr, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(memStats.numAllocs, numAllocs + 1);
    EXPECT_EQ(s_memHead, headerOf(p));
    lPlatform_ReleaseFree(p);
    EXPECT_EQ(memStats.numAllocs, numAllocs);

    void* q = lPlatform_ReleaseRealloc(L_MEM_GENERAL, nullptr, 40);
    EXPECT_EQ(memStats.numAllocs, numAllocs + 1);
    // Size 0 frees an existing block and returns null, unlike the null-pointer case above, which
    // yields a counted block.
    EXPECT_EQ(lPlatform_ReleaseRealloc(L_MEM_GENERAL, q, 0), nullptr);
    EXPECT_EQ(memStats.numAllocs, numAllocs);
    expectListMatchesStats();
}

TEST(Memory, CountersAndPeaks) {
    lMemStats before = memStats;
    void* a = lPlatform_ReleaseAlloc(L_MEM_AUDIO, 1000);
    void* b = lPlatform_ReleaseRealloc(L_MEM_AUDIO, a, 3000);
    lPlatform_ReleaseFree(b);
    lPlatform_ReleaseFree(nullptr);
    EXPECT_EQ(memStats.totalAllocs, before.totalAllocs + 1);
    EXPECT_EQ(memStats.totalReallocs, before.totalReallocs + 1);
    EXPECT_EQ(memStats.totalFrees, before.totalFrees + 2);
    // The peak covers the whole process and may already have been higher, so this is a lower
    // bound.
    EXPECT_GE(memStats.actualPeak, before.actualSize + 3000);
    EXPECT_EQ(memStats.actualSize, before.actualSize);
}

// Both allocations share one record, which holds 150 bytes, then 50 after the first free, then 0.
TEST(Memory, CallSitesCollectTheirLiveBytes) {
    static const char* file = "sites.cpp";
    void* a = lPlatform_DebugAlloc(file, "Load", 10, 0, 100);
    void* b = lPlatform_DebugAlloc("SITES.CPP", "load", 10, 0, 50);  // names compare ignoring case
    lMemSite* site = FindEntry(file, "Load", 10);
    EXPECT_EQ(site->bytes, 150u);
    EXPECT_EQ(headerOf(a)->site, site);
    EXPECT_EQ(headerOf(b)->site, site);
    lPlatform_ReleaseFree(a);
    EXPECT_EQ(site->bytes, 50u);
    lPlatform_ReleaseFree(b);
    EXPECT_EQ(site->bytes, 0u);
}

TEST(Memory, AFullSiteTableChargesNewSitesToItsLastRecord) {
    std::vector<void*> blocks;
    // Each line number is a new site, so at least the last 50 find no room and share the final
    // record.
    for (u32 line = 1; line <= kMemSiteCapacity + 50; ++line)
        blocks.push_back(lPlatform_DebugAlloc("many.cpp", "Site", line, 0, 1));
    EXPECT_EQ(fileIndex, kMemSiteCapacity);
    EXPECT_EQ(headerOf(blocks.back())->site, &fileList[kMemSiteCapacity - 1]);
    for (void* p : blocks) lPlatform_ReleaseFree(p);
    expectListMatchesStats();
}

TEST(Memory, OperatorNewUsesTheTrackedAllocator) {
    int numAllocs = memStats.numAllocs;
    auto* values = new std::vector<int>(100);
    // One block for the vector object and one for its 100 elements.
    EXPECT_EQ(memStats.numAllocs, numAllocs + 2);
    delete values;
    EXPECT_EQ(memStats.numAllocs, numAllocs);

    struct alignas(128) Wide {
        char bytes[200];
    };
    Wide* w = new Wide;
    EXPECT_EQ((uintptr_t)w % 128, 0u);
    delete w;
    EXPECT_EQ(memStats.numAllocs, numAllocs);
}

// Runs with a 4 MiB first arena (see tests.cmake).
TEST(MemoryDeathTest, OutOfMemoryPrintsTheMapAndHalts) {
    EXPECT_DEATH(
        {
            void* keep = lPlatform_DebugAlloc("kept.cpp", "Keep", 7, 0, 4096);
            (void)keep;
            for (;;) lPlatform_ReleaseAlloc(L_MEM_GENERAL, 1 << 20);
        },
        "Out of memory: none:0 none 1048576 bytes\n"
        "[0-9]+k allocated\n"
        "0k largest free\n"
        "Allocation Map\n"
        "[0-9]+\n1048576\nnone\n0\nnone\n"
        "(.|\n)*[0-9]+\n4096\nkept.cpp\n7\nKeep\n"
        "(.|\n)*Function  : lPlatform_DebugAlloc\n");
}

// The report a use of a freed block must give; the panic handler leaves with 3 when the
// assertion report holds it, else with 4.
char g_expectedReport[160];
// The handler's parameters have no room for the expected text, so it comes through the global.
// _exit ends the child at once, without running exit handlers.
void exitWhenReported(const char*, int, const char* message) {
    _exit(strstr(message, g_expectedReport) && strstr(message, "File      : lwiimemory") ? 3 : 4);
}

// Frees a new block and then gives it to the call again. Nothing is allocated in between, so
// nothing takes the block's place.
template <class Call>
void useAfterFree(const char* function, Call call) {
    void* block = lPlatform_ReleaseAlloc(L_MEM_GENERAL, 64);
    lPlatform_ReleaseFree(block);
    snprintf(g_expectedReport, sizeof g_expectedReport, "%s: Block %p is not live (freed twice?)", function, block);
    sdkhost::setPanicHandler(exitWhenReported);
    call(block);
}

TEST(MemoryDeathTest, UsingAFreedBlockIsReportedWithItsAddress) {
    EXPECT_EXIT(useAfterFree("lPlatform_ReleaseFree", [](void* p) { lPlatform_ReleaseFree(p); }),
                testing::ExitedWithCode(3), "");
    // The release call is expected to be reported under the name lPlatform_DebugRealloc.
    EXPECT_EXIT(useAfterFree("lPlatform_DebugRealloc", [](void* p) { lPlatform_ReleaseRealloc(L_MEM_GENERAL, p, 16); }),
                testing::ExitedWithCode(3), "");
}

// Adding the 32-byte header to 4294967287 in 32 bits would wrap to 23, and a tiny block would pass
// for a huge one.
TEST(MemoryDeathTest, ASizeBeyondThirtyTwoBitsIsOutOfMemoryNotAWrap) {
    EXPECT_DEATH(lPlatform_ReleaseAlloc(L_MEM_GENERAL, UINT32_MAX - 8), "Out of memory: none:0 none");
}

} // namespace
