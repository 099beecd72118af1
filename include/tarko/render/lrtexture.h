// Textures: a packed header, one memory block (an optional colour table, then the pixel
// levels) and the GPU objects built from them. A texture is created empty for a size and an
// image type, its owner writes the pixels and marks it dirty, and lRender::SetTextureResource
// converts it into the GPU's tiled layout the first time it is bound after a change. Shared
// through RcPtr.
#pragma once
#include "sdk/gx.h"
#include "tarko/render/limage.h"
#include "tarko/render/lresource.h"
#include "tarko/render/lrmemcache.h"

namespace Tarko_lib {

// GPU texture formats the renderer uses.
enum : u32 {
    LR_WII_TF_RGB565 = 4,
    LR_WII_TF_RGBA8 = 6,
    LR_WII_TF_C8 = 9,  // paletted, with a 256-entry RGB5A3 colour table
};

struct lrTextureResourceLevel {
    u8* data = nullptr;
    u32 dataSize = 0;
    u8* table = nullptr;
    u32 tableSize = 0;
    lIMAGE_TYPE type = L_IMAGE_UNKNOWN;
    u32 width = 0;
    u32 height = 0;
    u32 pitch = 0;
};

class lrTextureResourceWII : public lResource {
public:
    // Header word layout.
    static constexpr u32 kFormatShift = 22;       // bits 22-31: GPU texture format
    static constexpr u32 kLevelsShift = 18;       // bits 18-21: number of levels
    static constexpr u32 kLog2WidthShift = 14;    // bits 14-17
    static constexpr u32 kLog2HeightShift = 10;   // bits 10-13
    static constexpr u32 kRenderTarget = 1u << 9;
    static constexpr u32 kExchange = 1u << 8;     // 16-bit pixels are copied without swapping red and blue
    static constexpr u32 kColourTableSize = 512;  // 256 RGB5A3 entries

    // A texture with its header set and its block allocated, count 0. Null for an image type
    // the GPU path refuses, for sizes that are not powers of two, for 0 or more than 15 levels,
    // and when texture memory is exhausted (logged).
    static lrTextureResourceWII* CreateTexture(u32 width, u32 height, u32 levels, lIMAGE_TYPE type);

    lrTextureResourceWII() = default;
    ~lrTextureResourceWII() override;

    // Fills the header and forgets any GPU object. False for sizes that are not powers of two,
    // a level count outside 1 to 15, or a refused type; the texture is then left as it was.
    bool SetHeader(u32 width, u32 height, u32 levels, lIMAGE_TYPE type, u8* data);

    u8* GetTableData() const;
    u32 CalculateTableSize() const;
    u8* GetMipMapData(u32 level) const;
    bool GetMipMapLevel(u32 level, lrTextureResourceLevel& out) const;
    // Marks the pixels changed: the next bind converts them again.
    void Dirty();

    u32 GetGPUFormat() const { return format >> kFormatShift; }
    u32 GetLevels() const { return (format >> kLevelsShift) & 0xF; }
    u32 GetWidth() const { return 1u << ((format >> kLog2WidthShift) & 0xF); }
    u32 GetHeight() const { return 1u << ((format >> kLog2HeightShift) & 0xF); }
    // Bytes of one level, and of the block (table and every level).
    u32 GetLevelSize(u32 level) const;
    u32 GetBlockSize() const;

    // The GPU format for an image type; -1 when refused.
    static int WiiFormat(lIMAGE_TYPE type);
    // The first image type with that GPU format; L_IMAGE_UNKNOWN when none.
    static lIMAGE_TYPE ImageType(u32 gpuFormat);

    u32 format = 0;
    u8* data = nullptr;
    lrCacheIdWII cacheId;
    bool dirty = false;
    bool validObj = false;
    bool preswizzled = false;
    GXTexObj texObj = {};
    GXTlutObj tlutObj = {};
    u8* texdata = nullptr;
    u8* tlutdata = nullptr;
};

} // namespace Tarko_lib
