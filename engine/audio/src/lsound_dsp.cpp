// DSP-ADPCM files: the 96-byte big-endian header stays in front of the sample data, where the
// device reads it. Every address the device will use is checked against the data here.
#include "lsoundload.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {

using namespace lSoundLoad;

lSound* lSound_DSPLoad(lIOStreamSeekable* stream) {
    u32 size = stream->Length();
    if (size < kDspHeaderSize) {
        lLogSys("DSP", "File too short for its header: %d bytes.\n", (int)size);
        return nullptr;
    }
    u8* data = (u8*)lPlatform_ReleaseAlloc(L_MEM_AUDIO, size);
    if (!data) {
        lLogSys("DSP", "Failed to allocate memory.\n");
        return nullptr;
    }
    if (!readExact(stream, data, size)) {
        lLogSys("DSP", "Failed to read data.\n");
        lPlatform_ReleaseFree(data);
        return nullptr;
    }
    const u32 samples = be32(data), rate = be32(data + 8);
    lLogSys("DSP", "Samples: %d\n", (int)samples);
    lLogSys("DSP", "Rate: %u\n", (unsigned)rate);
    const char* fault = nullptr;
    const u32 nibbles = (size - kDspHeaderSize) * 2;
    const u32 loopStart = be32(data + 16), loopEnd = be32(data + 20), initial = be32(data + 24);
    if (!playableRate(rate)) {
        fault = "Invalid rate.\n";
    } else if (be16(data + 14) != 0) {
        fault = "Not ADPCM data.\n";
    } else if (loopStart >= nibbles || loopEnd >= nibbles || initial >= nibbles) {
        fault = "An address lies outside the sample data.\n";
    } else if (initial > loopEnd || loopStart > loopEnd || (loopEnd & 15) < 2) {
        // The decoder runs from the initial (or loop) address up to the end address, which
        // must be a sample, not a frame header, for it ever to be reached.
        fault = "The end address is not a sample after the start.\n";
    }
    if (fault) {
        lLogSys("DSP", "%s", fault);
        lPlatform_ReleaseFree(data);
        return nullptr;
    }
    lLogSys("DSP", "Length: %.2fsec\n", (double)samples / rate);
    lSound* sound = makeSound(L_SAMPLE_DSP_ADPCM_1CH, rate, data, size);
    lLogSys("DSP", "Sound->Length: %.2fsec\n", (double)sound->Length());
    return sound;
}

} // namespace Tarko_lib
