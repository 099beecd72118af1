// Linear pixels into the GPU's tiled layouts, read back by an independent untiler.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tarko/render/lrtextureconvert.h"

using namespace Tarko_lib;

namespace {

constexpr u8 kUntouched = 0xCD;

// Where pixel (x, y) of a width-wide image lives in a tiled layout of tw x th tiles of
// bytesPerPixel: the byte offset of the pixel's first byte (for 32-bit pixels, of its A/R
// pair; the G/B pair is 32 bytes further).
size_t tiledOffset(u32 x, u32 y, u32 width, u32 tw, u32 th, u32 bytesPerPixel, u32 tileBytes) {
    const u32 tilesAcross = (width + tw - 1) / tw;
    const u32 tile = (y / th) * tilesAcross + x / tw;
    const u32 inTile = (y % th) * tw + x % tw;
    return (size_t)tile * tileBytes + inTile * bytesPerPixel;
}

std::vector<u8> randomBytes(size_t n, u32 seed) {
    std::mt19937 gen(seed);
    std::vector<u8> v(n);
    for (u8& b : v) b = (u8)gen();
    return v;
}

struct Size {
    u32 w, h;
};
// Whole tiles, partial tiles on either edge, and single rows and columns.
const Size kSizes[] = {{4, 4}, {8, 8}, {16, 4}, {5, 3}, {13, 7}, {1, 1}, {1, 9}, {9, 1}, {64, 32}};

TEST(TextureConvert, Rgba8RoundTripKeepsBytesAndWritesOnlyTheImage) {
    for (const Size& s : kSizes) {
        const std::vector<u8> src = randomBytes((size_t)s.w * s.h * 4, s.w * 31 + s.h);
        std::vector<u8> dst(TiledSize32(s.w, s.h), kUntouched);
        ConvertImage32(src.data(), s.w, s.h, dst.data());
        std::vector<bool> written(dst.size(), false);
        for (u32 y = 0; y < s.h; ++y) {
            for (u32 x = 0; x < s.w; ++x) {
                const size_t ar = tiledOffset(x, y, s.w, 4, 4, 2, 64);
                const u8* p = &src[((size_t)y * s.w + x) * 4];
                ASSERT_EQ(dst[ar], p[0]);
                ASSERT_EQ(dst[ar + 1], p[1]);
                ASSERT_EQ(dst[ar + 32], p[2]);
                ASSERT_EQ(dst[ar + 33], p[3]);
                written[ar] = written[ar + 1] = written[ar + 32] = written[ar + 33] = true;
            }
        }
        for (size_t i = 0; i < dst.size(); ++i) {
            if (!written[i]) {
                ASSERT_EQ(dst[i], kUntouched) << s.w << "x" << s.h << " byte " << i;
            }
        }
    }
}

TEST(TextureConvert, Rgba8TileHoldsAlphaRedPairsThenGreenBluePairs) {
    u8 src[16 * 4];
    for (int i = 0; i < 16; ++i) {
        src[i * 4] = (u8)i;
        src[i * 4 + 1] = (u8)(0x10 + i);
        src[i * 4 + 2] = (u8)(0x20 + i);
        src[i * 4 + 3] = (u8)(0x30 + i);
    }
    u8 dst[64];
    ConvertImage32(src, 4, 4, dst);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(dst[i * 2], i);
        EXPECT_EQ(dst[i * 2 + 1], 0x10 + i);
        EXPECT_EQ(dst[32 + i * 2], 0x20 + i);
        EXPECT_EQ(dst[32 + i * 2 + 1], 0x30 + i);
    }
}

TEST(TextureConvert, Rgb565RoundTripSwapsRedAndBlueUnlessExchanged) {
    for (bool exchange : {false, true}) {
        for (const Size& s : kSizes) {
            const std::vector<u8> src = randomBytes((size_t)s.w * s.h * 2, s.w * 17 + s.h + exchange);
            std::vector<u8> dst(TiledSize16(s.w, s.h), kUntouched);
            ConvertImage16(src.data(), s.w, s.h, dst.data(), exchange);
            size_t writtenBytes = 0;
            for (u32 y = 0; y < s.h; ++y) {
                for (u32 x = 0; x < s.w; ++x) {
                    const size_t o = tiledOffset(x, y, s.w, 4, 4, 2, 32);
                    const u8* p = &src[((size_t)y * s.w + x) * 2];
                    const u16 in = (u16)(p[0] << 8 | p[1]);
                    const u16 out = (u16)(dst[o] << 8 | dst[o + 1]);
                    const u16 expected =
                        exchange ? in : (u16)(((in & 0x1F) << 11) | (in & 0x7E0) | ((in >> 11) & 0x1F));
                    ASSERT_EQ(out, expected) << s.w << "x" << s.h << " at " << x << "," << y;
                    writtenBytes += 2;
                }
            }
            size_t untouched = 0;
            for (u8 b : dst) untouched += b == kUntouched;
            EXPECT_GE(untouched, dst.size() - writtenBytes);
        }
    }
    // Pure red in blue-green-red order becomes the GPU's red.
    const u8 red[2] = {0x00, 0x1F};
    u8 out[32];
    ConvertImage16(red, 1, 1, out, false);
    EXPECT_EQ(out[0], 0xF8);
    EXPECT_EQ(out[1], 0x00);
}

// Palette indices and intensities share the 8x4 byte tiles.
TEST(TextureConvert, ByteTilesRoundTrip) {
    for (const Size& s : kSizes) {
        const std::vector<u8> src = randomBytes((size_t)s.w * s.h, s.w * 7 + s.h);
        std::vector<u8> dst(TiledSize8(s.w, s.h), kUntouched);
        ConvertImageCI8(src.data(), s.w, s.h, dst.data());
        for (u32 y = 0; y < s.h; ++y)
            for (u32 x = 0; x < s.w; ++x)
                ASSERT_EQ(dst[tiledOffset(x, y, s.w, 8, 4, 1, 32)], src[(size_t)y * s.w + x]);
        if (s.w % 8) {
            // The first tile row's last tile has columns beyond the image: left alone.
            EXPECT_EQ(dst[tiledOffset(s.w - 1, 0, s.w, 8, 4, 1, 32) + 1], kUntouched);
        }
    }
}

TEST(TextureConvert, TiledSizesRoundUpToWholeTiles) {
    EXPECT_EQ(TiledSize32(256, 256), 262144u);
    EXPECT_EQ(TiledSize32(1, 1), 64u);
    EXPECT_EQ(TiledSize16(5, 3), 64u);
    EXPECT_EQ(TiledSize8(9, 4), 64u);
    EXPECT_EQ(TiledSize8(8, 5), 64u);
}

} // namespace
