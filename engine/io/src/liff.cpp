// The IFF reader. Chunk headers and sub-identifiers are big-endian in the file.
#include "tarko/io/liff.h"

#include <string.h>

namespace Tarko_lib {

namespace {

inline u32 fromBig(const u8* p) { return ((u32)p[0] << 24) | ((u32)p[1] << 16) | ((u32)p[2] << 8) | (u32)p[3]; }

inline bool isGroup(u32 id) {
    return id == L_IFF_ID_FORM || id == L_IFF_ID_LIST || id == L_IFF_ID_CAT || id == L_IFF_ID_PROP;
}

// A chunk the reader cannot use: no valid chunk is current, and size says how much of the
// group is left from here.
int badFormat(lIFFContext* ctx, u32 size) {
    ctx->chunkHdr.chunkId = L_IFF_ID_NONE;
    ctx->chunkHdr.size = size;
    ctx->bytesSoFar = 0;
    return L_IFF_BAD_FORMAT;
}

} // namespace

const char* lIFFGetErrorString(int code) {
    switch (code) {
    case 0: return "No error";
    case 1: return "Context passed to function is invalid (NULL, corrupt, or incorrect context)";
    case 2: return "Chunk id is invalid (chunk ID's cannot be zero and must be ASCII)";
    case 3: return "Already inside a chunk, cannot enter another one / chunk still open in the group";
    case 4: return "Not inside a chunk (cannot write or close it)";
    case 5: return "Invalid top level chunk, must be FORM, LIST or CAT";
    case 6: return "Can only have a single top level chunk";
    case 7: return "Operation will overflow the group size";
    case 8: return "Operation will overflow the chunk size";
    case 9: return "Error writing data";
    case 10: return "Invalid size (0xffffffff is used as a special tag)";
    case 11: return "Writing a group, cannot close the chunk or write to the context";
    case 12: return "Size specified for chunk or group and the final size (on end/close) do not match";
    case 13: return "Chunk id does not match the currently open id";
    case 14: return "The group that is being specified is not currently open in the parent";
    case 15: return "Bad format IFF";
    case 255: return "Done";
    default: return "Unknown IFF error code";
    }
}

int lIFFRead::OpenStream(lIFFContext* ctx, lIOStreamSeekable* stream) {
    memset(ctx, 0, sizeof *ctx);
    ctx->stream = stream;
    int pos = stream->Tell();
    ctx->position = pos < 0 ? 0 : (u32)pos;
    ctx->bound = stream->Length();
    if (ctx->bound < ctx->position) ctx->bound = ctx->position;
    return L_IFF_OK;
}

int lIFFRead::NextChunk(lIFFContext* ctx) {
    // Skip the rest of the current chunk and its pad byte.
    u32 size = ctx->chunkHdr.size;
    if (ctx->bytesSoFar > size) return badFormat(ctx, 0);
    u32 skip = (size - ctx->bytesSoFar) + (size & 1);
    if (skip) {
        ctx->position += skip;
        ctx->stream->Seek((int)skip, L_IO_SEEK_CUR);
    }

    ctx->chunkHdr.chunkId = L_IFF_ID_NONE;
    ctx->groupSubId = 0;
    ctx->bytesSoFar = 0;
    // A last chunk of odd length may lack its pad byte: the group simply ends.
    u32 remaining = ctx->position < ctx->bound ? ctx->bound - ctx->position : 0;

    if (remaining == 0) {
        ctx->chunkHdr.size = 0;
        ctx->chunkHdr.chunkId = L_IFF_ID_END;
        return L_IFF_DONE;
    }
    if (remaining < 8) return badFormat(ctx, remaining);

    u8 header[8];
    if (ctx->stream->Read(header, 8) != 8) return badFormat(ctx, remaining);
    u32 id = fromBig(header);
    u32 chunkSize = fromBig(header + 4);
    // At top level only a group may stand. At any level, an id that is one of the header's own
    // marks (group ended, no valid chunk) would read as one to a caller that tests the id.
    bool topLevelOk = ctx->parent || id == L_IFF_ID_FORM || id == L_IFF_ID_LIST || id == L_IFF_ID_CAT;
    if (!topLevelOk || id == L_IFF_ID_END || id == L_IFF_ID_NONE) {
        // The stream stands after the header that was read; nothing more is read from here.
        ctx->position += 8;
        return badFormat(ctx, 0);
    }
    ctx->position += 8;
    ctx->chunkHdr.chunkId = id;
    ctx->chunkHdr.size = chunkSize;

    // Unsigned: a size of 0x80000000 or more is as much an oversize as any other.
    if (chunkSize == 0xFFFFFFFFu || chunkSize > remaining - 8) return badFormat(ctx, remaining - 8);

    if (isGroup(id)) {
        // A group has at least its sub-identifier.
        if (chunkSize < 4) return badFormat(ctx, chunkSize);
        u8 sub[4];
        if (ctx->stream->Read(sub, 4) != 4) return badFormat(ctx, chunkSize);
        ctx->groupSubId = fromBig(sub);
        ctx->position += 4;
        ctx->bytesSoFar = 4;
    }
    return L_IFF_OK;
}

int lIFFRead::OpenGroup(lIFFContext* parent, lIFFContext* child) {
    child->parent = parent;
    child->stream = parent->stream;
    child->position = parent->position;
    u64 bound = (u64)parent->position;
    if (parent->bytesSoFar <= parent->chunkHdr.size) bound += parent->chunkHdr.size - parent->bytesSoFar;
    child->bound = (u32)bound;
    child->chunkHdr.chunkId = 0;
    child->chunkHdr.size = 0;
    child->groupSubId = 0;
    child->bytesSoFar = 0;
    if (bound > parent->bound || (bound & 1) || parent->bytesSoFar > parent->chunkHdr.size) {
        // Nothing may be read through a group that does not fit its parent.
        child->bound = child->position;
        return L_IFF_BAD_FORMAT;
    }
    return L_IFF_OK;
}

int lIFFRead::CloseGroup(lIFFContext* parent, lIFFContext* child) {
    parent->bytesSoFar += child->position - parent->position;
    parent->position = child->position;
    return L_IFF_OK;
}

int lIFFRead::ReadChunkBytes(lIFFContext* ctx, void* dest, u32 count) {
    u32 size = ctx->chunkHdr.size;
    if (ctx->bytesSoFar > size || count > size - ctx->bytesSoFar) return L_IFF_BAD_FORMAT;
    u32 got = ctx->stream->Read(dest, count);
    ctx->position += got;
    ctx->bytesSoFar += got;
    return got == count ? L_IFF_OK : L_IFF_BAD_FORMAT;
}

lIFF_POS lIFFRead::GroupTell(lIFFContext* ctx) {
    lIFF_POS pos;
    pos.ctx = ctx;
    pos.chunkHdr = ctx->chunkHdr;
    pos.position = ctx->position;
    pos.bytesSoFar = ctx->bytesSoFar;
    return pos;
}

} // namespace Tarko_lib
