// Sound files for tests, made with the tools' encoders.
#pragma once
#include <math.h>

#include <vector>

#include "qtools/dsp_adpcm.h"
#include "qtools/ogg_vorbis.h"
#include "tarko/audio/lsound.h"
#include "tarko/io/lmemoryiostream.h"

// A DSP-ADPCM sound of n samples of a steady tone, loaded through the engine's loader.
inline Tarko_lib::lSound* loadToneDsp(size_t n, const char* name = "tone.dsp", unsigned rate = 32000) {
    std::vector<int16_t> pcm(n);
    for (size_t i = 0; i < n; ++i) pcm[i] = (int16_t)lround(8000 * sin(2 * M_PI * 500 * (double)i / rate));
    qtools::Bytes file = qtools::dspAdpcmEncode(pcm, rate);
    Tarko_lib::lMemoryIOStream stream(file.data(), (u32)file.size(), L_IO_ACCESS_READ);
    return Tarko_lib::lSound::Import(&stream, name);
}

// A short stereo cue: a rising tone on the left, a falling one on the right.
inline qtools::Bytes makeOggCue(double seconds, unsigned rate = 32000) {
    qtools::Pcm16 sound;
    sound.channels = 2;
    sound.rate = rate;
    size_t n = (size_t)(seconds * rate);
    for (size_t i = 0; i < n; ++i) {
        double t = (double)i / rate;
        sound.samples.push_back((int16_t)lround(9000 * sin(2 * M_PI * (300 + 200 * t) * t)));
        sound.samples.push_back((int16_t)lround(9000 * sin(2 * M_PI * (700 - 200 * t) * t)));
    }
    return qtools::oggVorbisEncode(sound, 0.3f);
}

// A short mono cue (22050 Hz) whose setup header has one digit changed, with its page checksums
// made good again: the stream opens, but its first read answers a decode error that is not a
// hole, and decoding it again from the start (as a looping stream would) divides by zero inside
// the decoder. ok tells whether the encoder still gave the bytes the change was made for.
inline qtools::Bytes makeUndecodableOggCue(bool* ok) {
    qtools::Pcm16 cue;
    cue.channels = 1;
    cue.rate = 22050;
    for (int i = 0; i < 3000; ++i) cue.samples.push_back((int16_t)lround(7000 * sin(i * 0.05)));
    qtools::Bytes file = qtools::oggVorbisEncode(cue, 0.1f);
    constexpr size_t kDigit = 1233;
    *ok = file.size() > kDigit && file[kDigit] == '1';
    if (*ok) file[kDigit] = '0';
    qtools::oggSetPageChecksums(file);
    return file;
}
