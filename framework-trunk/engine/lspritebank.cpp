// The sprite-bank loader.
//
// Nothing in the file is trusted: a table is sized only once its chunk is found and holds
// count x record size bytes, and after loading every cross-reference between the tables is
// checked. Any fault empties the bank, so the sprite renderer, sprites and fonts can index the
// records they get without checks of their own.
#include "framework/lspritebank.h"

#include <string.h>

#include "framework/lspritemanager.h"
#include "tarko/io/lcore.h"
#include "tarko/io/lfileiostream.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

// ReadTable copies file bytes straight into these structures and multiplies the count by their
// size, so padding or an added field would shift every record after the first.
static_assert(sizeof(lSpriteBankSprite) == 28, "SPRI records are 28 bytes");
static_assert(sizeof(lSpriteBankFrame) == 36, "FRA2 records are 36 bytes");
static_assert(sizeof(lSpriteBankFrameV1) == 28, "FRAM records are 28 bytes");
static_assert(sizeof(lSpriteBankCell) == 14, "CEL2 records are 14 bytes");
static_assert(sizeof(lSpriteBankCellV1) == 28, "CELL records are 28 bytes");
static_assert(sizeof(lSpriteBankHotSpot) == 12, "HOTS records are 12 bytes");
static_assert(sizeof(lSpriteBankPage) == 24, "PAGE records are 24 bytes");

namespace {

// Live banks, for the log lines only.
int numSpriteBanks = 0;

constexpr u32 kIdLSPB = lIFFId('L', 'S', 'P', 'B');
constexpr u32 kIdHDR = lIFFId('H', 'D', 'R', ' ');
constexpr u32 kIdNAMT = lIFFId('N', 'A', 'M', 'T');
constexpr u32 kIdSPRI = lIFFId('S', 'P', 'R', 'I');
constexpr u32 kIdFRA2 = lIFFId('F', 'R', 'A', '2');
constexpr u32 kIdFRAM = lIFFId('F', 'R', 'A', 'M');
constexpr u32 kIdCEL2 = lIFFId('C', 'E', 'L', '2');
constexpr u32 kIdCELL = lIFFId('C', 'E', 'L', 'L');
constexpr u32 kIdHOTS = lIFFId('H', 'O', 'T', 'S');
constexpr u32 kIdPAGE = lIFFId('P', 'A', 'G', 'E');
constexpr u32 kIdPDAT = lIFFId('P', 'D', 'A', 'T');
constexpr u32 kIdCDAT = lIFFId('C', 'D', 'A', 'T');

// A bank the loader will not keep: a chunk missing or too short for its records.
struct BankFault {
    // Points at a string literal and owns nothing; LoadIFF copies the text into its own buffer.
    const char* what;
};

// Converts in place, so each field must go through this exactly once; where the conversion swaps
// bytes, a second pass would undo the first.
inline void Swap16(u16& v) { v = lEndian::Little16(v); }
inline void Swap32(u32& v) { v = lEndian::Little32(v); }

// Reads chunks until one of the wanted ids comes; any other chunk on the way is skipped.
void FindChunk(lIFFReadContext& ctx, u32 id, u32 alternative, const char* what) {
    // The search only moves forward, so the chunks must come in the order LoadFromContext asks for
    // them. Callers with no older layout to accept pass the same id twice.
    while (ctx.NextChunk()) {
        if (ctx.ChunkId() == id || ctx.ChunkId() == alternative) return;
    }
    throw BankFault{what};
}

// Reads count records of sizeof(T) bytes into table, checking first that the chunk holds them.
template <class T>
void ReadTable(lIFFReadContext& ctx, lArray<T>& table, u32 count, const char* what) {
    // The product needs 64 bits: 0x40000000 records of 28 bytes would come to 0 in 32 bits and
    // pass the size test.
    u64 bytes = (u64)count * sizeof(T);
    // The second limit keeps the count within the int that SetSize takes. Both tests come before
    // the table is sized, so a bad count allocates nothing.
    if (bytes > ctx.ChunkSize() || count > 0x7FFFFFFFu) throw BankFault{what};
    table.SetSize((int)count);
    if (bytes) ReadWithYield(ctx, table.Data(), (u32)bytes);
}

template <class T>
void SwapAll(lArray<T>& table) {
    for (int i = 0; i < table.Size(); ++i) table(i).EndianConvert();
}

// A table whose chunk has the current layout (id current) or an older one, whose records are
// swapped and then converted one by one.
template <class Old, class T, class Convert>
void ReadEitherLayout(lIFFReadContext& ctx, u32 current, lArray<T>& table, u32 count, const char* what,
                      Convert convert) {
    // The header's count means records in either layout, so the bytes needed differ: 10 frames
    // take 360 bytes as FRA2 and 280 as FRAM.
    if (ctx.ChunkId() == current) {
        ReadTable(ctx, table, count, what);
        SwapAll(table);
        return;
    }
    lArray<Old> old;
    ReadTable(ctx, old, count, what);
    table.SetSize(old.Size());
    for (int i = 0; i < old.Size(); ++i) {
        // Has to come before convert, which may narrow a field to 16 bits and would otherwise keep
        // the wrong half of a swapped value.
        old(i).EndianConvert();
        table(i) = convert(old(i));
    }
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64. The
// lower limit also excludes zero, which would pass the bit test.
bool IsPageSide(u32 v) { return v >= 4 && v <= 1024 && (v & (v - 1)) == 0; }

// The image types a page may have: 5 (BGR 565) and the three 32-bit types 27, 30 and 31
// (BGRA, ARGB, ABGR 8888). Others have no texture format or need a colour table.
bool IsPageType(u32 type) { return type == 5 || type == 27 || type == 30 || type == 31; }

// One bit stands for a 4 by 4 block and each row is padded to whole bytes, so 40 by 40 takes 10
// rows of 2 bytes, 20 in all. A side under 4 gives 0. MouseHit works out its row length the same
// way, and the two must agree.
u64 MaskBytes(u32 width, u32 height) { return (u64)(height / 4) * (((width / 4) + 7) / 8); }

// Folds ASCII letters only, whatever the locale. Both strings must be terminated; a shorter one
// differs at its terminator, so a prefix does not match.
bool EqualsIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char ca = *a, cb = *b;
        if (ca >= 'A' && ca <= 'Z') ca = (char)(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = (char)(cb - 'A' + 'a');
        if (ca != cb) return false;
        if (!ca) return true;
    }
}

} // namespace

