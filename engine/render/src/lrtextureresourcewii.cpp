// Texture resources: the header, the memory block and its levels.
#include <new>

#include "sdk/mem.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lwiisupport.h"
#include "tarko/render/lrtexture.h"
#include "tarko/render/lrtextureconvert.h"

namespace Tarko_lib {

namespace {

// GPU format by image type; -1: refused.
constexpr int kWiiFormats[L_IMAGE_MAX + 1] = {
    -1, -1, -1, LR_WII_TF_C8,                    // UNKNOWN, PAL_1, PAL_4, PAL_8
    -1, LR_WII_TF_RGB565,                        // RGB_565, BGR_565
    -1, -1, -1, -1, -1, -1, -1, -1,              // the 4444 formats
    -1, -1, -1, -1, -1, -1, -1, -1,              // the 5551 and 1555 formats
    -1, -1,                                      // RGB_888, BGR_888
    -1, -1, -1, LR_WII_TF_RGBA8,                 // RGBX, BGRX, RGBA, BGRA 8888
    -1, -1, LR_WII_TF_RGBA8, LR_WII_TF_RGBA8,    // XRGB, XBGR, ARGB, ABGR 8888
    -1, -1, -1,                                  // A_8, Z_16, Z_32
    -1, -1, -1, -1, -1,                          // DXT1 to DXT5
    -1, -1, -1, -1,                              // UV_88, VU_88, Z_24_S_8, RGBE_8888
};
static_assert(kWiiFormats[L_IMAGE_PAL_8] == 9 && kWiiFormats[L_IMAGE_BGR_565] == 4 &&
              kWiiFormats[L_IMAGE_BGRA_8888] == 6 && kWiiFormats[L_IMAGE_ARGB_8888] == 6 &&
              kWiiFormats[L_IMAGE_ABGR_8888] == 6 && kWiiFormats[L_IMAGE_RGBE_8888] == -1);

// Number of halvings to reach 0, less one; -1 for 0.
int log2Of(u32 v) {
    int n = -1;
    while (v) {
        v >>= 1;
        ++n;
    }
    return n;
}

u8* roundUp32(u8* p) { return (u8*)(((uintptr_t)p + 31) & ~(uintptr_t)31); }

} // namespace

int lrTextureResourceWII::WiiFormat(lIMAGE_TYPE type) {
    if ((u32)type > (u32)L_IMAGE_MAX) return -1;
    return kWiiFormats[type];
}

lIMAGE_TYPE lrTextureResourceWII::ImageType(u32 gpuFormat) {
    for (int i = 0; i <= L_IMAGE_MAX; ++i)
        if (kWiiFormats[i] == (int)gpuFormat) return (lIMAGE_TYPE)i;
    return L_IMAGE_UNKNOWN;
}

lrTextureResourceWII* lrTextureResourceWII::CreateTexture(u32 width, u32 height, u32 levels, lIMAGE_TYPE type) {
    if (WiiFormat(type) < 0) return nullptr;
    lrTextureResourceWII* texture = new lrTextureResourceWII;
    texture->m_flags = 7;
    // A texture whose header cannot be set would have no levels, and its owner would then
    // write its pixels into an empty block: refuse it instead.
    if (!texture->SetHeader(width, height, levels, type, nullptr)) {
        delete texture;
        return nullptr;
    }
    // Level 0 may be used in place in the tiled layout, which needs whole tiles: a level
    // smaller than one tile gets the room of a whole one.
    u32 size = texture->GetBlockSize();
    const u32 w = texture->GetWidth(), h = texture->GetHeight();
    const u32 format = texture->GetGPUFormat();
    const u32 tiled = format == LR_WII_TF_RGBA8 ? TiledSize32(w, h) : format == LR_WII_TF_RGB565 ? TiledSize16(w, h)
                                                                                               : TiledSize8(w, h);
    const u32 table = texture->CalculateTableSize();
    if (size < table + tiled) size = table + tiled;
    texture->data = (u8*)MEMAllocFromAllocator(&MyDemoAllocator2, size);
    if (!texture->data) {
        lLogSys("WII", "CreateTexture: no texture memory for %u x %u (%u bytes)\n", w, h, size);
        delete texture;
        return nullptr;
    }
    return texture;
}

lrTextureResourceWII::~lrTextureResourceWII() {
    if (m_flags & L_RESOURCE_OWNED) {
        if (data) MEMFreeToAllocator(&MyDemoAllocator2, data);
        if (texdata && !preswizzled) MEMFreeToAllocator(&MyDemoAllocator2, texdata);
        if (tlutdata) MEMFreeToAllocator(&MyDemoAllocator2, tlutdata);
    }
    data = texdata = tlutdata = nullptr;
    cacheId.Release();
}

bool lrTextureResourceWII::SetHeader(u32 width, u32 height, u32 levels, lIMAGE_TYPE type, u8* newData) {
    const int lw = log2Of(width), lh = log2Of(height);
    if (lw < 0 || lh < 0 || width != 1u << lw || height != 1u << lh) return false;
    // The header keeps four bits for each log2 and for the level count.
    if (lw > 15 || lh > 15 || levels == 0 || levels > 15) return false;
    const int gpu = WiiFormat(type);
    if (gpu < 0) return false;
    // Only the exchange bit survives; bits 0-7 and the render-target bit are cleared.
    format = (format & kExchange) | (u32)gpu << kFormatShift | levels << kLevelsShift | (u32)lw << kLog2WidthShift |
              (u32)lh << kLog2HeightShift;
    validObj = false;
    data = newData;
    texdata = tlutdata = nullptr;
    dirty = false;
    preswizzled = false;
    lAssertReport(((uintptr_t)newData & (32 - 1)) == 0, "SetHeader", "lrtextureresourcewii.cpp", 621,
                  "((data & (32-1)) == 0)");
    return true;
}

u32 lrTextureResourceWII::CalculateTableSize() const {
    return GetGPUFormat() == LR_WII_TF_C8 ? kColourTableSize : 0;
}

u8* lrTextureResourceWII::GetTableData() const {
    return GetGPUFormat() == LR_WII_TF_C8 ? roundUp32(data) : nullptr;
}

u32 lrTextureResourceWII::GetLevelSize(u32 level) const {
    const u64 pixels = ((u64)GetWidth() * GetHeight()) >> (2 * level);
    return (u32)(pixels * lImage::BitsPerPixel(ImageType(GetGPUFormat())) / 8);
}

u32 lrTextureResourceWII::GetBlockSize() const {
    u32 size = CalculateTableSize();
    for (u32 i = 0; i < GetLevels(); ++i) size += GetLevelSize(i);
    return size;
}

u8* lrTextureResourceWII::GetMipMapData(u32 level) const {
    u8* p = roundUp32(data) + CalculateTableSize();
    for (u32 i = 0; i < level; ++i) p += GetLevelSize(i);
    return p;
}

bool lrTextureResourceWII::GetMipMapLevel(u32 level, lrTextureResourceLevel& out) const {
    if (level >= GetLevels()) return false;
    const u32 tableSize = CalculateTableSize();
    out.data = data + tableSize;
    for (u32 i = 0; i < level; ++i) out.data += GetLevelSize(i);
    out.dataSize = GetLevelSize(level);
    out.tableSize = tableSize;
    out.table = tableSize ? data : nullptr;
    out.width = GetWidth() >> level;
    out.height = GetHeight() >> level;
    out.type = ImageType(GetGPUFormat());
    out.pitch = out.width * lImage::BitsPerPixel(out.type) / 8;
    return true;
}

void lrTextureResourceWII::Dirty() {
    dirty = true;
    cacheId.Release();
}

} // namespace Tarko_lib
