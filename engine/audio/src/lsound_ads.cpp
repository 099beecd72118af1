// ADS files: PS-ADPCM with a "SShd" header and an "SSbd" body. Numbers in the processor's
// order.
#include <string.h>

#include "lsoundload.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

using namespace lSoundLoad;

// Checks a 32-byte header and the 8-byte body header behind it, then reads the body into a block
// that the new sound owns. Each failed check logs its cause and returns null. The block is
// allocated after the last check and readBlock frees it on a short read, so no error path here has
// anything to release.
lSound* lSound_ADSLoad(lIOStreamSeekable* stream) {
    u8 header[32];
    if (!readExact(stream, header, sizeof header)) {
        lLogSys("ADS", "Failed to read header\n");
        return nullptr;
    }
    if (memcmp(header, "SShd", 4) != 0) {
        lLogSys("ADS", "Invalid header id!\n");
        return nullptr;
    }
    if (le32(header + 4) != 24) {
        lLogSys("ADS", "Invalid header size!\n");
        return nullptr;
    }
    if (le32(header + 20) != 512) {
        lLogSys("ADS", "Error, ADS interleave is %d, must be 512\n", (int)le32(header + 20));
        return nullptr;
    }
    const u32 rate = le32(header + 12), channels = le32(header + 16);
    // The channel count has to fit the top byte of the format word, hence the limit of 255.
    if (!playableRate(rate) || channels == 0 || channels > 255) {
        lLogSys("ADS", "Invalid rate %u or channel count %d\n", (unsigned)rate, (int)channels);
        return nullptr;
    }
    u8 body[8];
    if (!readExact(stream, body, sizeof body) || memcmp(body, "SSbd", 4) != 0) {
        lLogSys("ADS", "Invalid body header id!\n");
        return nullptr;
    }
    const u32 size = le32(body + 4);
    if (size > bytesLeft(stream)) {
        lLogSys("ADS", "Body of %d bytes is larger than the file\n", (int)size);
        return nullptr;
    }
    u8* data = readBlock(stream, size);
    if (!data) {
        lLogSys("ADS", "Failed to read data\n");
        return nullptr;
    }
    // Stereo gives 0x02040408: 2 channels, 4 bits per sample, a container of 4 bits, then the data
    // type.
    return makeSound(channels << 24 | 0x040408, rate, data, size);
}

} // namespace Tarko_lib
