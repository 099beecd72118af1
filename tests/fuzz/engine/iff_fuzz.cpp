// The IFF reader on any bytes, walked group by group as a loader walks a file, reading all, part
// or none of each data chunk. Every chunk it answers must stand where its header is in the input,
// inside its group and the file, with an id that is none of the reader's own marks; what is read
// of a chunk must be the input's bytes there, and a read beyond the chunk must be refused with
// nothing read. The walk must end, and nothing may be read outside the input.
#include <stdint.h>
#include <string.h>

#include <memory>

#include "fuzz_support.h"
#include "tarko/io/liff.h"
#include "tarko/io/lmemoryiostream.h"

namespace {

using namespace Tarko_lib;
using quorlinfuzz::expect;

u32 bigEndian(const uint8_t* p) { return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3]; }

bool isGroup(u32 id) { return id == L_IFF_ID_FORM || id == L_IFF_ID_LIST || id == L_IFF_ID_CAT || id == L_IFF_ID_PROP; }

struct Walk {
    const uint8_t* input;
    u32 size;
    lMemoryIOStream* stream;
    unsigned chunks;
};

// Reads none, half or all of the current data chunk, in turn, and checks the bytes.
void readData(Walk& w, lIFFContext* ctx, u32 dataAt) {
    u32 size = ctx->chunkHdr.size;
    u32 n = w.chunks % 3 == 0 ? size : w.chunks % 3 == 1 ? size / 2 : 0;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[(size_t)n + 1]);
    expect(lIFFRead::ReadChunkBytes(ctx, bytes.get(), n) == L_IFF_OK, "a read inside the chunk was refused");
    expect(n == 0 || memcmp(bytes.get(), w.input + dataAt, n) == 0, "the chunk's bytes are not the input's");
    u32 at = ctx->position;
    expect(lIFFRead::ReadChunkBytes(ctx, bytes.get(), size - n + 1) == L_IFF_BAD_FORMAT,
           "a read beyond the chunk was taken");
    expect(ctx->position == at && (u32)w.stream->Tell() == at, "a refused read moved the context");
}

// Answers the code that ended the group's walk.
int walkGroup(Walk& w, lIFFContext* ctx, int depth) {
    for (;;) {
        int r = lIFFRead::NextChunk(ctx);
        if (r == L_IFF_DONE) {
            expect(ctx->chunkHdr.chunkId == L_IFF_ID_END, "a group ended without its end mark");
            return r;
        }
        if (r != L_IFF_OK) {
            expect(r == L_IFF_BAD_FORMAT, "an answer the reader does not give");
            expect(ctx->chunkHdr.chunkId == L_IFF_ID_NONE, "a refused chunk left an id current");
            return r;
        }
        // Every chunk takes at least its 8-byte header of the input.
        expect(++w.chunks <= w.size / 8, "the walk does not end");

        const u32 id = ctx->chunkHdr.chunkId, size = ctx->chunkHdr.size;
        expect(id != L_IFF_ID_END && id != L_IFF_ID_NONE, "an id that is one of the reader's marks");
        expect(ctx->parent || id == L_IFF_ID_FORM || id == L_IFF_ID_LIST || id == L_IFF_ID_CAT,
               "a top-level chunk that is no group");
        expect((u32)w.stream->Tell() == ctx->position, "the context and its stream disagree");
        expect(ctx->bytesSoFar == (isGroup(id) ? 4u : 0u), "a chunk starts part read");
        const u32 dataAt = ctx->position - ctx->bytesSoFar;
        expect(dataAt >= 8 && dataAt <= w.size, "a chunk outside the input");
        expect(bigEndian(w.input + dataAt - 8) == id && bigEndian(w.input + dataAt - 4) == size,
               "a header that is not the input's");
        expect((u64)dataAt + size <= ctx->bound && ctx->bound <= w.size, "a chunk beyond its group or the input");

        if (!isGroup(id)) {
            readData(w, ctx, dataAt);
            continue;
        }
        expect(bigEndian(w.input + dataAt) == ctx->groupSubId, "a sub-identifier that is not the input's");
        lIFFContext child;
        r = lIFFRead::OpenGroup(ctx, &child);
        if (r != L_IFF_OK) {
            expect(r == L_IFF_BAD_FORMAT, "an answer the reader does not give");
            return r;
        }
        expect(child.bound == dataAt + size, "a group's context does not end with its data");
        if (depth < 200) {
            r = walkGroup(w, &child, depth + 1);
            if (r != L_IFF_DONE) return r;
        }
        lIFFRead::CloseGroup(ctx, &child);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF) return 0;
    quorlinfuzz::ArenaLeakCheck leaks;
    quorlinfuzz::InputStream input(data, size);
    Walk walk{input.data(), (u32)size, &input.stream(), 0};
    lIFFContext top;
    lIFFRead::OpenStream(&top, &input.stream());
    walkGroup(walk, &top, 0);
    return 0;
}
