// wav2dsp: turns a PCM WAV file into a DSP-ADPCM sound effect (mono; stereo is mixed down).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <exception>
#include <string>

#include "qtools/dsp_adpcm.h"
#include "qtools/file_bytes.h"
#include "qtools/wav.h"
#include "two_paths.h"

namespace {

void usage(FILE* to) {
    fprintf(to,
            "usage: wav2dsp [options] IN.wav OUT.dsp\n"
            "Encodes a PCM WAV file (8 or 16 bits; several channels are averaged to one) as a\n"
            "DSP-ADPCM sound at the WAV's own rate.\n"
            "  --loop             loop the whole sound\n"
            "  --loop-start N     loop from sample N (implies --loop)\n"
            "  --loop-end N       to sample N, inclusive (implies --loop; default: the last)\n"
            "  --help             this text\n");
}

// A null or empty text is refused before parsing, and a leading minus because strtoul would wrap
// it into a large positive number. A false answer can still have changed the output.
bool parseCount(const char* text, unsigned long* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    *out = strtoul(text, &end, 10);
    return *end == '\0' && text[0] != '-';
}

} // namespace

int main(int argc, char** argv) {
    qtools::DspLoop loop;
    // The default loop end is the last sample, which is unknown until the WAV is read, so this
    // remembers whether the command line gave one.
    bool endGiven = false;
    const char* paths[2] = {nullptr, nullptr};
    int npaths = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        unsigned long n = 0;
        if (!strcmp(a, "--help") || !strcmp(a, "-h")) {
            usage(stdout);
            return 0;
        } else if (!strcmp(a, "--loop")) {
            loop.enabled = true;
        } else if (!strcmp(a, "--loop-start") || !strcmp(a, "--loop-end")) {
            // The limit is tested before the value is narrowed to 32 bits, so the casts below lose
            // nothing.
            if (i + 1 >= argc || !parseCount(argv[i + 1], &n) || n > 0x7FFFFFF) {
                fprintf(stderr, "wav2dsp: %s wants a sample number\n", a);
                return 2;
            }
            loop.enabled = true;
            // Index 7 is the first letter after "--loop-", which is s for --loop-start and e for
            // --loop-end.
            if (a[7] == 's') {
                loop.start = (std::uint32_t)n;
            } else {
                loop.end = (std::uint32_t)n;
                endGiven = true;
            }
            // The value was read from the next word without moving on, so it is stepped over here;
            // otherwise it would be taken as a path.
            ++i;
        } else if (!takePath("wav2dsp", a, paths, npaths, usage)) {
            return 2;
        }
    }
    if (!bothPaths(npaths, usage)) return 2;
    qtools::Bytes in;
    if (!qtools::readFileBytes(paths[0], in)) {
        fprintf(stderr, "wav2dsp: cannot read %s\n", paths[0]);
        return 1;
    }
    try {
        qtools::Pcm16 wav = qtools::wavRead(in);
        std::vector<std::int16_t> mono(wav.frames());
        for (size_t f = 0; f < mono.size(); ++f) {
            // The sum is wider than a sample because channels can exceed 16 bits together: two
            // samples of 32767 make 65534. Their average fits again.
            long sum = 0;
            for (unsigned c = 0; c < wav.channels; ++c) sum += wav.samples[f * wav.channels + c];
            // The cast keeps the division signed even where long is no wider than unsigned. It
            // rounds towards zero, so -3 and -4 average to -3.
            mono[f] = (std::int16_t)(sum / (long)wav.channels);
        }
        // The end is inclusive, so 1000 samples end at 999. An empty sound is left out because its
        // size less one would wrap to a huge number.
        if (loop.enabled && !endGiven && !mono.empty()) loop.end = (std::uint32_t)mono.size() - 1;
        qtools::Bytes out = qtools::dspAdpcmEncode(mono, wav.rate, loop);
        if (!qtools::writeFileBytes(paths[1], out)) {
            fprintf(stderr, "wav2dsp: cannot write %s\n", paths[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        // Faults thrown while decoding or encoding are reported with the input's name, since the
        // exception text need not carry it.
        fprintf(stderr, "wav2dsp: %s: %s\n", paths[0], e.what());
        return 1;
    }
    return 0;
}
