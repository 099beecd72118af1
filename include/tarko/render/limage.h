// The engine's pixel formats: one enumeration naming every format it knows and a table
// describing each format's bit layout. Textures keep an lIMAGE_TYPE in their header and size
// their mip levels with lImage::BitsPerPixel.
#pragma once
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

enum lIMAGE_TYPE : int {
    L_IMAGE_UNKNOWN = 0,
    L_IMAGE_PAL_1 = 1,
    L_IMAGE_PAL_4 = 2,
    L_IMAGE_PAL_8 = 3,
    L_IMAGE_RGB_565 = 4,
    L_IMAGE_BGR_565 = 5,
    L_IMAGE_RGBX_4444 = 6,
    L_IMAGE_BGRX_4444 = 7,
    L_IMAGE_RGBA_4444 = 8,
    L_IMAGE_BGRA_4444 = 9,
    L_IMAGE_XRGB_4444 = 10,
    L_IMAGE_XBGR_4444 = 11,
    L_IMAGE_ARGB_4444 = 12,
    L_IMAGE_ABGR_4444 = 13,
    L_IMAGE_RGBX_5551 = 14,
    L_IMAGE_BGRX_5551 = 15,
    L_IMAGE_RGBA_5551 = 16,
    L_IMAGE_BGRA_5551 = 17,
    L_IMAGE_XRGB_1555 = 18,
    L_IMAGE_XBGR_1555 = 19,
    L_IMAGE_ARGB_1555 = 20,
    L_IMAGE_ABGR_1555 = 21,
    L_IMAGE_RGB_888 = 22,
    L_IMAGE_BGR_888 = 23,
    L_IMAGE_RGBX_8888 = 24,
    L_IMAGE_BGRX_8888 = 25,
    L_IMAGE_RGBA_8888 = 26,
    L_IMAGE_BGRA_8888 = 27,
    L_IMAGE_XRGB_8888 = 28,
    L_IMAGE_XBGR_8888 = 29,
    L_IMAGE_ARGB_8888 = 30,
    L_IMAGE_ABGR_8888 = 31,
    L_IMAGE_A_8 = 32,
    L_IMAGE_Z_16 = 33,
    L_IMAGE_Z_32 = 34,
    L_IMAGE_COMP_DXT1 = 35,
    L_IMAGE_COMP_DXT2 = 36,
    L_IMAGE_COMP_DXT3 = 37,
    L_IMAGE_COMP_DXT4 = 38,
    L_IMAGE_COMP_DXT5 = 39,
    L_IMAGE_UV_88 = 40,
    L_IMAGE_VU_88 = 41,
    L_IMAGE_Z_24_S_8 = 42,
    L_IMAGE_RGBE_8888 = 43,
    L_IMAGE_MAX = 43,  // the last valid value, not a count
};

enum lCHANNEL_TYPE : int {
    L_CHANNEL_UNKNOWN = 0,
    L_CHANNEL_X = 1,    // padding bits
    L_CHANNEL_PAL = 2,  // palette index
    L_CHANNEL_R = 3,
    L_CHANNEL_G = 4,
    L_CHANNEL_B = 5,
    L_CHANNEL_A = 6,
    L_CHANNEL_U = 7,
    L_CHANNEL_V = 8,
    L_CHANNEL_W = 9,
    L_CHANNEL_Z = 10,
    L_CHANNEL_STENCIL = 11,
    L_CHANNEL_LUMINANCE = 12,
    L_CHANNEL_EXPONENT = 13,
    L_CHANNEL_MAX = 13,
};

enum lCHANNEL_DATA : int {
    L_CHANNEL_DATA_UNKNOWN = 0,
    L_CHANNEL_DATA_UINT = 1,
    L_CHANNEL_DATA_SINT = 2,
    L_CHANNEL_DATA_FLOAT = 3,
    L_CHANNEL_DATA_MAX = 3,
};

struct UnpackPixelDataStride {
    float* data;
    u32 stride;  // in floats
};
struct PackPixelDataStride {
    const float* data;
    u32 stride;  // in floats
};
struct UnpackPixelDataStrideList {
    UnpackPixelDataStride plane[4];
};
struct PackPixelDataStrideList {
    PackPixelDataStride plane[4];
};

struct PixelFormatDescData;
typedef void (*PixelUnpackFunction)(const PixelFormatDescData& desc, const void* pixels,
                                    UnpackPixelDataStrideList& planes, int width, int height, int pitch);
typedef void (*PixelPackFunction)(const PixelFormatDescData& desc, PackPixelDataStrideList& planes, void* pixels,
                                  int width, int height, int pitch);

// One format's layout. The three arrays indexed by lCHANNEL_TYPE hold 0 for channels the
// format does not have.
struct PixelFormatDescData {
    u32 numChannels;                              // channel slots: always 4
    lCHANNEL_TYPE channelType[4];                 // most significant first; unused: L_CHANNEL_UNKNOWN
    u32 bitsPerPixel;                             // for block-compressed formats the average over a block
    u32 bitsPerChannel[L_CHANNEL_MAX + 1];
    u32 channelBitShift[L_CHANNEL_MAX + 1];       // position of the channel's lowest bit
    lCHANNEL_DATA channelData[L_CHANNEL_MAX + 1];
    u32 flags;                                    // bit 0: block-compressed
    // Conversions between packed pixels and float planes. The renderer converts texture pixels
    // with its own routines and nothing else converts, so this engine provides none: both are
    // null in every record.
    PixelUnpackFunction fPixelUnpack;
    PixelPackFunction fPixelPack;
};

enum : u32 { L_PIXELFMT_BLOCK_COMPRESSED = 1u };

class lImage {
public:
    // Bits one pixel of the format takes; 0 for L_IMAGE_UNKNOWN and any value above
    // L_IMAGE_MAX. A level's byte size is pixel count x bits per pixel, shifted right by 3.
    static unsigned int BitsPerPixel(lIMAGE_TYPE type);

    // The layout of every format, indexed by lIMAGE_TYPE.
    static const PixelFormatDescData s_fmtDesc[L_IMAGE_MAX + 1];

    u32 m_format[4] = {};
    void* m_data = nullptr;
};

} // namespace Tarko_lib
