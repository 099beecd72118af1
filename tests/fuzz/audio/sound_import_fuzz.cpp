// The sample-file loaders. The first byte picks the file's ending, the rest is the file. A DSP
// sound that loads is also played for a few blocks: the device follows the addresses of its
// header, so the loader's checks are what keep the DSP inside the sound.
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "audio_internal.h"
#include "fuzz_support.h"
#include "sdk/ai.h"
#include "tarko/audio/laudio.h"
#include "tarko/audio/lsound.h"
#include "tarko/io/lmemoryiostream.h"

using namespace Tarko_lib;

namespace {

const char* const kNames[] = {"f.dsp", "f.wav", "f.ads", "f.vag", "f.vb", "f.swav"};

u32 be32(const u8* p) { return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3]; }

void playBriefly(lSound* sound) {
    lAudioChannel h = lAudio::Play(sound, lAudio::GetChannel(0), L_AUDIO_PLAY_LOOP);
    s16 block[AI_BLOCK_PAIRS * 2];
    for (int i = 0; i < 4; ++i) sdkhost::internal::aiRunBlock(block);
    lAudio::ChannelStop(h);
    sdkhost::internal::aiRunBlock(block);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lAudio::Init();
    lAudio::DeviceCreate(0, 0, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* name = kNames[data[0] % 6];
    quorlinfuzz::ArenaLeakCheck leaks;
    lMemoryIOStream stream((void*)(data + 1), (u32)(size - 1), L_IO_ACCESS_READ);
    lSound* sound = lSound::Import(&stream, name);
    if (!sound) return 0;
    quorlinfuzz::expect(sound->Frequency() > 0 && sound->Frequency() <= 192000, "a loaded sound has a rate the mixer plays");
    quorlinfuzz::expect(sound->m_dataSize <= size, "a loaded sound holds no more than its file");
    quorlinfuzz::expect(isfinite(sound->Length()), "a loaded sound has a finite length");
    if (sound->DataType() == L_SAMPLE_DATA_DSP_ADPCM) {
        const u8* h = (const u8*)sound->GetData();
        const u32 nibbles = (sound->m_dataSize - kDspHeaderSize) * 2;
        quorlinfuzz::expect(be32(h + 16) < nibbles && be32(h + 20) < nibbles && be32(h + 24) < nibbles,
                            "a DSP sound's addresses lie in its data");
        playBriefly(sound);
    }
    delete sound;
    return 0;
}