void lSpriteBankHeader::EndianConvert() {
    Swap32(version);
    Swap32(platform);
    Swap32(flags);
    Swap32(nameTableSize);
    Swap32(numSprites);
    Swap32(numFrames);
    Swap32(numCells);
    Swap32(numHotSpots);
    Swap32(numPages);
    Swap32(pageDataSize);
    Swap32(collisionDataSize);
}

void lSpriteBankSprite::EndianConvert() {
    Swap32(nameIndex);
    Swap32(numFrames);
    Swap32(width);
    Swap32(height);
    Swap32(frameIndex);
    Swap32(hotSpotIndex);
    Swap32(numHotSpots);
}

void lSpriteBankFrame::EndianConvert() {
    Swap32(numCells);
    Swap32(cellIndex);
    Swap32(width);
    Swap32(height);
    Swap32(offsetx);
    Swap32(offsety);
    Swap32(totalw);
    Swap32(totalh);
    Swap32(collisionIndex);
}

void lSpriteBankFrameV1::EndianConvert() {
    Swap32(numCells);
    Swap32(cellIndex);
    Swap32(width);
    Swap32(height);
    Swap32(offsetx);
    Swap32(offsety);
    Swap32(collisionIndex);
}

void lSpriteBankCell::EndianConvert() {
    Swap16(pageIndex);
    Swap16(offsetX);
    Swap16(offsetY);
    Swap16(x);
    Swap16(y);
    Swap16(w);
    Swap16(h);
}

void lSpriteBankCellV1::EndianConvert() {
    Swap32(pageIndex);
    Swap32(offsetX);
    Swap32(offsetY);
    Swap32(x);
    Swap32(y);
    Swap32(w);
    Swap32(h);
}

void lSpriteBankHotSpot::EndianConvert() {
    Swap32(nameIndex);
    Swap32(x);
    Swap32(y);
}

void lSpriteBankPage::EndianConvert() {
    Swap32(type);
    Swap32(width);
    Swap32(height);
    Swap32(flags);
    Swap32(size);
    Swap32(dataIndex);
}

// The normal end of the chunks is the only false result; other failures throw and are caught in
// LoadIFF, so loops need to test nothing else.
bool lIFFReadContext::NextChunk() {
    int r = lIFFRead::NextChunk(m_ctx);
    if (r == L_IFF_DONE) return false;
    if (r != L_IFF_OK) throw lIFFException(r);
    return true;
}

