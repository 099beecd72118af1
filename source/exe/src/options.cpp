#include "options.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "sdk/host.h"
#include "sdk/vi.h"

namespace {

bool parseNumber(const char* text, long lo, long hi, long* out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    long n = strtol(text, &end, 10);
    if (*end != '\0' || n < lo || n > hi) return false;
    *out = n;
    return true;
}

bool copyPath(char* dst, size_t size, const char* src) {
    if (!src || !*src || strlen(src) >= size) return false;
    strcpy(dst, src);
    return true;
}

} // namespace

bool parseQuorlinOptions(int argc, char** argv, QuorlinOptions* options, char* error, size_t errorSize) {
    sdkhost::Config& c = sdkhost::config();
    options->help = false;
    auto fail = [&](const char* what, const char* arg) {
        if (error) snprintf(error, errorSize, "%s: %s", what, arg ? arg : "(missing)");
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        if (!strcmp(arg, "--help") || !strcmp(arg, "-h")) {
            options->help = true;
        } else if (!strcmp(arg, "--headless")) {
            c.headless = true;
        } else if (!strcmp(arg, "--frames")) {
            if (!parseNumber(value, 1, 100000000, &n)) return fail("--frames wants a number of frames", value);
            c.frameBudget = n;
            ++i;
        } else if (!strcmp(arg, "--dump-frames")) {
            if (!copyPath(c.dumpFramesDir, sizeof c.dumpFramesDir, value)) return fail("--dump-frames wants a folder", value);
            ++i;
        } else if (!strcmp(arg, "--dump-audio")) {
            if (!copyPath(c.audioDumpFile, sizeof c.audioDumpFile, value)) return fail("--dump-audio wants a file", value);
            ++i;
        } else if (!strcmp(arg, "--sound-mode")) {
            if (!parseNumber(value, 0, 2, &n)) return fail("--sound-mode wants 0 (mono), 1 (stereo) or 2 (surround)", value);
            c.soundMode = (u8)n;
            ++i;
        } else if (!strcmp(arg, "--disc")) {
            if (!copyPath(c.discDir, sizeof c.discDir, value)) return fail("--disc wants a folder", value);
            ++i;
        } else if (!strcmp(arg, "--nand")) {
            if (!copyPath(c.storageDir, sizeof c.storageDir, value)) return fail("--nand wants a folder", value);
            ++i;
        } else if (!strcmp(arg, "--input")) {
            if (!copyPath(c.inputScript, sizeof c.inputScript, value)) return fail("--input wants an input script", value);
            ++i;
        } else if (!strcmp(arg, "--record-input")) {
            if (!copyPath(c.recordInput, sizeof c.recordInput, value))
                return fail("--record-input wants a file to write", value);
            ++i;
        } else if (!strcmp(arg, "--tv-format")) {
            if (!parseNumber(value, 0, 5, &n) || !(n == VI_NTSC || n == VI_PAL || n == VI_MPAL || n == VI_EURGB60))
                return fail("--tv-format wants 0 (NTSC), 1 (PAL), 2 (MPAL) or 5 (PAL60)", value);
            c.tvFormat = (u32)n;
            ++i;
        } else if (!strcmp(arg, "--mem1") || !strcmp(arg, "--mem2")) {
            if (!parseNumber(value, 4, 1024, &n)) return fail("--mem1 and --mem2 want 4 to 1024 MiB", value);
            (arg[5] == '1' ? c.mem1Bytes : c.mem2Bytes) = (u32)n << 20;
            ++i;
        } else {
            return fail("unknown option", arg);
        }
    }
    return true;
}

void printQuorlinUsage(const char* program) {
    printf("usage: %s [options]\n"
           "  --disc DIR         the game disc folder\n"
           "  --nand DIR         the console's internal storage, where the saves are kept\n"
           "                     (default $XDG_DATA_HOME/quorlin or ~/.local/share/quorlin)\n"
           "  --headless         run without a window (also when no display is available)\n"
           "  --frames N         end after N frames\n"
           "  --dump-frames DIR  write every frame shown to DIR as a PNG\n"
           "  --input FILE       the first remote plays this input script (see sdk/input_script.h)\n"
           "  --record-input FILE  write what the first remote did as an input script\n"
           "  --dump-audio FILE  write the sound to FILE as a WAV (16-bit stereo, 32 kHz)\n"
           "  --sound-mode N     the console's sound setting: 0 mono, 1 stereo (the default), 2 surround\n"
           "  --tv-format N      0 NTSC, 1 PAL, 2 MPAL, 5 PAL60 (the default)\n"
           "  --mem1 MIB         size of the first memory arena (default 24)\n"
           "  --mem2 MIB         size of the second memory arena (default 64)\n"
           "  --help             this text\n",
           program);
}

// The platform starts at the program's first allocation, which can come from a static
// initialiser. The options that shape it (arena sizes, TV format) must be in place before
// that, so the command line is read once more, first of all, from the C library's start-up
// call, which hands it the program's arguments. Errors are reported by main.
__attribute__((constructor(101))) static void applyOptionsEarly(int argc, char** argv, char**) {
    QuorlinOptions options;
    parseQuorlinOptions(argc, argv, &options, nullptr, 0);
}
