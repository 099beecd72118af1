// SWAV files: a 16-byte file header, an 8-byte block header and 12 bytes of wave information
// (type at 0, the rate as a u16 at 2, in the processor's order), then the samples.
#include "lsoundload.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

using namespace lSoundLoad;

lSound* lSound_SWAVLoad(lIOStreamSeekable* stream) {
    lLogSys("SWAV", "lSound_SWAVLoad: Load\n");
    u8 header[36];
    if (!readExact(stream, header, sizeof header)) {
        lLogSys("SWAV", "lSound_SWAVLoad: File too short\n");
        return nullptr;
    }
    const u8* info = header + 24;
    lSAMPLE_FORMAT format;
    switch (info[0]) {
    case 0: format = L_SAMPLE_PCM_I8_1CH; break;
    case 1: format = L_SAMPLE_PCM_I16_1CH; break;
    case 2: format = L_SAMPLE_IMA_ADPCM_1CH; break;
    default: lLogSys("SWAV", "lSound_SWAVLoad: Unknown format %d\n", info[0]); return nullptr;
    }
    const u32 rate = le16(info + 2);
    if (!playableRate(rate)) {
        lLogSys("SWAV", "lSound_SWAVLoad: Invalid rate %u\n", (unsigned)rate);
        return nullptr;
    }
    const u32 size = bytesLeft(stream);
    lLogSys("SWAV", "lSound_SWAVLoad: %d bytes, type %d\n", (int)size, info[0]);
    u8* data = readBlock(stream, size);
    if (!data) return nullptr;
    return makeSound(format, rate, data, size);
}

} // namespace Tarko_lib