void lIFFReadContext::OpenGroup(lIFFContext* child) {
    int r = lIFFRead::OpenGroup(m_ctx, child);
    if (r != L_IFF_OK) throw lIFFException(r);
}

void lIFFReadContext::CloseGroup(lIFFContext* child) {
    int r = lIFFRead::CloseGroup(m_ctx, child);
    if (r != L_IFF_OK) throw lIFFException(r);
}

// Successive calls carry on within the same chunk, which is how the header is read in two parts.
// Any result but success throws.
void ReadWithYield(lIFFReadContext& ctx, void* buffer, u32 n) {
    int r = lIFFRead::ReadChunkBytes(ctx.Context(), buffer, n);
    if (r != L_IFF_OK) throw lIFFException(r);
}

// The unnamed flag is ignored. A file that cannot be opened leaves an empty, unnamed and uncounted
// bank; one that LoadIFF refuses leaves an empty bank that keeps its name and is counted.
lSpriteBank::lSpriteBank(const char* fileName, bool)
    : m_hdr(), m_pageDataIndex(0), m_bStream(false) {
    if (!fileName) fileName = "";
    lFileIOStream file(fileName, L_IO_ACCESS_READ);
    if (!file.IsValid()) {
        lLogFmt("lSpriteBank:: Failed to open %s\n", fileName);
        return;
    }
    // Set before loading because the refusal message in LoadIFF prints it.
    m_name = fileName;
    lIFFContext ctx;
    lIFFRead::OpenStream(&ctx, &file);
    LoadIFF(&ctx);
    file.Close();
    // Remembers that this bank raised the count, so that the destructor lowers it for no other.
    m_bCounted = true;
    ++numSpriteBanks;
    lLogFmt("lSpriteBank::Construct: %s (%d)\n", m_name.CStr(), numSpriteBanks);
}

// The stream stays the caller's and is not closed here. Banks made this way are not counted, and a
// null stream leaves the bank empty.
lSpriteBank::lSpriteBank(lIOStreamSeekable* stream)
    : m_name("Unknown"), m_hdr(), m_pageDataIndex(0), m_bStream(false) {
    if (!stream) return;
    lIFFContext ctx;
    lIFFRead::OpenStream(&ctx, stream);
    LoadIFF(&ctx);
}

// Cache entries are matched by the bank's address, so one left behind could be taken for a page of
// a new bank allocated at the same place.
lSpriteBank::~lSpriteBank() {
    // The page cache holds textures decoded from this bank's pages; they go before its data.
    lSpriteManager::FreeCacheForBank(this);
    lLogFmt("lSpriteBank::Destruct: %s (%d)\n", m_name.CStr(), numSpriteBanks);
    if (m_bCounted) --numSpriteBanks;
}

// Returns true only with a loaded and validated bank; every false return leaves it empty. A
// BankFault and a failed Validate both put their reason in why and share the last log line, while
// an IFF exception logs its own.
bool lSpriteBank::LoadIFF(lIFFContext* ctx) {
    // Pages cached from what the bank held before are not its pages any more.
    lSpriteManager::FreeCacheForBank(this);
    Clear();
    char why[96];
    try {
        LoadFromContext(ctx);
        if (Validate(why, sizeof why)) return true;
    } catch (lIFFException& e) {
        lLogFmt("lSpriteBank:: IFF Exception : %s\n", e.GetErrorString());
        Clear();
        return false;
    } catch (BankFault& fault) {
        lPlatform_snprintf(why, sizeof why, "%s", fault.what);
    }
    lLogFmt("lSpriteBank:: %s refused: %s\n", m_name.CStr(), why);
    Clear();
    return false;
}

