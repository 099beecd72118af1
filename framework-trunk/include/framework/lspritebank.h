// Sprite banks: every picture the program draws in two dimensions.
//
// A bank is an IFF file, one FORM of sub-id "LSPB" with the chunks "HDR ", "NAMT", "SPRI",
// "FRA2" (or the older "FRAM"), "CEL2" (or the older "CELL"), "HOTS", "PAGE", "PDAT" and
// "CDAT" in that order; chunks of other ids between them are skipped. Named sprites are runs
// of frames; a frame is put together from rectangular cells cut out of texture pages; each
// page is an LZSS stream (PDAT) that decodes to the texture's level-0 image, already in the
// graphics processor's tiled layout; a frame may carry a collision mask (CDAT) of one bit for
// each block of 4 by 4 pixels. Every number inside the chunks is little-endian.
//
// Loading checks every count, index and offset of the file before anything uses it. A bank
// that fails a check, lacks a chunk or has a chunk too short for its records is refused with
// a log line and stays empty, as if its file had not opened. Once loaded a bank is immutable,
// so the accessors below trust the indices that its own records give.
#pragma once
#include "tarko/containers/larray.h"
#include "tarko/containers/lstring.h"
#include "tarko/io/liff.h"
#include "tarko/io/liostream.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

// "HDR ": version 2 carries platform and flags (neither is read); version 1 has only the
// version and the eight counts, and loads with platform and flags 0.
struct lSpriteBankHeader {
    u32 version;
    u32 platform;
    u32 flags;
    u32 nameTableSize;  // bytes
    u32 numSprites;
    u32 numFrames;
    u32 numCells;
    u32 numHotSpots;
    u32 numPages;
    u32 pageDataSize;       // bytes
    u32 collisionDataSize;  // bytes

    void EndianConvert();
};

// "SPRI", 28 bytes.
struct lSpriteBankSprite {
    u32 nameIndex;  // byte offset of the name in the name table
    u32 numFrames;  // at least 1
    u32 width;      // the sprite's box, pixels
    u32 height;
    u32 frameIndex;  // first of its consecutive frames
    u32 hotSpotIndex;
    u32 numHotSpots;

    void EndianConvert();
};

constexpr u32 L_SPRITEBANK_NO_COLLISION = 0xFFFFFFFFu;
constexpr u16 L_SPRITEBANK_NO_PAGE = 0xFFFF;

// "FRA2", 36 bytes.
struct lSpriteBankFrame {
    u32 numCells;
    u32 cellIndex;  // first of its consecutive cells
    u32 width;      // the frame's box, pixels; drawing scales by the drawn size over these
    u32 height;
    u32 offsetx;  // where the frame's cells start within the sprite's box
    u32 offsety;
    u32 totalw;  // box used when mirroring horizontally; 0: none
    u32 totalh;
    u32 collisionIndex;  // byte offset of the mask in the collision data, or L_SPRITEBANK_NO_COLLISION

    void EndianConvert();
};

// "FRAM", 28 bytes: a frame without totalw and totalh.
struct lSpriteBankFrameV1 {
    u32 numCells;
    u32 cellIndex;
    u32 width;
    u32 height;
    u32 offsetx;
    u32 offsety;
    u32 collisionIndex;

    void EndianConvert();
};

// "CEL2", 14 bytes.
struct lSpriteBankCell {
    u16 pageIndex;  // L_SPRITEBANK_NO_PAGE: the cell is not drawn
    u16 offsetX;    // the cell's place within the frame, pixels
    u16 offsetY;
    u16 x;  // the cell's rectangle in the page, pixels
    u16 y;
    u16 w;
    u16 h;

    void EndianConvert();
};

// "CELL", 28 bytes: the same fields as u32; only their low 16 bits are kept.
struct lSpriteBankCellV1 {
    u32 pageIndex;
    u32 offsetX;
    u32 offsetY;
    u32 x;
    u32 y;
    u32 w;
    u32 h;

    void EndianConvert();
};

// "HOTS", 12 bytes. Kept with the bank; nothing reads them.
struct lSpriteBankHotSpot {
    u32 nameIndex;
    u32 x;
    u32 y;

    void EndianConvert();
};

