// Seeds of ogg_stream_fuzz: short cues from the tools' Ogg Vorbis encoder, mono and stereo,
// each behind its first byte (looping, read size), and a cue whose first read answers a decode
// error, looping and not.
#include <math.h>

#include "audio_fixtures.h"
#include "qtools/ogg_vorbis.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    bool ok = true;
    for (unsigned channels = 1; channels <= 2; ++channels) {
        qtools::Pcm16 cue;
        cue.channels = channels;
        cue.rate = channels == 1 ? 22050 : 32000;
        for (int i = 0; i < 3000; ++i)
            for (unsigned c = 0; c < channels; ++c) cue.samples.push_back((int16_t)lround(7000 * sin(i * (0.05 + 0.03 * c))));
        qtools::Bytes file = qtools::oggVorbisEncode(cue, 0.1f);
        for (unsigned char first : {0x00, 0x41, 0xFF}) {
            qtools::Bytes seed = {first};
            seed.insert(seed.end(), file.begin(), file.end());
            ok &= quorlinfuzz::writeSeed(argv[1], "cue" + std::to_string(channels) + "_" + std::to_string(first), seed);
        }
    }
    bool damaged = false;  // the music test tells when the encoder no longer gives those bytes
    const qtools::Bytes undecodable = makeUndecodableOggCue(&damaged);
    for (unsigned char first : {0x00, 0x41}) {
        qtools::Bytes seed = {first};
        seed.insert(seed.end(), undecodable.begin(), undecodable.end());
        ok &= quorlinfuzz::writeSeed(argv[1], "undecodable_" + std::to_string(first), seed);
    }
    return ok ? 0 : 1;
}
