// The pixel-format table. Every record is built at compile time from its four slots, so the
// table is complete before any code runs (static initialisers included).
#include "tarko/render/limage.h"

namespace Tarko_lib {

namespace {

// Describes how the channels of each pixel format lie in a pixel, and answers the pixel size from
// that. A table row names up to four slots through the one-letter helpers, desc turns them into a
// record, and BitsPerPixel looks the record up by the format's number. The work is done in
// constant expressions, so nothing here changes at run time and the lookup needs no set-up call. A
// slot gives a channel, its width in bits and the position of its lowest bit.
struct Slot {
    lCHANNEL_TYPE channel;  // L_CHANNEL_UNKNOWN: the slot is unused
    u32 bits;
    u32 shift;
};

// The default for slots a row leaves out. desc recognises it by its channel, not by its width,
// because a width of 0 also occurs in used slots such as X(0, 0).
constexpr Slot kNone = {L_CHANNEL_UNKNOWN, 0, 0};
// In these helpers the shift counts from the lowest bit of the pixel value: R(5, 11) covers bits
// 11 to 15, the mask 0xF800.
constexpr Slot X(u32 bits, u32 shift) { return {L_CHANNEL_X, bits, shift}; }
constexpr Slot P(u32 bits, u32 shift) { return {L_CHANNEL_PAL, bits, shift}; }
constexpr Slot R(u32 bits, u32 shift) { return {L_CHANNEL_R, bits, shift}; }
constexpr Slot G(u32 bits, u32 shift) { return {L_CHANNEL_G, bits, shift}; }
constexpr Slot B(u32 bits, u32 shift) { return {L_CHANNEL_B, bits, shift}; }
constexpr Slot A(u32 bits, u32 shift) { return {L_CHANNEL_A, bits, shift}; }
constexpr Slot U(u32 bits, u32 shift) { return {L_CHANNEL_U, bits, shift}; }
constexpr Slot V(u32 bits, u32 shift) { return {L_CHANNEL_V, bits, shift}; }
constexpr Slot Z(u32 bits, u32 shift) { return {L_CHANNEL_Z, bits, shift}; }
constexpr Slot S(u32 bits, u32 shift) { return {L_CHANNEL_STENCIL, bits, shift}; }
constexpr Slot E(u32 bits, u32 shift) { return {L_CHANNEL_EXPONENT, bits, shift}; }

// The order of the slots is kept in channelType, while widths, shifts and data types are stored by
// channel. A reader goes from slot to channel first, and then from channel to its width and shift.
constexpr PixelFormatDescData desc(u32 bitsPerPixel, u32 flags, Slot s0 = kNone, Slot s1 = kNone, Slot s2 = kNone,
                                   Slot s3 = kNone) {
    // Zeroing the record gives channels that the format lacks a width and shift of 0, as the loop
    // below writes just the channels named in the row.
    PixelFormatDescData d{};
    // Set to 4 even for formats with one channel, so code that walks the slots has to pass over
    // those of type L_CHANNEL_UNKNOWN.
    d.numChannels = 4;
    d.bitsPerPixel = bitsPerPixel;
    d.flags = flags;
    const Slot slots[4] = {s0, s1, s2, s3};
    for (int i = 0; i < 4; ++i) {
        const Slot& s = slots[i];
        d.channelType[i] = s.channel;
        // Without this skip an unused slot would write its zeros under L_CHANNEL_UNKNOWN as if
        // that were a channel.
        if (s.channel == L_CHANNEL_UNKNOWN) continue;
        // Indexed by channel, so naming a channel twice in one row would keep the later slot's
        // numbers. An index outside the array stops the build, since the table is a constant
        // expression.
        d.bitsPerChannel[s.channel] = s.bits;
        d.channelBitShift[s.channel] = s.shift;
        // X marks padding, whose bits carry no value to interpret; the other channels are unsigned
        // integers.
        d.channelData[s.channel] = s.channel == L_CHANNEL_X ? L_CHANNEL_DATA_UNKNOWN : L_CHANNEL_DATA_UINT;
    }
    // No record has a conversion function, so code that calls through these pointers must test
    // them for null.
    d.fPixelUnpack = nullptr;
    d.fPixelPack = nullptr;
    return d;
}

constexpr u32 kBlock = L_PIXELFMT_BLOCK_COMPRESSED;

} // namespace

// Rows are found by position, so their order must match the values of lIMAGE_TYPE, and a new
// format needs its row at the same place. L_IMAGE_MAX is itself a valid index, hence the + 1. In
// the block-compressed rows bitsPerPixel is an average: a DXT1 block of 4 by 4 pixels takes 8
// bytes, which is 64 / 16 = 4 bits. Their shifts are all 0 and do not locate a channel.
constexpr PixelFormatDescData lImage::s_fmtDesc[L_IMAGE_MAX + 1] = {
    desc(0, 0),                                          // L_IMAGE_UNKNOWN
    desc(1, 0, P(1, 0)),                                 // L_IMAGE_PAL_1
    desc(4, 0, P(4, 0)),                                 // L_IMAGE_PAL_4
    desc(8, 0, P(8, 0)),                                 // L_IMAGE_PAL_8
    desc(16, 0, X(0, 0), R(5, 11), G(6, 5), B(5, 0)),    // L_IMAGE_RGB_565
    desc(16, 0, X(0, 0), B(5, 11), G(6, 5), R(5, 0)),    // L_IMAGE_BGR_565
    desc(16, 0, R(4, 12), G(4, 8), B(4, 4), X(4, 0)),    // L_IMAGE_RGBX_4444
    desc(16, 0, B(4, 12), G(4, 8), R(4, 4), X(4, 0)),    // L_IMAGE_BGRX_4444
    desc(16, 0, R(4, 12), G(4, 8), B(4, 4), A(4, 0)),    // L_IMAGE_RGBA_4444
    desc(16, 0, B(4, 12), G(4, 8), R(4, 4), A(4, 0)),    // L_IMAGE_BGRA_4444
    desc(16, 0, X(4, 12), R(4, 8), G(4, 4), B(4, 0)),    // L_IMAGE_XRGB_4444
    desc(16, 0, X(4, 12), B(4, 8), G(4, 4), R(4, 0)),    // L_IMAGE_XBGR_4444
    desc(16, 0, A(4, 12), R(4, 8), G(4, 4), B(4, 0)),    // L_IMAGE_ARGB_4444
    desc(16, 0, A(4, 12), B(4, 8), G(4, 4), R(4, 0)),    // L_IMAGE_ABGR_4444
    desc(16, 0, R(5, 11), G(5, 6), B(5, 1), X(1, 0)),    // L_IMAGE_RGBX_5551
    desc(16, 0, B(5, 11), G(5, 6), R(5, 1), X(1, 0)),    // L_IMAGE_BGRX_5551
    desc(16, 0, R(5, 11), G(5, 6), B(5, 1), A(1, 0)),    // L_IMAGE_RGBA_5551
    desc(16, 0, B(5, 11), G(5, 6), R(5, 1), A(1, 0)),    // L_IMAGE_BGRA_5551
    desc(16, 0, X(1, 15), R(5, 10), G(5, 5), B(5, 0)),   // L_IMAGE_XRGB_1555
    desc(16, 0, X(1, 15), B(5, 10), G(5, 5), R(5, 0)),   // L_IMAGE_XBGR_1555
    desc(16, 0, A(1, 15), R(5, 10), G(5, 5), B(5, 0)),   // L_IMAGE_ARGB_1555
    desc(16, 0, A(1, 15), B(5, 10), G(5, 5), R(5, 0)),   // L_IMAGE_ABGR_1555
    desc(24, 0, X(0, 0), R(8, 16), G(8, 8), B(8, 0)),    // L_IMAGE_RGB_888
    desc(24, 0, X(0, 0), B(8, 16), G(8, 8), R(8, 0)),    // L_IMAGE_BGR_888
    desc(32, 0, R(8, 24), G(8, 16), B(8, 8), X(8, 0)),   // L_IMAGE_RGBX_8888
    desc(32, 0, B(8, 24), G(8, 16), R(8, 8), X(8, 0)),   // L_IMAGE_BGRX_8888
    desc(32, 0, R(8, 24), G(8, 16), B(8, 8), A(8, 0)),   // L_IMAGE_RGBA_8888
    desc(32, 0, B(8, 24), G(8, 16), R(8, 8), A(8, 0)),   // L_IMAGE_BGRA_8888
    desc(32, 0, X(8, 24), R(8, 16), G(8, 8), B(8, 0)),   // L_IMAGE_XRGB_8888
    desc(32, 0, X(8, 24), B(8, 16), G(8, 8), R(8, 0)),   // L_IMAGE_XBGR_8888
    desc(32, 0, A(8, 24), R(8, 16), G(8, 8), B(8, 0)),   // L_IMAGE_ARGB_8888
    desc(32, 0, A(8, 24), B(8, 16), G(8, 8), R(8, 0)),   // L_IMAGE_ABGR_8888
    desc(8, 0, A(8, 0)),                                 // L_IMAGE_A_8
    desc(16, 0, Z(16, 0)),                               // L_IMAGE_Z_16
    desc(32, 0, Z(32, 0)),                               // L_IMAGE_Z_32
    desc(4, kBlock, R(5, 0), G(5, 0), B(5, 0), A(1, 0)), // L_IMAGE_COMP_DXT1
    desc(8, kBlock, R(5, 0), G(5, 0), B(5, 0), A(4, 0)), // L_IMAGE_COMP_DXT2
    desc(8, kBlock, R(5, 0), G(5, 0), B(5, 0), A(4, 0)), // L_IMAGE_COMP_DXT3
    desc(8, kBlock, R(5, 0), G(5, 0), B(5, 0), A(8, 0)), // L_IMAGE_COMP_DXT4
    desc(8, kBlock, R(5, 0), G(5, 0), B(5, 0), A(8, 0)), // L_IMAGE_COMP_DXT5
    desc(16, 0, U(8, 8), V(8, 0)),                       // L_IMAGE_UV_88
    desc(16, 0, V(8, 8), U(8, 0)),                       // L_IMAGE_VU_88
    desc(32, 0, Z(24, 8), S(8, 0)),                      // L_IMAGE_Z_24_S_8
    desc(32, 0, R(8, 24), G(8, 16), B(8, 8), E(8, 0)),   // L_IMAGE_RGBE_8888
};

// Gives 0 both for L_IMAGE_UNKNOWN and for a number outside the table, so a caller should test the
// result before dividing by it.
unsigned int lImage::BitsPerPixel(lIMAGE_TYPE type) {
    // Compared unsigned, so a negative value counts as above the last format.
    if ((u32)type > (u32)L_IMAGE_MAX) return 0;
    // A type of -1 has become 0xFFFFFFFF in the test above and does not get here, so the index
    // lies between 0 and L_IMAGE_MAX.
    return s_fmtDesc[type].bitsPerPixel;
}

} // namespace Tarko_lib
