// The tracked allocator used from several threads at once (the host has audio, window and movie
// threads): every block is accounted for and the live list stays whole.
#include <gtest/gtest.h>
#include <string.h>

#include "sdk/os.h"
#include "tarko/platform/lmemory.h"
#include "tarko/platform/lplatform.h"

namespace {

void* churn(void* arg) {
    const int seed = (int)(intptr_t)arg;
    void* live[16] = {};
    for (int i = 0; i < 4000; ++i) {
        int slot = (i * 7 + seed) % 16;
        if (live[slot]) {
            lPlatform_ReleaseFree(live[slot]);
            live[slot] = nullptr;
        } else {
            u32 size = (u32)(16 + (i * 13 + seed) % 700);
            live[slot] = lPlatform_ReleaseAlloc(L_MEM_GENERAL, size);
            memset(live[slot], seed, size);
        }
        if (i % 64 == 0) live[slot] = lPlatform_ReleaseRealloc(L_MEM_GENERAL, live[slot], 100);
    }
    for (void* p : live) {
        if (p) lPlatform_ReleaseFree(p);
    }
    return nullptr;
}

TEST(MemoryThreads, ConcurrentAllocationsKeepTheAccountsExact) {
    void* first = lPlatform_ReleaseAlloc(L_MEM_GENERAL, 32);  // the platform is up
    const int numAllocs = memStats.numAllocs, actualSize = memStats.actualSize;
    OSThread threads[4] = {};
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(OSCreateThread(&threads[k], churn, (void*)(intptr_t)(k + 1), nullptr, 4096, 8, 0));
        OSResumeThread(&threads[k]);
    }
    churn((void*)(intptr_t)9);
    for (OSThread& t : threads) ASSERT_TRUE(OSJoinThread(&t, nullptr));
    EXPECT_EQ(memStats.numAllocs, numAllocs);
    EXPECT_EQ(memStats.actualSize, actualSize);
    int walked = 0;
    for (lMemBlockHeader* h = s_memHead; h; h = h->next) ++walked;
    EXPECT_EQ(walked, memStats.numAllocs);
    lPlatform_ReleaseFree(first);
}

} // namespace
