// The tracked allocator's bookkeeping, readable for reports and tests.
#pragma once
#include "tarko/platform/ltypes.h"

struct lMemStats {
    int actualSize;    // bytes live
    int actualPeak;    // highest actualSize
    int numAllocs;     // blocks live
    int peakAllocs;    // highest numAllocs
    int totalAllocs;
    int totalReallocs;
    int totalFrees;
};

// One record per call site: the bytes it has live.
struct lMemSite {
    const char* file;
    const char* function;
    u32 line;
    u32 bytes;
};

// The header in front of every payload. On a 64-bit host the two 32-bit fields come first so
// that the three pointers still fit in 32 bytes with the payload's alignment kept.
struct lMemBlockHeader {
    u32 size;                    // requested payload size
    u32 ordinal;                 // allocation serial number
    lMemSite* site;              // call-site record
    lMemBlockHeader* next;       // next (older) live block
    lMemBlockHeader** prevLink;  // the word that points at this header
};
static_assert(sizeof(lMemBlockHeader) == 32, "the block header must stay 32 bytes");

constexpr int kMemSiteCapacity = 4000;

extern "C" {
extern lMemStats memStats;
extern lMemBlockHeader* s_memHead;
extern lMemSite fileList[kMemSiteCapacity];
extern int fileIndex;
extern u32 s_ordinal;

lMemSite* FindEntry(const char* file, const char* function, u32 line);
}
