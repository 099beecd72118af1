// Linear pixels into the GPU's tiled texture layouts.
#include "tarko/render/lrtextureconvert.h"

#include <string.h>

namespace Tarko_lib {

namespace {

constexpr u32 tiles(u32 size, u32 tile) { return (size + tile - 1) / tile; }

// Walks the tiles of a width x height image with tiles of tileW x tileH pixels, calling
// row(tileIndex, y0 + r, x0, count, r) for each row r of a tile that lies inside the image;
// count is the number of pixels of that row inside the image.
template <class RowFn>
void forEachTileRow(u32 width, u32 height, u32 tileW, u32 tileH, RowFn row) {
    u32 tile = 0;
    for (u32 y0 = 0; y0 < height; y0 += tileH) {
        for (u32 x0 = 0; x0 < width; x0 += tileW, ++tile) {
            const u32 count = width - x0 < tileW ? width - x0 : tileW;
            for (u32 r = 0; r < tileH && y0 + r < height; ++r) row(tile, y0 + r, x0, count, r);
        }
    }
}

} // namespace

u32 TiledSize32(u32 width, u32 height) { return tiles(width, 4) * tiles(height, 4) * 64; }
u32 TiledSize16(u32 width, u32 height) { return tiles(width, 4) * tiles(height, 4) * 32; }
u32 TiledSize8(u32 width, u32 height) { return tiles(width, 8) * tiles(height, 4) * 32; }

void ConvertImage32(const u8* src, u32 width, u32 height, u8* dst) {
    forEachTileRow(width, height, 4, 4, [&](u32 tile, u32 y, u32 x0, u32 count, u32 r) {
        u8* ar = dst + (size_t)tile * 64 + r * 8;
        u8* gb = ar + 32;
        const u8* s = src + ((size_t)y * width + x0) * 4;
        for (u32 i = 0; i < count; ++i, s += 4) {
            ar[i * 2] = s[0];
            ar[i * 2 + 1] = s[1];
            gb[i * 2] = s[2];
            gb[i * 2 + 1] = s[3];
        }
    });
}

void ConvertImage16(const u8* src, u32 width, u32 height, u8* dst, bool exchange) {
    forEachTileRow(width, height, 4, 4, [&](u32 tile, u32 y, u32 x0, u32 count, u32 r) {
        u8* d = dst + (size_t)tile * 32 + r * 8;
        const u8* s = src + ((size_t)y * width + x0) * 2;
        for (u32 i = 0; i < count; ++i) {
            u16 w = (u16)(s[i * 2] << 8 | s[i * 2 + 1]);
            if (!exchange) w = (u16)((w & 0x07E0u) | (w >> 11) | ((w & 0x1Fu) << 11));
            d[i * 2] = (u8)(w >> 8);
            d[i * 2 + 1] = (u8)w;
        }
    });
}

void ConvertImageCI8(const u8* src, u32 width, u32 height, u8* dst) {
    forEachTileRow(width, height, 8, 4, [&](u32 tile, u32 y, u32 x0, u32 count, u32 r) {
        memcpy(dst + (size_t)tile * 32 + r * 8, src + (size_t)y * width + x0, count);
    });
}

} // namespace Tarko_lib
