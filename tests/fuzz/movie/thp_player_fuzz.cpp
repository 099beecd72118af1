// The movie player over any file: open, prepare, play a few retraces, stop. The
// first byte picks how (bit 0: loop, bit 1: the whole movie in memory); the rest is the file.
// Whatever the file holds, the player refuses it or plays it to an end, an error or the stop,
// leaves no thread behind and gives back all of its memory.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "fuzz_support.h"
#include "sdk/host.h"
#include "sdk/vi.h"
#include "tarko/platform/lplatform.h"
#include "thpplayer.h"

namespace {

std::string g_disc;

void removeDisc() {
    unlink((g_disc + "/movie.thp").c_str());
    rmdir(g_disc.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/quorlin-thp-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) abort();
    g_disc = pattern;
    atexit(removeDisc);
    snprintf(sdkhost::config().discDir, sizeof sdkhost::config().discDir, "%s", pattern);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string path = g_disc + "/movie.thp";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    fwrite(data + 1, 1, size - 1, f);
    fclose(f);

    quorlinfuzz::ArenaLeakCheck leaks;
    quorlinfuzz::expect(THPPlayerInit(0), "the player starts without the audio library");
    if (THPPlayerOpen("movie.thp", data[0] & 2 ? 1 : 0)) {
        u32 need = THPPlayerCalcNeedMemory();
        quorlinfuzz::expect(need > 0 && need <= THP_MAX_NEED_MEMORY, "the memory needed is bounded");
        u8* memory = (u8*)lPlatform_ReleaseAlloc(L_MEM_GENERAL, need);
        THPPlayerSetBuffer(memory);
        if (THPPlayerPrepare(0, data[0] & 1, 0) && THPPlayerPlay()) {
            // The pictures are handed back as after drawing; drawing itself is GX's, whose
            // texture cache would count as this input's memory.
            for (int i = 0; i < 12 && THPPlayerGetState() == THP_PLAYER_PLAY; ++i) {
                quorlinfuzz::expect(ActivePlayer.dispTextureSet || i < 2, "a picture is shown once playing");
                THPPlayerDrawDone();
                VIWaitForRetrace();
            }
            THPPlayerStop();
        }
        quorlinfuzz::expect(THPPlayerClose(), "a stopped movie closes");
        lPlatform_ReleaseFree(memory);
    }
    THPPlayerQuit();
    return 0;
}