void lSpriteBank::LoadFromContext(lIFFContext* ctx) {
    lIFFReadContext outer(ctx);
    // The order of the tests matters: the ids are looked at only once a chunk has been found.
    if (!outer.NextChunk() || outer.ChunkId() != L_IFF_ID_FORM || outer.GroupSubId() != kIdLSPB)
        throw BankFault{"not a sprite bank"};
    lIFFContext groupCtx;
    outer.OpenGroup(&groupCtx);
    lIFFReadContext group(&groupCtx);

    FindChunk(group, kIdHDR, kIdHDR, "no header");
    // The version is read alone because it decides how much follows: 32 more bytes in version 1,
    // which lacks platform and flags, and 40 otherwise. Both reads fill consecutive header fields
    // in a single copy.
    ReadWithYield(group, &m_hdr.version, 4);
    // Converts a copy and leaves the field as read, since EndianConvert below converts the version
    // along with the rest.
    if (lEndian::Little32(m_hdr.version) == 1) {
        lLogFmt("Warning: loading old version spritebank\n");
        ReadWithYield(group, &m_hdr.nameTableSize, 32);
        m_hdr.EndianConvert();
        m_hdr.platform = 0;
        m_hdr.flags = 0;
    } else {
        ReadWithYield(group, &m_hdr.platform, 40);
        m_hdr.EndianConvert();
    }

    FindChunk(group, kIdNAMT, kIdNAMT, "no name table");
    ReadTable(group, m_nameTable, m_hdr.nameTableSize, "name table shorter than its size");

    FindChunk(group, kIdSPRI, kIdSPRI, "no sprites");
    ReadTable(group, m_spriteList, m_hdr.numSprites, "sprite chunk short");
    SwapAll(m_spriteList);

    FindChunk(group, kIdFRA2, kIdFRAM, "no frames");
    ReadEitherLayout<lSpriteBankFrameV1>(group, kIdFRA2, m_frameList, m_hdr.numFrames, "frame chunk short",
                                         [](const lSpriteBankFrameV1& o) {
                                             // The older layout has no total size. The zero totalw
                                             // makes the renderer keep offsetx as it is when a
                                             // sprite is flipped.
                                             return lSpriteBankFrame{o.numCells, o.cellIndex, o.width,
                                                                     o.height,   o.offsetx,   o.offsety,
                                                                     0,          0,           o.collisionIndex};
                                         });

    FindChunk(group, kIdCEL2, kIdCELL, "no cells");
    ReadEitherLayout<lSpriteBankCellV1>(group, kIdCEL2, m_cellList, m_hdr.numCells, "cell chunk short",
                                        [](const lSpriteBankCellV1& o) {
                                            // Validate checks the page index after this narrowing,
                                            // so it tests the same value the renderer uses.
                                            return lSpriteBankCell{(u16)o.pageIndex, (u16)o.offsetX, (u16)o.offsetY,
                                                                   (u16)o.x,         (u16)o.y,       (u16)o.w,
                                                                   (u16)o.h};
                                        });

    FindChunk(group, kIdHOTS, kIdHOTS, "no hot spots");
    ReadTable(group, m_hotSpotList, m_hdr.numHotSpots, "hot-spot chunk short");
    SwapAll(m_hotSpotList);

    FindChunk(group, kIdPAGE, kIdPAGE, "no pages");
    ReadTable(group, m_pageList, m_hdr.numPages, "page chunk short");
    SwapAll(m_pageList);
    m_pageCacheIdList.SetSize(m_pageList.Size());
    for (int i = 0; i < m_pageCacheIdList.Size(); ++i) m_pageCacheIdList(i) = 0xFFFFFFFFu;

    FindChunk(group, kIdPDAT, kIdPDAT, "no page data");
    // Taken before the read below moves past the start of the page data.
    m_pageDataIndex = (int)group.GroupTell().position;
    // Both constructors leave m_bStream false, so the data is held in memory, and Validate
    // measures the pages against it.
    if (!m_bStream) ReadTable(group, m_pageData, m_hdr.pageDataSize, "page data shorter than its size");

    FindChunk(group, kIdCDAT, kIdCDAT, "no collision data");
    ReadTable(group, m_collisionData, m_hdr.collisionDataSize, "collision data shorter than its size");
    outer.CloseGroup(&groupCtx);
}

