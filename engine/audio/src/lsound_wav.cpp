// RIFF WAVE files, numbers little-endian: PCM, IMA-ADPCM, and both inside the extensible
// format. The chunks are walked in order; the first data chunk is taken once a format is known.
#include <string.h>

#include "lsoundload.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

using namespace lSoundLoad;

namespace {

// The tail of the sub-format identifiers of the extensible format (bytes 4-15).
const u8 kSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The format word of a format chunk, 0 when it is not one we load. Answers false for a chunk
// that cannot be read.
bool readFormat(lIOStreamSeekable* stream, u32 chunkSize, lSAMPLE_FORMAT* format, u32* rate) {
    u8 f[16];
    if (chunkSize < sizeof f || !readExact(stream, f, sizeof f)) return false;
    const u32 tag = le16(f), channels = le16(f + 2), blockAlign = le16(f + 12), bits = le16(f + 14);
    *rate = le32(f + 4);
    u32 type = 0, sampleBits = bits, container = 0;
    if (tag == 1) {
        type = L_SAMPLE_DATA_PCM_INTEGER;
        container = channels ? blockAlign / channels * 8 : 0;
    } else if (tag == 0x11) {
        type = L_SAMPLE_DATA_IMA_ADPCM;
        container = 4;
    } else if (tag == 0xFFFE) {
        u8 x[24];
        if (chunkSize < sizeof f + sizeof x || !readExact(stream, x, sizeof x)) return false;
        if (memcmp(x + 12, kSubFormatTail, sizeof kSubFormatTail) != 0) return false;
        // The sub-format's code is a format tag: PCM (1) or IMA-ADPCM (0x11).
        u32 sub = le32(x + 8);
        if (sub != 1 && sub != 0x11) {
            *format = 0;
            return true;
        }
        type = sub == 1 ? L_SAMPLE_DATA_PCM_INTEGER : L_SAMPLE_DATA_IMA_ADPCM;
        sampleBits = le16(x + 2);
        container = bits;
    } else {
        return false;
    }
    if (channels == 0 || channels > 255 || sampleBits == 0 || sampleBits > 255 || container == 0 || container > 255 ||
        !playableRate(*rate)) {
        lLogSys("WAV", "Invalid format: %d channels, %d bits in %d, %u Hz\n", (int)channels, (int)sampleBits,
                (int)container, (unsigned)*rate);
        return false;
    }
    *format = channels << 24 | sampleBits << 16 | container << 8 | type;
    return true;
}

} // namespace

lSound* lSound_WAVLoad(lIOStreamSeekable* stream) {
    u8 riff[12];
    if (!readExact(stream, riff, sizeof riff) || memcmp(riff, "RIFF", 4) != 0 || memcmp(riff + 8, "WAVE", 4) != 0)
        return nullptr;
    const u32 riffSize = le32(riff + 4);
    lSAMPLE_FORMAT format = 0;
    u32 rate = 0;
    u8* data = nullptr;
    u32 dataSize = 0;
    for (;;) {
        const int pos = stream->Tell();
        if (pos < 8 || (u32)(pos - 8) >= riffSize) break;
        u8 chunk[8];
        if (!readExact(stream, chunk, sizeof chunk)) break;
        const u32 size = le32(chunk + 4);
        const u32 left = bytesLeft(stream);
        const u32 next = (u32)pos + 8;
        if (!memcmp(chunk, "fmt ", 4)) {
            if (!readFormat(stream, size, &format, &rate)) {
                if (data) lPlatform_ReleaseFree(data);
                return nullptr;
            }
        } else if (!memcmp(chunk, "data", 4) && !data && format) {
            if (size > left || !(data = readBlock(stream, size))) {
                lLogSys("WAV", "Data chunk of %d bytes does not fit the file\n", (int)size);
                return nullptr;
            }
            dataSize = size;
        }
        // The next chunk starts after this one and its pad byte; one past the file ends the walk.
        const u64 padded = (u64)size + (size & 1);
        if (padded > left) break;
        stream->Seek((int)(next + padded), L_IO_SEEK_SET);
    }
    if (!data || !format) {
        if (data) lPlatform_ReleaseFree(data);
        return nullptr;
    }
    return makeSound(format, rate, data, dataSize);
}

} // namespace Tarko_lib
