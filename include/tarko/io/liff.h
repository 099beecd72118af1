// Reader of IFF chunk files: a tree of chunks, each a 4-byte identifier, a 4-byte big-endian
// length and the data, padded to an even length. Group chunks (FORM, LIST, "CAT ", PROP) begin
// their data with a 4-byte sub-identifier followed by member chunks.
//
// The reader never allocates: the caller owns one context per group being read. Every size is
// checked against the group that holds it, so a malformed file answers L_IFF_BAD_FORMAT and is
// never read outside its bounds.
#pragma once
#include "tarko/io/liostream.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

// Identifiers compared as one big-endian u32.
constexpr u32 lIFFId(char a, char b, char c, char d) {
    return ((u32)(u8)a << 24) | ((u32)(u8)b << 16) | ((u32)(u8)c << 8) | (u32)(u8)d;
}
constexpr u32 L_IFF_ID_FORM = lIFFId('F', 'O', 'R', 'M');
constexpr u32 L_IFF_ID_LIST = lIFFId('L', 'I', 'S', 'T');
constexpr u32 L_IFF_ID_CAT = lIFFId('C', 'A', 'T', ' ');
constexpr u32 L_IFF_ID_PROP = lIFFId('P', 'R', 'O', 'P');
constexpr u32 L_IFF_ID_END = 0xFFFFFFFFu;   // the group is exhausted
constexpr u32 L_IFF_ID_NONE = 0xFFFFFFFEu;  // no valid chunk is current

// Result codes (lIFFGetErrorString gives their messages). The reader answers only OK,
// BAD_FORMAT and DONE; the others name faults of writing IFF data.
enum {
    L_IFF_OK = 0,
    L_IFF_BAD_FORMAT = 15,
    L_IFF_DONE = 255,
};

const char* lIFFGetErrorString(int code);

struct lIFFChunk {
    u32 chunkId;
    u32 size;  // data bytes, not counting the header or the pad byte
};

struct lIFFContext {
    lIOStreamSeekable* stream;
    lIFFContext* parent;       // null at top level
    u32 groupSubId;            // the current chunk's sub-identifier when it is a group, else 0
    u32 position;              // the stream position this context has reached
    u32 bound;                 // the stream position where this group's data ends
    lIFFChunk chunkHdr;        // the current chunk's header
    u32 bytesSoFar;            // data bytes of the current chunk consumed (a sub-identifier counts)
    lIFFContext* childGroup;   // kept for the caller
};

struct lIFF_POS {
    lIFFContext* ctx;
    lIFFChunk chunkHdr;
    u32 position;
    u32 bytesSoFar;
};

class lIFFRead {
public:
    // A top-level context over the stream from its current position to its end.
    static int OpenStream(lIFFContext* ctx, lIOStreamSeekable* stream);
    // Skips what is left of the current chunk and reads the next header: OK, DONE at the end of
    // the group, or BAD_FORMAT (a chunk beyond its group, a top-level chunk that is not a
    // group, an id equal to L_IFF_ID_END or L_IFF_ID_NONE at any level).
    static int NextChunk(lIFFContext* ctx);
    // Makes child the context of the parent's current group chunk.
    static int OpenGroup(lIFFContext* parent, lIFFContext* child);
    // Moves the parent past what the child read; the parent's next NextChunk skips the rest.
    static int CloseGroup(lIFFContext* parent, lIFFContext* child);
    // Reads count bytes of the current chunk's data. More than the chunk has left reads nothing
    // and answers BAD_FORMAT.
    static int ReadChunkBytes(lIFFContext* ctx, void* dest, u32 count);
    static lIFF_POS GroupTell(lIFFContext* ctx);
};

class lException {
public:
    virtual ~lException() {}
    virtual const char* GetErrorString() = 0;
};

class lIFFException : public lException {
public:
    explicit lIFFException(int code) : m_iffError(code) {}
    const char* GetErrorString() override { return lIFFGetErrorString(m_iffError); }

    int m_iffError;
};

} // namespace Tarko_lib