// Stops at the first fault and describes it in why, which is left untouched on success. Ranges are
// added in 64 bits, since an index of 0xFFFFFFFF plus a count of 1 would wrap to 0 and look valid.
bool lSpriteBank::Validate(char* why, int size) const {
    const u32 nameBytes = (u32)m_nameTable.Size();
    auto nameOk = [&](u32 index) {
        // A name needs a terminator inside the table, or reading it would run off the end. The
        // index test comes first because it keeps the length given to memchr from wrapping.
        return index < nameBytes && memchr(m_nameTable.Data() + index, 0, nameBytes - index) != nullptr;
    };
    auto fault = [&](const char* what, int index) {
        lPlatform_snprintf(why, (size_t)size, "%s %d", what, index);
        return false;
    };

    for (int i = 0; i < m_spriteList.Size(); ++i) {
        const lSpriteBankSprite& s = m_spriteList(i);
        if (!nameOk(s.nameIndex)) return fault("bad name of sprite", i);
        // Render and MouseHit clamp the frame to numFrames - 1, which would wrap for a sprite with
        // none.
        if (s.numFrames == 0) return fault("no frames in sprite", i);
        // With 10 frames in the bank, a sprite starting at 8 may have 2 but not 3.
        if ((u64)s.frameIndex + s.numFrames > (u64)m_frameList.Size()) return fault("bad frames of sprite", i);
        if ((u64)s.hotSpotIndex + s.numHotSpots > (u64)m_hotSpotList.Size())
            return fault("bad hot spots of sprite", i);
    }
    for (int i = 0; i < m_frameList.Size(); ++i) {
        const lSpriteBankFrame& f = m_frameList(i);
        if ((u64)f.cellIndex + f.numCells > (u64)m_cellList.Size()) return fault("bad cells of frame", i);
        // The renderer divides by the frame's width and height, but returns before that for a
        // frame without cells, so such a frame may be empty.
        if (f.numCells && (f.width == 0 || f.height == 0)) return fault("empty box of frame", i);
        if (f.collisionIndex != L_SPRITEBANK_NO_COLLISION &&
            (u64)f.collisionIndex + MaskBytes(f.width, f.height) > (u64)m_collisionData.Size())
            return fault("bad mask of frame", i);
    }
    for (int i = 0; i < m_cellList.Size(); ++i) {
        u16 page = m_cellList(i).pageIndex;
        // Cells marked as having no page are allowed, as the renderer skips them.
        if (page != L_SPRITEBANK_NO_PAGE && page >= m_pageList.Size()) return fault("bad page of cell", i);
    }
    for (int i = 0; i < m_hotSpotList.Size(); ++i) {
        if (!nameOk(m_hotSpotList(i).nameIndex)) return fault("bad name of hot spot", i);
    }
    for (int i = 0; i < m_pageList.Size(); ++i) {
        const lSpriteBankPage& p = m_pageList(i);
        if (!IsPageType(p.type)) return fault("bad type of page", i);
        if (!IsPageSide(p.width) || !IsPageSide(p.height)) return fault("bad size of page", i);
        // Covers only where the compressed bytes lie; whether they decode to the texture's size is
        // found out when the page is first drawn.
        if ((u64)p.dataIndex + p.size > (u64)m_pageData.Size()) return fault("bad data of page", i);
    }
    return true;
}

// Leaves the name and the counted flag alone, since the log lines and the destructor still need
// them. Record pointers handed out earlier must not be used after this.
void lSpriteBank::Clear() {
    m_hdr = lSpriteBankHeader();
    m_nameTable.SetSize(0);
    m_spriteList.SetSize(0);
    m_frameList.SetSize(0);
    m_cellList.SetSize(0);
    m_pageList.SetSize(0);
    m_hotSpotList.SetSize(0);
    m_pageData.SetSize(0);
    m_collisionData.SetSize(0);
    m_pageCacheIdList.SetSize(0);
    m_pageDataIndex = 0;
}

// The index counts through the whole bank, not within a sprite, so callers add the sprite's
// frameIndex first. Null means the frame has no mask or a side under 4 pixels, and MouseHit relies
// on the latter for its clamping.
const unsigned char* lSpriteBank::GetFrameCollisionData(int frame) const {
    const lSpriteBankFrame& f = m_frameList(frame);
    if (f.collisionIndex == L_SPRITEBANK_NO_COLLISION || MaskBytes(f.width, f.height) == 0) return nullptr;
    return m_collisionData.Data() + f.collisionIndex;
}

// Searches in table order, so the first of two equal names wins. The result points into
// m_spriteList and is not the caller's to free; a miss logs every name in the bank and returns
// null.
const lSpriteBankSprite* lSpriteBank::FindSprite(const char* name) const {
    lString lowered(name);
    for (int i = 0; i < lowered.Size(); ++i) {
        char& c = *lowered(i);
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    }
    for (int i = 0; i < m_spriteList.Size(); ++i) {
        if (EqualsIgnoringCase(lowered.CStr(), GetName(m_spriteList(i).nameIndex))) return &m_spriteList(i);
    }
    lLogFmt("Couldn't find '%s' from '%s' in:\n", lowered.CStr(), m_name.CStr());
    for (int i = 0; i < m_spriteList.Size(); ++i) lLogFmt("--> %s\n", GetName(m_spriteList(i).nameIndex));
    return nullptr;
}

} // namespace Tarko_lib
