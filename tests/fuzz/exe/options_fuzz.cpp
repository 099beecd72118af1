// quorlin's command line on any arguments (the input's lines, behind the program's name), from
// the default configuration each time. A command line that is taken must leave every setting in
// its range and every path a terminated string of the given argument; one that is refused must
// say why, naming the argument it stopped at (or "(missing)").
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_common.h"
#include "options.h"
#include "sdk/host.h"
#include "sdk/vi.h"

namespace {

using quorlinfuzz::expect;

sdkhost::Config g_defaults;

bool terminated(const char* text, size_t size) { return memchr(text, '\0', size) != nullptr; }

// Whether a refusal ends with ": " and the argument (cut where the message had to be).
bool endsNaming(const std::string& message, size_t room, const std::string& arg) {
    const std::string want = ": " + arg;
    for (size_t at = message.find(": "); at != std::string::npos; at = message.find(": ", at + 1)) {
        size_t tail = message.size() - at;
        if (message.compare(at, tail, want, 0, tail) == 0 && (tail == want.size() || message.size() == room - 1))
            return true;
    }
    return false;
}

bool inMiB(u32 bytes, u32 fallback, long least) {
    return bytes == fallback || (bytes % (1u << 20) == 0 && (long)(bytes >> 20) >= least && bytes >> 20 <= 1024);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_defaults = sdkhost::config();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"quorlin"};
    std::string text((const char*)data, size);
    for (size_t at = 0; at <= text.size() && args.size() < 64;) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(at, end - at).c_str());  // an argument is a C string
        at = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    sdkhost::Config& c = sdkhost::config();
    c = g_defaults;
    QuorlinOptions options;
    char error[256];
    memset(error, 'x', sizeof error);
    bool taken = parseQuorlinOptions((int)args.size(), argv.data(), &options, error, sizeof error);
    if (!taken) {
        expect(terminated(error, sizeof error), "a refusal without a terminated message");
        bool named = endsNaming(error, sizeof error, "(missing)");
        for (size_t i = 1; i < args.size() && !named; ++i) named = endsNaming(error, sizeof error, args[i]);
        expect(named, "a refusal that names none of the arguments");
        return 0;
    }
    expect(c.frameBudget == g_defaults.frameBudget || (c.frameBudget >= 1 && c.frameBudget <= 100000000),
           "a frame budget out of range");
    expect(c.tvFormat == VI_NTSC || c.tvFormat == VI_PAL || c.tvFormat == VI_MPAL || c.tvFormat == VI_EURGB60,
           "a TV format out of range");
    expect(c.soundMode <= 2, "a sound mode out of range");
    expect(c.dumpFramesAtCount >= 0 && c.dumpFramesAtCount <= 64, "a frame list of a length out of range");
    for (int i = 0; i < c.dumpFramesAtCount; ++i)
        expect(c.dumpFramesAt[i] >= 1 && c.dumpFramesAt[i] <= 100000000, "a listed frame out of range");
    expect(inMiB(c.mem1Bytes, g_defaults.mem1Bytes, kGameMem1MiB) && inMiB(c.mem2Bytes, g_defaults.mem2Bytes, kGameMem2MiB),
           "an arena size out of range");
    const char* paths[] = {c.discDir, c.dumpFramesDir, c.inputScript, c.recordInput, c.audioDumpFile};
    for (const char* path : paths) {
        expect(terminated(path, sizeof c.discDir), "a path without its end");
        bool given = !*path;
        for (size_t i = 1; i < args.size() && !given; ++i) given = args[i] == path;
        expect(given, "a path that is none of the arguments");
    }
    expect(terminated(options.dumpLayout, sizeof options.dumpLayout), "the layout file without its end");
    bool given = !options.dumpLayout[0];
    for (size_t i = 1; i < args.size() && !given; ++i) given = args[i] == options.dumpLayout;
    expect(given, "a layout file that is none of the arguments");
    return 0;
}
