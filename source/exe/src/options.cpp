/*
 * Turns the command line into the host's configuration and a small options struct, and holds the
 * arena limits that main also applies to the environment. The parse runs twice: once before main,
 * with no error buffer, so that the host's settings are in place early, and again from main, which
 * reports what is wrong. Values go into the shared sdkhost::config() as they are read, so a parse
 * that fails has already applied the options before the bad one.
 */
#include "options.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "sdk/host.h"

namespace {

// A path that does not fit is refused, never cut short: with a size of 1024 the longest taken is
// 1023 characters, which leaves room for the NUL. On a refusal dst keeps what it held.
bool copyPath(char* dst, size_t size, const char* src) {
    if (!src || !*src || strlen(src) >= size) return false;
    strcpy(dst, src);
    return true;
}

// A list of frame numbers, "N,N,...": each 1 to 100000000, at most as many as the host keeps.
bool frameList(sdkhost::Config& c, const char* text) {
    if (!text) return false;
    const int most = (int)(sizeof c.dumpFramesAt / sizeof c.dumpFramesAt[0]);
    // The numbers are gathered here first, so that a list refused halfway leaves the
    // configuration's own list as it was.
    long frames[sizeof c.dumpFramesAt / sizeof c.dumpFramesAt[0]];
    int count = 0;
    for (const char* at = text;; ++at) {
        const char* end = strchr(at, ',');
        if (!end) end = at + strlen(at);
        // The count is tested before the read, so that one number too many is refused before it
        // could be stored past the end of frames.
        if (count == most || !sdkhost::readNumber(at, (size_t)(end - at), 1, 100000000, &frames[count])) return false;
        ++count;
        // For "12,40" the first pass reads "12" and stops on the comma, which the loop's ++at then
        // steps over; the second stops on the NUL and must break before ++at would go past the end
        // of the text.
        at = end;
        if (!*at) break;
    }
    // The whole array is copied, unused entries included; only the first dumpFramesAtCount of them
    // mean anything. A second --dump-frames-at replaces the first list rather than adding to it.
    memcpy(c.dumpFramesAt, frames, sizeof frames);
    c.dumpFramesAtCount = count;
    return true;
}

} // namespace

bool quorlinArenaTaken(bool first, const char* text) {
    long n = 0;
    // Only the answer matters here; the number read into n is dropped. For the first arena "8" is
    // refused, while "9" and "1024" are both taken.
    return text && sdkhost::readNumber(text, strlen(text), first ? kGameMem1MiB : kGameMem2MiB, 1024, &n);
}

const char* quorlinArenaWants(bool first) {
    static char wants[2][64];
    // Each arena has its own static buffer, so the text for one stays good while the other's is
    // asked for. The caller must not free it.
    char* text = wants[first ? 0 : 1];
    snprintf(text, sizeof wants[0], "%ld to 1024 MiB, the least the game runs in", first ? kGameMem1MiB : kGameMem2MiB);
    return text;
}

