// VB files: raw PS-ADPCM with no header, at 25000 Hz.
#include "lsoundload.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

using namespace lSoundLoad;

lSound* lSound_VBLoad(lIOStreamSeekable* stream) {
    const u32 size = bytesLeft(stream);
    lLogSys("VB", "Data (from file size): %d\n", (int)size);
    if (size == 0) return nullptr;
    u8* data = readBlock(stream, size);
    if (!data) return nullptr;
    return makeSound(L_SAMPLE_VAG_ADPCM_1CH, 25000, data, size);
}

} // namespace Tarko_lib
