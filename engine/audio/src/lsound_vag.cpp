// VAG files: a 48-byte "VAGp" header (the rate big-endian at 16), then PS-ADPCM data.
#include <string.h>

#include "lsoundload.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

using namespace lSoundLoad;

// Loads a mono sound by checking the header's id and rate, then taking the rest of the stream as
// sample data that the new sound owns.
lSound* lSound_VAGLoad(lIOStreamSeekable* stream) {
    u8 header[48];
    if (!readExact(stream, header, sizeof header) || memcmp(header, "VAGp", 4) != 0) {
        lLogSys("VAG", "Invalid VAG header.\n");
        return nullptr;
    }
    const u32 rate = be32(header + 16);
    if (!playableRate(rate)) {
        lLogSys("VAG", "Invalid rate %u.\n", (unsigned)rate);
        return nullptr;
    }
    // The size comes from the stream, not from a header field; SetHeader later cuts off what
    // follows the end block.
    const u32 size = bytesLeft(stream);
    u8* data = readBlock(stream, size);
    if (!data) {
        lLogSys("VAG", "Failed to read data.\n");
        return nullptr;
    }
    return makeSound(L_SAMPLE_VAG_ADPCM_1CH, rate, data, size);
}

} // namespace Tarko_lib
