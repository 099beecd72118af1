// THP decoding on the host: pictures with libjpeg-turbo, sound in our own PCM layout. See thp.h.
#include "sdk/thp.h"

#include <stdlib.h>
#include <string.h>
#include <turbojpeg.h>

namespace {

// One decompressor and one linear scratch picture per thread, released when the thread ends.
struct Decoder {
    tjhandle handle = nullptr;
    u8* scratch = nullptr;
    size_t scratchSize = 0;

    ~Decoder() {
        if (handle) tjDestroy(handle);
        free(scratch);
    }
    // The buffer only grows, so a thread keeps the size of its largest picture. If realloc fails,
    // the old block and its size stay as they were, and a later picture that fits can still be
    // decoded.
    bool reserve(size_t bytes) {
        if (bytes <= scratchSize) return true;
        u8* grown = (u8*)realloc(scratch, bytes);
        if (!grown) return false;
        scratch = grown;
        scratchSize = bytes;
        return true;
    }
};

// THPInit readies the calling thread's decoder alone; on any other thread THPVideoDecode creates
// the handle at its first picture.
thread_local Decoder tl_decoder;

// Rows of width bytes into 8x4 tiles of 32 bytes.
void tileI8(const u8* src, u32 width, u32 height, u8* dst) {
    // Width must be a multiple of 8 and height of 4, since whole tiles are copied with no check at
    // the edges.
    for (u32 ty = 0; ty < height; ty += 4) {
        for (u32 tx = 0; tx < width; tx += 8) {
            for (u32 r = 0; r < 4; ++r) {
                memcpy(dst, src + (size_t)(ty + r) * width + tx, 8);
                dst += 8;
            }
        }
    }
}

// The first byte is widened before the shift, because a value of 0x80 or more would not fit a
// signed int.
inline u32 be32(const u8* p) { return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3]; }
inline u16 be16(const u8* p) { return (u16)(p[0] << 8 | p[1]); }

} // namespace

extern "C" {

BOOL THPInit(void) {
    if (!tl_decoder.handle) tl_decoder.handle = tjInitDecompress();
    return tl_decoder.handle ? TRUE : FALSE;
}

s32 THPVideoDecode(const void* file, u32 size, u8* tileY, u8* tileU, u8* tileV, u32 width, u32 height, void*) {
    if (!file || !size || !tileY || !tileU || !tileV) return THP_VIDEO_ERROR_ARGUMENT;
    // Multiples of 16 and 8 leave the half-size colour planes in whole 8x4 tiles: a 16x8 picture
    // has 8x4 planes, one tile each.
    if (!width || !height || width % 16 || height % 8 || width > 4096 || height > 4096) return THP_VIDEO_ERROR_ARGUMENT;
    Decoder& d = tl_decoder;
    if (!d.handle && !(d.handle = tjInitDecompress())) return THP_VIDEO_ERROR_DATA;

    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(d.handle, (const unsigned char*)file, size, &w, &h, &subsampling, &colourspace) != 0) {
        return THP_VIDEO_ERROR_DATA;
    }
    if (subsampling != TJSAMP_420 || colourspace != TJCS_YCbCr) return THP_VIDEO_ERROR_FORMAT;
    if ((u32)w != width || (u32)h != height) return THP_VIDEO_ERROR_SIZE;

    const size_t lumaBytes = (size_t)width * height;
    if (!d.reserve(lumaBytes + lumaBytes / 2)) return THP_VIDEO_ERROR_DATA;
    // Y, U and V lie end to end: at 16x8 they start at 0, 128 and 160, and end at 192, one and a
    // half times the luma.
    unsigned char* planes[3] = {d.scratch, d.scratch + lumaBytes, d.scratch + lumaBytes + lumaBytes / 4};
    int strides[3] = {(int)width, (int)width / 2, (int)width / 2};
    // A warning from the decoder still leaves a picture to show, so only harder errors drop the
    // frame.
    if (tjDecompressToYUVPlanes(d.handle, (const unsigned char*)file, size, planes, (int)width, strides, (int)height,
                                0) != 0 &&
        tjGetErrorCode(d.handle) != TJERR_WARNING) {
        return THP_VIDEO_ERROR_DATA;
    }
    tileI8(planes[0], width, height, tileY);
    tileI8(planes[1], width / 2, height / 2, tileU);
    tileI8(planes[2], width / 2, height / 2, tileV);
    return THP_VIDEO_OK;
}

u32 THPAudioDecode(s16* audioBuffer, const u8* audioFrame, u32 size, u32 maxPairs, s32) {
    if (!audioBuffer || !audioFrame || size < THP_AUDIO_HEADER_SIZE) return 0;
    u32 pairs = be32(audioFrame);
    u32 channels = be16(audioFrame + 4);
    if (channels != 1 && channels != 2) return 0;
    // Dividing the bytes at hand avoids the overflow that multiplying the frame's own count could
    // cause. With 40 bytes after the header, stereo allows 10 pairs and mono 20; a larger claim
    // rejects the frame whole.
    if (pairs > (size - THP_AUDIO_HEADER_SIZE) / (2 * channels)) return 0;
    if (pairs > maxPairs) pairs = maxPairs;
    const u8* in = audioFrame + THP_AUDIO_HEADER_SIZE;
    for (u32 i = 0; i < pairs; ++i) {
        s16 left = (s16)be16(in);
        // Mono is doubled, so the output is interleaved stereo either way.
        s16 right = channels == 2 ? (s16)be16(in + 2) : left;
        audioBuffer[2 * i] = left;
        audioBuffer[2 * i + 1] = right;
        in += 2 * channels;
    }
    return pairs;
}

} // extern "C"