bool parseQuorlinOptions(int argc, char** argv, QuorlinOptions* options, char* error, size_t errorSize) {
    sdkhost::Config& c = sdkhost::config();
    // Only the options struct is reset. The configuration is not, so a setting the command line
    // does not name keeps the value it had.
    options->help = false;
    options->verbose = false;
    options->discGiven = false;
    options->dumpLayout[0] = '\0';
    // Always answers false, so that a branch can write the message and leave in one return. The
    // error buffer may be null, as it is in the early pass.
    auto fail = [&](const char* what, const char* arg) {
        if (error) snprintf(error, errorSize, "%s: %s", what, arg ? arg : "(missing)");
        return false;
    };
    // A numbered setting, checked as the environment's is.
    auto set = [&](const char* option, sdkhost::Setting setting, const char* value) {
        if (sdkhost::setSetting(setting, value)) return true;
        if (error) {
            snprintf(error, errorSize, "%s wants %s: %s", option, sdkhost::settingWants(setting),
                     value ? value : "(missing)");
        }
        return false;
    };
    // An arena size: one the host takes, and at least what the game needs.
    auto arena = [&](const char* option, bool first, const char* value) {
        // The game's limits are tested before the host sees the value, because the host alone
        // would accept a smaller arena, such as 4 MiB.
        if (quorlinArenaTaken(first, value)) {
            sdkhost::setSetting(first ? sdkhost::Setting::Mem1MiB : sdkhost::Setting::Mem2MiB, value);
            return true;
        }
        if (error) snprintf(error, errorSize, "%s wants %s: %s", option, quorlinArenaWants(first), value ? value : "(missing)");
        return false;
    };
    const char* framesAt = nullptr;  // the frame list given
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // The next argument is taken as the value whatever it looks like: in "--disc --headless"
        // the folder is named "--headless". It is null after the last argument, which the helpers
        // refuse. A branch that uses it must also step i over it, or it would be read as an option
        // next.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!strcmp(arg, "--help") || !strcmp(arg, "-h")) {
            // Parsing goes on after --help, so a bad option further along still makes the whole
            // command line fail.
            options->help = true;
        } else if (!strcmp(arg, "--verbose")) {
            options->verbose = true;
        } else if (!strcmp(arg, "--headless")) {
            c.headless = true;
        } else if (!strcmp(arg, "--frames")) {
            if (!set(arg, sdkhost::Setting::Frames, value)) return false;
            ++i;
        } else if (!strcmp(arg, "--dump-frames")) {
            if (!copyPath(c.dumpFramesDir, sizeof c.dumpFramesDir, value)) return fail("--dump-frames wants a folder", value);
            ++i;
        } else if (!strcmp(arg, "--dump-frames-at")) {
            // The limit of 64 is written out in this message and in the usage text, while
            // frameList takes it from the size of the host's array; the three must be changed
            // together.
            if (!frameList(c, value))
                return fail("--dump-frames-at wants up to 64 frame numbers, 1 to 100000000, with commas between", value);
            // Kept until every argument is read, so that --dump-frames may come before or after
            // the list.
            framesAt = value;
            ++i;
        } else if (!strcmp(arg, "--dump-layout")) {
            if (!copyPath(options->dumpLayout, sizeof options->dumpLayout, value))
                return fail("--dump-layout wants a file", value);
            ++i;
        } else if (!strcmp(arg, "--dump-audio")) {
            if (!copyPath(c.audioDumpFile, sizeof c.audioDumpFile, value)) return fail("--dump-audio wants a file", value);
            ++i;
        } else if (!strcmp(arg, "--sound-mode")) {
            if (!set(arg, sdkhost::Setting::SoundMode, value)) return false;
            ++i;
        } else if (!strcmp(arg, "--disc")) {
            if (!copyPath(c.discDir, sizeof c.discDir, value)) return fail("--disc wants a folder", value);
            // Lets main's refusal of a bad disc say whether the folder came from --disc or from
            // QUORLIN_DISC.
            options->discGiven = true;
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
            if (!set(arg, sdkhost::Setting::TvFormat, value)) return false;
            ++i;
        } else if (!strcmp(arg, "--mem1")) {
            if (!arena(arg, true, value)) return false;
            ++i;
        } else if (!strcmp(arg, "--mem2")) {
            if (!arena(arg, false, value)) return false;
            ++i;
        } else {
            // An argument without dashes ends up here too, since no option-less arguments are
            // taken.
            return fail("unknown option", arg);
        }
    }
    // Frames to write are picked from the frames written: without a folder to write them to,
    // the list would do nothing.
    if (framesAt && !c.dumpFramesDir[0]) return fail("--dump-frames-at wants --dump-frames DIR beside it", framesAt);
    return true;
}

// Writes to standard output, also when main prints it after an error. The least arena sizes in the
// text, 9 and 24, repeat kGameMem1MiB and kGameMem2MiB by hand.
void printQuorlinUsage(const char* program) {
    printf("usage: %s [options]\n"
           "  --disc DIR         the game disc folder (default: the disc the build makes beside this\n"
           "                     program, build/<preset>/disc)\n"
           "  --nand DIR         the console's internal storage, where the saves are kept\n"
           "                     (default $XDG_DATA_HOME/quorlin or ~/.local/share/quorlin)\n"
           "  --headless         run without a window (also when no display is available)\n"
           "  --verbose          in a window, show the game's log here too (it goes to quorlin.log\n"
           "                     in the storage folder; headless or with --input, it comes here)\n"
           "  --frames N         end after N frames\n"
           "  --dump-frames DIR  write every frame shown to DIR as a PNG\n"
           "  --dump-frames-at N,N,...  with --dump-frames, write only these frames (at most 64)\n"
           "  --input FILE       the first remote plays this input script\n"
           "                     (see sdk/include/sdk/input_script.h)\n"
           "  --record-input FILE  write what the first remote did as an input script\n"
           "  --dump-audio FILE  write the sound to FILE as a WAV (16-bit stereo, 32 kHz)\n"
           "  --dump-layout FILE write what the top screen shows, frame by frame, to FILE (a debug aid)\n"
           "  --sound-mode N     the console's sound setting: 0 mono, 1 stereo (the default), 2 surround\n"
           "  --tv-format N      0 NTSC, 1 PAL, 2 MPAL, 5 PAL60 (the default)\n"
           "  --mem1 MIB         size of the first memory arena, 9 to 1024 (default 24)\n"
           "  --mem2 MIB         size of the second memory arena, 24 to 1024 (default 64)\n"
           "  --help             this text\n",
           program);
}

// The platform starts at the program's first allocation, which can come from a static
// initialiser. The options that shape it (arena sizes, TV format) must be in place before
// that, so the command line is read once more, first of all, from the C library's start-up
// call, which hands it the program's arguments. Errors are reported by main.
__attribute__((constructor(101))) static void applyOptionsEarly(int argc, char** argv, char**) {
    // This struct is thrown away; only what the parse puts into sdkhost::config() lasts. Main
    // fills its own struct when it parses again.
    QuorlinOptions options;
    parseQuorlinOptions(argc, argv, &options, nullptr, 0);
}
