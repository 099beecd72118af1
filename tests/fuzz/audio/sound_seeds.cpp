// Seeds of sound_import_fuzz: one file of each format, made with the tools' writers, each
// behind the byte that picks its loader, and a DSP sound at a rate that wraps the mixer's ratio.
#include <math.h>

#include <string>
#include <vector>

#include "qtools/dsp_adpcm.h"
#include "qtools/wav.h"
#include "seed_writer.h"

// Builds every sample file in memory, puts a loader number from 0 to 5 in front with tagged, and
// writes each under its name to the folder given as the only argument. A failed write does not
// stop the loop, so the other seeds are still written and the exit code is 1; a wrong argument
// count gives 2.
int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::vector<int16_t> tone(300);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = (int16_t)lround(9000 * sin((double)i * 0.2));
    qtools::Pcm16 wav;
    wav.channels = 2;
    wav.rate = 22050;
    // With two channels these 64 values make 32 sample pairs.
    wav.samples.assign(tone.begin(), tone.begin() + 64);

    qtools::Bytes ads = {'S', 'S', 'h', 'd', 24, 0, 0, 0, 0x10, 0, 0, 0, 0x80, 0xBB, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0};
    // The padding to 32 bytes leaves 24 after the tag and size field, as that field says.
    ads.resize(32, 0);
    qtools::Bytes body = {'S', 'S', 'b', 'd', 32, 0, 0, 0};
    ads.insert(ads.end(), body.begin(), body.end());
    ads.resize(ads.size() + 32, 0x12);
    qtools::Bytes vag = {'V', 'A', 'G', 'p'};
    vag.resize(16, 0);
    qtools::putBE32(vag, 22050);
    // A 48-byte header is followed by three 16-byte blocks; the next line sets the second byte of
    // the middle one.
    vag.resize(48 + 48, 0);
    vag[48 + 16 + 1] = 1;
    qtools::Bytes swav = {'S', 'W', 'A', 'V'};
    swav.resize(24, 0);
    swav.insert(swav.end(), {1, 0, 0x40, 0x1F});
    // The fill starts at offset 28, so the last 8 bytes before offset 36 are 3 as well.
    swav.resize(36 + 40, 3);

    const std::pair<std::string, qtools::Bytes> seeds[] = {
        {"dsp", quorlinfuzz::tagged(0, qtools::dspAdpcmEncode(tone, 32000))},
        {"dsp_loop", quorlinfuzz::tagged(0, qtools::dspAdpcmEncode(tone, 16000, {true, 40, 250}))},
        {"dsp_rate_2097152000", quorlinfuzz::tagged(0, qtools::dspAdpcmEncode(tone, 2097152000u))},
        {"wav", quorlinfuzz::tagged(1, qtools::wavWrite(wav))},
        {"wav_ima", quorlinfuzz::tagged(1, qtools::riffWrite("WAVE", {{"fmt ", qtools::wavFormatChunk(0x11, 1, 8000, 256, 4)},
                                                          {"LIST", {'x'}},
                                                          {"data", qtools::Bytes(256, 0x5A)}}))},
        {"ads", quorlinfuzz::tagged(2, ads)},
        {"vag", quorlinfuzz::tagged(3, vag)},
        {"vb", quorlinfuzz::tagged(4, qtools::Bytes(64, 0x21))},
        {"swav", quorlinfuzz::tagged(5, swav)},
    };
    bool ok = true;
    for (const auto& s : seeds) ok &= quorlinfuzz::writeSeed(argv[1], s.first, s.second);
    return ok ? 0 : 1;
}
