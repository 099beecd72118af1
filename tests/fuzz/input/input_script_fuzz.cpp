// The input script reader on any bytes. A script that parses is played frame by frame and
// recorded, and recorded again at a few frames of its start and its end only; each must parse
// again and give the same states, and its resets in the same stretches of frames (a reset is
// recorded at the first frame read from its own on, as the host does); an error must name its
// line.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "fuzz_common.h"
#include "sdk/input_script.h"

namespace {

using quorlinfuzz::expect;

// Frames played per input: enough for every line of a small script, bounded for long waits.
constexpr uint64_t kFramesPlayed = 3000;

// Records the script's states at the frames given (increasing), as a host that reads the remote
// at those frames only, and checks that the recording parses and replays them. A reset is read
// with the frame that follows it: what fell between two frames read falls on the later one.
void recordAndReplay(sdkhost::InputScript* script, const uint64_t* frames, size_t count) {
    char error[512];
    char* text = nullptr;
    size_t textSize = 0;
    FILE* out = open_memstream(&text, &textSize);
    expect(out != nullptr, "no memory stream");
    sdkhost::InputRecorder recorder;
    sdkhost::inputRecordStart(&recorder, out);
    for (size_t i = 0; i < count; ++i) {
        const uint64_t since = i ? frames[i - 1] + 1 : 0;
        if (sdkhost::inputScriptResets(script, since, frames[i])) sdkhost::inputRecordReset(&recorder, frames[i]);
        sdkhost::RemoteState s = sdkhost::inputScriptStateAt(script, frames[i]);
        expect(s.x >= 0 && s.x < 640 && s.y >= 0 && s.y < 480, "a pointer off the screen");
        sdkhost::inputRecordFrame(&recorder, frames[i], s);
    }
    sdkhost::inputRecordEnd(&recorder, (long)count);
    fclose(out);

    sdkhost::InputScript* replay = sdkhost::inputScriptParse(text, textSize, "recording", error, sizeof error);
    if (!replay) fprintf(stderr, "fuzz: %s\n%.*s\n", error, (int)textSize, text);
    expect(replay != nullptr, "a recording that does not parse");
    for (size_t i = 0; i < count; ++i) {
        expect(sdkhost::inputScriptStateAt(replay, frames[i]) == sdkhost::inputScriptStateAt(script, frames[i]),
               "a recording that replays differently");
        const uint64_t since = i ? frames[i - 1] + 1 : 0;
        expect(sdkhost::inputScriptResets(replay, since, frames[i]) == sdkhost::inputScriptResets(script, since, frames[i]),
               "a recording that resets elsewhere");
    }
    expect(!sdkhost::inputScriptResets(replay, frames[count - 1] + 1, UINT64_MAX), "a recording that resets later");
    sdkhost::inputScriptFree(replay);
    free(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char error[512];
    sdkhost::InputScript* script =
        sdkhost::inputScriptParse((const char*)data, size, "fuzz", error, sizeof error);
    if (!script) {
        expect(strncmp(error, "fuzz line ", 10) == 0, "an error that does not name its line");
        return 0;
    }
    // Every frame of a short script (the start of a long one), then only a few frames at its
    // start and its end, however far apart: the idle time between comes back as waits.
    const uint64_t end = sdkhost::inputScriptEnd(script);
    static uint64_t frames[kFramesPlayed];
    const size_t played = end + 2 < kFramesPlayed ? (size_t)end + 2 : (size_t)kFramesPlayed;
    for (size_t f = 0; f < played; ++f) frames[f] = f;
    recordAndReplay(script, frames, played);
    size_t count = 0;
    for (uint64_t f : {(uint64_t)0, (uint64_t)1, (uint64_t)2, end - 1, end, end + 1})
        if (f <= end + 1 && (count == 0 || f > frames[count - 1])) frames[count++] = f;
    recordAndReplay(script, frames, count);
    sdkhost::inputScriptFree(script);
    return 0;
}
