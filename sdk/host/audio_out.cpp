// The host's sound output: who pumps the audio interface's blocks, and where they go.
//
// With a sound card (the clock is real and SDL can open a device) the card's thread pulls:
// each time it wants sound it runs as many blocks as it needs. Otherwise the retraces pump:
// VIWaitForRetrace hands over the time of one retrace and the blocks that fall in it are run
// at once, so that with the virtual clock the same frames always give the same sound. Every
// block also goes to the WAV file when one is asked for (--dump-audio): 16-bit stereo at
// 32000 Hz, its header brought up to date as it grows and completed at shutdown. A program
// restarted by OSRestart adds to the dump the run before it completed, so that the file holds
// the whole run's sound and its header's sizes cover all of it.
#include <SDL.h>
#include <errno.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "audio_internal.h"
#include "sdk/ai.h"
#include "sdk/host.h"
#include "sdk/os.h"

namespace sdkhost::internal {
namespace {

bool s_open = false;
bool s_continued = false;  // the dump of the run before a restart has been opened to add to
SDL_AudioDeviceID s_device = 0;
FILE* s_wav = nullptr;
u32 s_wavDataBytes = 0;
u32 s_blocksSinceHeader = 0;
// Pull side: the block being handed out and how much of it is gone.
s16 s_pullBlock[AI_BLOCK_PAIRS * 2];
int s_pullPairsUsed = AI_BLOCK_PAIRS;
// Push side: the time not yet turned into whole pairs (ns x 32000), and pairs short of a block.
u64 s_retraceRemainder = 0;
u32 s_pendingPairs = 0;

void put16(u8* p, u32 v) {
    p[0] = (u8)v;
    p[1] = (u8)(v >> 8);
}
void put32(u8* p, u32 v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

void writeWavHeader() {
    u8 h[44];
    memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + s_wavDataBytes);
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, 2);
    put32(h + 24, AI_SAMPLE_RATE);
    put32(h + 28, AI_SAMPLE_RATE * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    put32(h + 40, s_wavDataBytes);
    long end = ftell(s_wav);
    fseek(s_wav, 0, SEEK_SET);
    fwrite(h, 1, sizeof h, s_wav);
    if (end > (long)sizeof h) fseek(s_wav, end, SEEK_SET);
    fflush(s_wav);
}

// The dump the run before a restart left, opened to add to: its sound is what follows its
// 44-byte header, in whole sample pairs (a pair cut short by a failed write is dropped). Null
// when there is no such file to go on with.
FILE* continueWav(const char* path) {
    FILE* f = fopen(path, "r+be");
    if (!f) return nullptr;
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
    if (size < 44 || size - 44 > (long)UINT32_MAX - 36) {
        fclose(f);
        return nullptr;
    }
    s_wavDataBytes = (u32)(size - 44) / 4 * 4;
    if (fseek(f, 44 + (long)s_wavDataBytes, SEEK_SET) != 0) {
        fclose(f);
        return nullptr;
    }
    return f;
}

void toWav(const s16* block) {
    if (!s_wav) return;
    u8 bytes[AI_BLOCK_BYTES];
    for (int i = 0; i < AI_BLOCK_PAIRS * 2; ++i) put16(bytes + 2 * i, (u16)block[i]);
    if (fwrite(bytes, 1, sizeof bytes, s_wav) != sizeof bytes) {
        fprintf(stderr, "audio: writing the WAV dump failed: %s; the dump stops here\n", strerror(errno));
        fclose(s_wav);
        s_wav = nullptr;
        return;
    }
    s_wavDataBytes += sizeof bytes;
    // About once a second, so that a program that dies still leaves a readable file.
    if (++s_blocksSinceHeader >= 333) {
        s_blocksSinceHeader = 0;
        writeWavHeader();
    }
}

void runBlock(s16* block) {
    aiRunBlock(block);
    toWav(block);
}

void pull(void*, Uint8* stream, int len) {
    s16* out = (s16*)stream;
    int pairs = len / 4;
    while (pairs > 0) {
        if (s_pullPairsUsed == AI_BLOCK_PAIRS) {
            runBlock(s_pullBlock);
            s_pullPairsUsed = 0;
        }
        int n = AI_BLOCK_PAIRS - s_pullPairsUsed;
        if (n > pairs) n = pairs;
        memcpy(out, s_pullBlock + 2 * s_pullPairsUsed, (size_t)n * 4);
        out += 2 * n;
        pairs -= n;
        s_pullPairsUsed += n;
    }
}

// The sound library SDL plays through on Linux prints its complaints straight to standard
// error: eight lines at every start on a machine with no sound card. They go to the game's log
// instead (where --verbose shows them), with what the program itself says about its sound. The
// library is the one SDL loads; it stays loaded from here on, so that the handler stays valid.
// Where the library silences itself for a while (a thread's own handler, which it sets while it
// looks through its devices), that handler is given the message, as the library's own would.
typedef void (*AlsaLocalHandler)(const char* file, int line, const char* function, int err, const char* format, va_list);
const char* (*s_alsaError)(int) = nullptr;
AlsaLocalHandler (*s_alsaSetLocal)(AlsaLocalHandler) = nullptr;

void alsaToLog(const char* file, int line, const char* function, int err, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void alsaToLog(const char* file, int line, const char* function, int err, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    if (AlsaLocalHandler local = s_alsaSetLocal ? s_alsaSetLocal(nullptr) : nullptr) {
        s_alsaSetLocal(local);
        local(file, line, function, err, format, ap);
        va_end(ap);
        return;
    }
    char text[512];
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    const char* why = err && s_alsaError ? s_alsaError(err) : nullptr;
    OSReport("audio: ALSA lib %s:%d:(%s) %s%s%s\n", file ? file : "?", line, function ? function : "?", text,
             why ? ": " : "", why ? why : "");
}

} // namespace

void soundLibraryMessagesToLog() {
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = SDL_LoadObject("libasound.so.2");
    if (!lib) return;
    typedef void (*Handler)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = (int (*)(Handler))SDL_LoadFunction(lib, "snd_lib_error_set_handler");
    s_alsaError = (const char* (*)(int))SDL_LoadFunction(lib, "snd_strerror");
    s_alsaSetLocal = (AlsaLocalHandler(*)(AlsaLocalHandler))SDL_LoadFunction(lib, "snd_lib_error_set_local");
    if (setHandler) setHandler(alsaToLog);
    SDL_ClearError();
}

namespace {

bool openSoundCard() {
    soundLibraryMessagesToLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        OSReport("audio: %s; no sound card, playing to nothing\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want = {}, have = {};
    want.freq = AI_SAMPLE_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = pull;
    s_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!s_device) {
        OSReport("audio: %s; no sound card, playing to nothing\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(s_device, 0);
    return true;
}

} // namespace

void audioOpen() {
    if (s_open) return;
    s_open = true;
    s_retraceRemainder = 0;
    s_pendingPairs = 0;
    s_pullPairsUsed = AI_BLOCK_PAIRS;
    const char* path = config().audioDumpFile;
    if (path[0]) {
        s_wav = config().restarted && !s_continued ? continueWav(path) : nullptr;
        s_continued = true;
        if (!s_wav && (s_wav = fopen(path, "wbe"))) {
            s_wavDataBytes = 0;
            writeWavHeader();
        }
        s_blocksSinceHeader = 0;
        if (!s_wav) {
            fprintf(stderr, "audio: cannot write %s: %s\n", path, strerror(errno));
        }
    }
    if (!virtualClock()) openSoundCard();
}

// The card is closed first: SDL waits for its thread to leave the pull, after which nothing
// else writes the file.
void audioClose() {
    if (!s_open) return;
    if (s_device) {
        SDL_CloseAudioDevice(s_device);
        s_device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (s_wav) {
        writeWavHeader();
        fclose(s_wav);
        s_wav = nullptr;
    }
    s_open = false;
}

bool audioRealTime() { return s_device != 0; }

void audioRetrace(long nanoseconds) {
    if (!s_open || s_device || nanoseconds <= 0) return;
    s_retraceRemainder += (u64)nanoseconds * AI_SAMPLE_RATE;
    u64 pairs = s_retraceRemainder / 1000000000u;
    s_retraceRemainder -= pairs * 1000000000u;
    pairs += s_pendingPairs;
    s_pendingPairs = (u32)(pairs % AI_BLOCK_PAIRS);
    s16 block[AI_BLOCK_PAIRS * 2];
    for (u64 n = pairs / AI_BLOCK_PAIRS; n > 0; --n) runBlock(block);
}

} // namespace sdkhost::internal
