// mkthp: makes a THP movie from PNG pictures and WAV sound.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <exception>
#include <string>
#include <vector>

#include "qtools/file_bytes.h"
#include "qtools/thp_writer.h"

namespace {

// Makes a THP movie from PNG pictures and optional WAV tracks. main sorts the command line into
// settings, sounds and paths, loads the pictures and then the sounds into one ThpMovie, and has
// qtools::writeThp turn it into bytes that are written in one go. The first path is the output and
// the rest are frames in playing order. Bad arguments give status 2, files that can't be read,
// converted or written 1.
void usage(FILE* to) {
    fprintf(to,
            "usage: mkthp [options] OUT.thp FRAME.png...\n"
            "Makes a THP movie of the pictures, in the order given (all of one size, width a\n"
            "multiple of 16 and height of 8), each stored as a JPEG in YCbCr 4:2:0.\n"
            "  --rate FPS       pictures a second (default 29.97)\n"
            "  --sound IN.wav   a sound track (PCM WAV, mono or stereo, resampled to 32 kHz);\n"
            "                   give it again for more tracks, all mono or all stereo\n"
            "  --quality N      JPEG quality, 1 to 100 (default 85)\n"
            "  --no-offsets     leave out the frame-offset table (the movie then plays from its\n"
            "                   first frame only)\n"
            "  --help           this text\n");
}

} // namespace

int main(int argc, char** argv) {
    qtools::ThpMovie movie;
    // Both lists hold pointers into argv, which outlives them, so no text is copied.
    std::vector<const char*> sounds;
    std::vector<const char*> paths;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!strcmp(a, "--help") || !strcmp(a, "-h")) {
            usage(stdout);
            return 0;
        } else if (!strcmp(a, "--rate") || !strcmp(a, "--quality") || !strcmp(a, "--sound")) {
            if (i + 1 >= argc) {
                fprintf(stderr, "mkthp: %s wants a value\n", a);
                return 2;
            }
            const char* v = argv[++i];
            char* end = nullptr;
            if (!strcmp(a, "--sound")) {
                sounds.push_back(v);
            } else if (!strcmp(a, "--rate")) {
                movie.frameRate = strtof(v, &end);
                // Written as !(x > 0) so that "nan" is refused too, as a comparison with it is
                // false; isfinite turns away "inf". An empty value parses as 0 and fails the same
                // test.
                if (*end || !(movie.frameRate > 0) || !isfinite(movie.frameRate)) {
                    fprintf(stderr, "mkthp: --rate wants a positive number\n");
                    return 2;
                }
            } else {
                long q = strtol(v, &end, 10);
                // "85%" is refused by *end, and an empty value, read as 0, by the range.
                if (*end || q < 1 || q > 100) {
                    fprintf(stderr, "mkthp: --quality wants 1 to 100\n");
                    return 2;
                }
                movie.quality = (int)q;
            }
        } else if (!strcmp(a, "--no-offsets")) {
            movie.offsetTable = false;
        } else if (a[0] == '-' && a[1]) {
            fprintf(stderr, "mkthp: unknown option %s\n", a);
            usage(stderr);
            return 2;
        } else {
            paths.push_back(a);
        }
    }
    // At least the output and one picture are needed.
    if (paths.size() < 2) {
        usage(stderr);
        return 2;
    }
    // Follows the file being worked on, so that the handler at the end can name it when an
    // exception arrives.
    const char* current = paths[0];
    try {
        // Starts at 1 because paths[0] is the output.
        for (size_t i = 1; i < paths.size(); ++i) {
            current = paths[i];
            movie.frames.push_back(qtools::loadPng(paths[i]));
        }
        // Tracks keep the order of their --sound options, wherever these stood among the pictures.
        for (const char* s : sounds) {
            current = s;
            qtools::Bytes wav;
            if (!qtools::readFileBytes(s, wav)) {
                fprintf(stderr, "mkthp: cannot read %s\n", s);
                return 1;
            }
            movie.tracks.push_back(qtools::wavRead(wav));
        }
        // From here a failure concerns the movie as a whole, so the message should name the output
        // and no longer the last input.
        current = paths[0];
        qtools::Bytes out = qtools::writeThp(movie);
        // Reached only once the complete movie is in memory, so a failed conversion doesn't touch
        // an existing output.
        if (!qtools::writeFileBytes(paths[0], out)) {
            fprintf(stderr, "mkthp: cannot write %s\n", paths[0]);
            return 1;
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "mkthp: %s: %s\n", current, e.what());
        return 1;
    }
    return 0;
}
