/*
 * Checks the pixel format table that lImage keeps, and the BitsPerPixel lookup. Some tests compare
 * chosen entries with fixed numbers, and the last one walks the table and checks that the channels
 * of each uncompressed format add up to its pixel size.
 */
#include "tarko/render/limage.h"

#include <gtest/gtest.h>

using namespace Tarko_lib;

namespace {

TEST(PixelFormat, BitsPerPixelOfKnownAndUnknownTypes) {
    struct Case {
        // An int, so that values outside the enumeration, such as -1 and 1000, can be passed
        // through the cast; they must give 0 bits.
        int type;
        unsigned bits;
    } cases[] = {
        {L_IMAGE_UNKNOWN, 0},     {L_IMAGE_PAL_1, 1},       {L_IMAGE_PAL_4, 4},        {L_IMAGE_PAL_8, 8},
        {L_IMAGE_BGR_565, 16},    {L_IMAGE_ARGB_1555, 16},  {L_IMAGE_RGB_888, 24},     {L_IMAGE_BGR_888, 24},
        {L_IMAGE_ARGB_8888, 32},  {L_IMAGE_A_8, 8},         {L_IMAGE_COMP_DXT1, 4},    {L_IMAGE_COMP_DXT2, 8},
        {L_IMAGE_COMP_DXT3, 8},   {L_IMAGE_COMP_DXT4, 8},   {L_IMAGE_COMP_DXT5, 8},    {L_IMAGE_Z_24_S_8, 32},
        {L_IMAGE_RGBE_8888, 32},  {44, 0},                  {1000, 0},                 {-1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(lImage::BitsPerPixel((lIMAGE_TYPE)c.type), c.bits) << "type " << c.type;
}

TEST(PixelFormat, SubByteLevelOfOnePixelHasNoBytes) {
    // Level size is width * height * bits, shifted right by 3, which rounds down: 1 and 4 bits
    // both give 0 bytes, while a 4 by 4 DXT1 block gives 64 >> 3 = 8.
    EXPECT_EQ((1u * 1u * lImage::BitsPerPixel(L_IMAGE_PAL_1)) >> 3, 0u);
    EXPECT_EQ((1u * 1u * lImage::BitsPerPixel(L_IMAGE_PAL_4)) >> 3, 0u);
    EXPECT_EQ((4u * 4u * lImage::BitsPerPixel(L_IMAGE_COMP_DXT1)) >> 3, 8u);
}

TEST(PixelFormat, ChannelLayouts) {
    const PixelFormatDescData& rgb565 = lImage::s_fmtDesc[L_IMAGE_RGB_565];
    EXPECT_EQ(rgb565.numChannels, 4u);
    // channelType is indexed by slot, but the bit counts, shifts and data types are indexed by the
    // channel found there.
    EXPECT_EQ(rgb565.channelType[0], L_CHANNEL_X);
    EXPECT_EQ(rgb565.bitsPerChannel[L_CHANNEL_X], 0u);
    EXPECT_EQ(rgb565.channelBitShift[L_CHANNEL_R], 11u);
    EXPECT_EQ(rgb565.bitsPerChannel[L_CHANNEL_G], 6u);
    EXPECT_EQ(rgb565.channelData[L_CHANNEL_R], L_CHANNEL_DATA_UINT);
    EXPECT_EQ(rgb565.channelData[L_CHANNEL_X], L_CHANNEL_DATA_UNKNOWN);
    EXPECT_EQ(rgb565.bitsPerChannel[L_CHANNEL_A], 0u);

    const PixelFormatDescData& xrgb = lImage::s_fmtDesc[L_IMAGE_XRGB_4444];
    EXPECT_EQ(xrgb.channelType[0], L_CHANNEL_X);
    EXPECT_EQ(xrgb.bitsPerChannel[L_CHANNEL_X], 4u);
    EXPECT_EQ(xrgb.channelBitShift[L_CHANNEL_X], 12u);

    const PixelFormatDescData& z24 = lImage::s_fmtDesc[L_IMAGE_Z_24_S_8];
    EXPECT_EQ(z24.channelType[1], L_CHANNEL_STENCIL);
    EXPECT_EQ(z24.channelType[2], L_CHANNEL_UNKNOWN);
    EXPECT_EQ(z24.channelBitShift[L_CHANNEL_Z], 8u);

    EXPECT_EQ(lImage::s_fmtDesc[L_IMAGE_COMP_DXT3].flags, 1u);
    EXPECT_EQ(lImage::s_fmtDesc[L_IMAGE_ARGB_8888].flags, 0u);
}

// Every uncompressed format's channels fit its pixel without overlapping.
TEST(PixelFormat, ChannelsOfEveryFormatFitThePixel) {
    // L_IMAGE_MAX is itself a valid index, so the table needs L_IMAGE_MAX + 1 entries.
    for (int t = 1; t <= L_IMAGE_MAX; ++t) {
        const PixelFormatDescData& d = lImage::s_fmtDesc[t];
        if (d.flags & 1) continue;
        unsigned long long used = 0;
        unsigned total = 0;
        for (int s = 0; s < 4; ++s) {
            const int ch = d.channelType[s];
            if (ch == L_CHANNEL_UNKNOWN) continue;
            const unsigned bits = d.bitsPerChannel[ch], shift = d.channelBitShift[ch];
            // Stops the test at once, before a bad shift is used for the mask below.
            ASSERT_LE(bits + shift, d.bitsPerPixel) << "type " << t;
            // A channel of 4 bits at shift 12 gives 0xF000; one with no bits gives 0 and cannot
            // overlap. The 64-bit constant keeps a 32-bit wide channel within range.
            const unsigned long long mask = bits ? ((1ull << bits) - 1) << shift : 0;
            EXPECT_EQ(used & mask, 0u) << "type " << t;
            used |= mask;
            total += bits;
        }
        // Filler bits have to be listed as a channel too, or the sum falls short of the pixel
        // size.
        EXPECT_EQ(total, d.bitsPerPixel) << "type " << t;
    }
}

} // namespace
