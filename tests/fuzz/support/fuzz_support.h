// Helpers for fuzz targets over the engine (targets over the console services alone include
// fuzz_common.h).
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include "fuzz_common.h"
#include "tarko/io/lmemoryiostream.h"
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

// The input as a read-only stream of the engine over a copy of exactly its size, so that the
// sanitizer sees any read beyond the input.
class InputStream {
public:
    InputStream(const uint8_t* data, size_t size)
        : m_bytes(new uint8_t[size ? size : 1]), m_stream(m_bytes.get(), (u32)size, L_IO_ACCESS_READ) {
        if (size) memcpy(m_bytes.get(), data, size);
    }
    const uint8_t* data() const { return m_bytes.get(); }
    Tarko_lib::lMemoryIOStream& stream() { return m_stream; }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    Tarko_lib::lMemoryIOStream m_stream;
};

} // namespace quorlinfuzz
