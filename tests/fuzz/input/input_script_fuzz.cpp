// The input script reader on any bytes. A script that parses is played frame by frame and
// recorded; the recording must parse again and give the same state in every frame, and an
// error must name its line.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fuzz_common.h"
#include "sdk/input_script.h"

namespace {

using quorlinfuzz::expect;

// Frames played per input: enough for every line of a small script, bounded for long waits.
constexpr uint64_t kFramesPlayed = 3000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char error[512];
    sdkhost::InputScript* script =
        sdkhost::inputScriptParse((const char*)data, size, "fuzz", error, sizeof error);
    if (!script) {
        expect(strncmp(error, "fuzz line ", 10) == 0, "an error that does not name its line");
        return 0;
    }
    uint64_t frames = sdkhost::inputScriptEnd(script) + 2;
    if (frames > kFramesPlayed) frames = kFramesPlayed;

    char* text = nullptr;
    size_t textSize = 0;
    FILE* out = open_memstream(&text, &textSize);
    expect(out != nullptr, "no memory stream");
    sdkhost::InputRecorder recorder;
    sdkhost::inputRecordStart(&recorder, out);
    for (uint64_t f = 0; f < frames; ++f) {
        sdkhost::RemoteState s = sdkhost::inputScriptStateAt(script, f);
        expect(s.x >= 0 && s.x < 640 && s.y >= 0 && s.y < 480, "a pointer off the screen");
        sdkhost::inputRecordFrame(&recorder, f, s);
    }
    sdkhost::inputRecordEnd(&recorder, (long)frames);
    fclose(out);

    sdkhost::InputScript* replay = sdkhost::inputScriptParse(text, textSize, "recording", error, sizeof error);
    if (!replay) fprintf(stderr, "fuzz: %s\n%.*s\n", error, (int)textSize, text);
    expect(replay != nullptr, "a recording that does not parse");
    for (uint64_t f = 0; f < frames; ++f)
        expect(sdkhost::inputScriptStateAt(replay, f) == sdkhost::inputScriptStateAt(script, f),
               "a recording that replays differently");
    sdkhost::inputScriptFree(replay);
    sdkhost::inputScriptFree(script);
    free(text);
    return 0;
}