// "PAGE", 24 bytes.
struct lSpriteBankPage {
    u32 type;  // lIMAGE_TYPE of the decoded pixels: 5, 27, 30 or 31
    u32 width;   // a power of two from 4 to 1024
    u32 height;  // likewise
    u32 flags;
    u32 size;       // bytes of the page's LZSS stream
    u32 dataIndex;  // where that stream starts in the page data

    void EndianConvert();
};

// One bank, read whole at construction. Shared through lSharedPtr; not copied.
class lSpriteBank {
public:
    // Reads the disc file fileName ("wii/" + name + ".LSB"). A file that does not open leaves
    // an empty bank with an empty name. The bool is not used.
    lSpriteBank(const char* fileName, bool unused = false);
    // Reads from the stream's position to its end (the built-in banks, over a memory stream).
    explicit lSpriteBank(lIOStreamSeekable* stream);
    ~lSpriteBank();
    lSpriteBank(const lSpriteBank&) = delete;
    lSpriteBank& operator=(const lSpriteBank&) = delete;

    // The first sprite whose name equals name without regard to ASCII letter case (null counts
    // as empty), or null after logging the name and every name the bank has.
    const lSpriteBankSprite* FindSprite(const char* name) const;

    // Records of the whole bank's tables, by the indices that other records give.
    const lSpriteBankFrame* GetFrame(int index) const { return &m_frameList(index); }
    const lSpriteBankCell* GetCell(int index) const { return &m_cellList(index); }
    const lSpriteBankPage* GetPage(int index) const { return &m_pageList(index); }
    // The page's LZSS stream (GetPage(page)->size bytes).
    const char* GetPageData(int page) const { return m_pageData.Data() + m_pageList(page).dataIndex; }
    // The frame's mask, or null when it has none. A frame narrower or shorter than one 4-pixel
    // block has no mask rows, so it answers null too and is hit by its rectangle.
    const unsigned char* GetFrameCollisionData(int frame) const;
    // The name at a record's nameIndex.
    const char* GetName(u32 nameIndex) const { return m_nameTable.Data() + nameIndex; }

    bool IsEmpty() const { return m_spriteList.Size() == 0; }

    // Loads from a context over the stream; answers false when the bank was refused (then
    // every table is empty).
    bool LoadIFF(lIFFContext* ctx);

    lString m_name;
    lSpriteBankHeader m_hdr;
    lArray<char> m_nameTable;
    lArray<lSpriteBankSprite> m_spriteList;
    lArray<lSpriteBankFrame> m_frameList;
    lArray<lSpriteBankCell> m_cellList;
    lArray<lSpriteBankPage> m_pageList;
    lArray<lSpriteBankHotSpot> m_hotSpotList;
    lArray<char> m_pageData;
    lArray<unsigned char> m_collisionData;
    lArray<unsigned int> m_pageCacheIdList;  // one per page, 0xFFFFFFFF
    int m_pageDataIndex;                     // stream position of the PDAT payload
    bool m_bStream;                          // false: the page data is always read into memory

private:
    // Checks every record against the tables; false with the first fault written to why.
    bool Validate(char* why, int size) const;
    void Clear();
    void LoadFromContext(lIFFContext* ctx);

    bool m_bCounted = false;  // counted in the live-bank figure of the log lines
};

// The loader's view of one IFF context: reader codes other than "done" become lIFFException.
class lIFFBaseContext {
public:
    explicit lIFFBaseContext(lIFFContext* ctx) : m_ctx(ctx) {}
    lIFFContext* Context() const { return m_ctx; }

protected:
    lIFFContext* m_ctx;
};

class lIFFReadContext : public lIFFBaseContext {
public:
    explicit lIFFReadContext(lIFFContext* ctx) : lIFFBaseContext(ctx) {}

    // True when a chunk was read, false at the end of the group.
    bool NextChunk();
    u32 ChunkId() const { return m_ctx->chunkHdr.chunkId; }
    u32 ChunkSize() const { return m_ctx->chunkHdr.size; }
    u32 GroupSubId() const { return m_ctx->groupSubId; }
    void OpenGroup(lIFFContext* child);
    void CloseGroup(lIFFContext* child);
    lIFF_POS GroupTell() const { return lIFFRead::GroupTell(m_ctx); }
};

// Reads n bytes of the current chunk into buffer; throws lIFFException when the chunk has
// fewer left.
void ReadWithYield(lIFFReadContext& ctx, void* buffer, u32 n);

} // namespace Tarko_lib
