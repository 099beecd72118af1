// The render memory cache: handles that textures and vertex streams carry. No cache is ever
// created here, so every handle stays detached; only whether stream 0 has one matters (a draw
// without one waits for the GPU, so callers may reuse their memory at once).
#pragma once
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class lrMemCacheWII;

class lrCacheIdWII {
public:
    lrCacheIdWII() = default;
    lrCacheIdWII(const lrCacheIdWII&) = delete;
    lrCacheIdWII& operator=(const lrCacheIdWII&) = delete;
    ~lrCacheIdWII() { Release(); }

    // Drops the memory address and leaves the cache it belongs to; a detached handle is only
    // marked not loaded.
    void Release();

    u32 size = 0;
    u32 align = 0;
    bool loaded = false;
    u32 address = 0;
    u32 pool = 0;
    lrMemCacheWII* cache = nullptr;
    u32 cost = 0;
    u32 time = 0;
    u32 drawcall = 0;
    lrCacheIdWII* next = nullptr;  // circular list through the cache
    lrCacheIdWII* prev = nullptr;
    char* vramptr = nullptr;
    u32 lastusagecount = 0;
    u32 usagecount = 0;
    u32 frameid = 0;
};

class lrMemCacheWII {
public:
    // Detaches a loaded handle of this cache.
    void Free(lrCacheIdWII* item);

    lrCacheIdWII* head = nullptr;
    u32 time = 0;
    u32 numPools = 0;
    u32 poolSize = 0;
    u32 totalSize = 0;
    u32 bandwidthIn = 0;
    u32 drawcall = 0;
    char name[32] = {};
};

} // namespace Tarko_lib
