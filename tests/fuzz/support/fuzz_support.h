// Helpers for fuzz targets over the engine (targets over the console services alone include
// fuzz_expect.h).
#pragma once
#include <stdio.h>
#include <stdlib.h>

#include "fuzz_expect.h"
#include "tarko/platform/lmemory.h"

namespace quorlinfuzz {

// Blocks of the tracked allocator live in the console arenas, where LeakSanitizer cannot see
// them: a block an input leaves behind shows only in the allocator's live-block count. This
// checks that count across one input (the fuzzer's own blocks are made outside the call).
class ArenaLeakCheck {
public:
    ArenaLeakCheck() : m_before(memStats.numAllocs) {}
    ~ArenaLeakCheck() {
        if (memStats.numAllocs != m_before) {
            fprintf(stderr, "fuzz: the input left %d blocks of the tracked allocator live\n",
                    memStats.numAllocs - m_before);
            abort();
        }
    }
    ArenaLeakCheck(const ArenaLeakCheck&) = delete;
    ArenaLeakCheck& operator=(const ArenaLeakCheck&) = delete;

private:
    int m_before;
};

} // namespace quorlinfuzz
