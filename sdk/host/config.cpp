#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "sdk/host.h"
#include "sdk/sc.h"
#include "sdk/vi.h"

namespace sdkhost {
namespace {

Config s_config;
bool s_configured = false;

void copyEnv(char* dst, size_t size, const char* name) {
    const char* v = getenv(name);
    if (v) snprintf(dst, size, "%s", v);
}

long envLong(const char* name, long fallback) {
    const char* v = getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = strtol(v, &end, 10);
    return (end && *end == '\0') ? n : fallback;
}

} // namespace

Config& config() {
    if (!s_configured) {
        s_configured = true;
        memset(&s_config, 0, sizeof s_config);
        s_config.clock = Clock::Default;
        s_config.tvFormat = VI_EURGB60;
        s_config.language = SC_LANG_ENGLISH;
        s_config.aspectRatio = SC_ASPECT_RATIO_4x3;
        s_config.soundMode = SC_SOUND_MODE_STEREO;
        s_config.mem1Bytes = 24u << 20;
        s_config.mem2Bytes = 64u << 20;

        copyEnv(s_config.discDir, sizeof s_config.discDir, "QUORLIN_DISC");
        copyEnv(s_config.dumpFramesDir, sizeof s_config.dumpFramesDir, "QUORLIN_DUMP_FRAMES");
        copyEnv(s_config.discFaultScript, sizeof s_config.discFaultScript, "QUORLIN_DISC_FAULTS");
        copyEnv(s_config.inputScript, sizeof s_config.inputScript, "QUORLIN_INPUT");
        copyEnv(s_config.audioDumpFile, sizeof s_config.audioDumpFile, "QUORLIN_DUMP_AUDIO");
        copyEnv(s_config.storageDir, sizeof s_config.storageDir, "QUORLIN_NAND");
        copyEnv(s_config.nandErrorScript, sizeof s_config.nandErrorScript, "QUORLIN_NAND_ERRORS");
        long soundMode = envLong("QUORLIN_SOUND_MODE", s_config.soundMode);
        if (soundMode >= SC_SOUND_MODE_MONO && soundMode <= SC_SOUND_MODE_SURROUND) s_config.soundMode = (u8)soundMode;
        s_config.headless = envLong("QUORLIN_HEADLESS", 0) != 0;
        s_config.frameBudget = envLong("QUORLIN_FRAMES", 0);
        s_config.tvFormat = (u32)envLong("QUORLIN_TV_FORMAT", s_config.tvFormat);
        long mem1 = envLong("QUORLIN_MEM1_MIB", 0), mem2 = envLong("QUORLIN_MEM2_MIB", 0);
        if (mem1 > 0 && mem1 <= 1024) s_config.mem1Bytes = (u32)mem1 << 20;
        if (mem2 > 0 && mem2 <= 1024) s_config.mem2Bytes = (u32)mem2 << 20;
    }
    return s_config;
}

bool headless() {
    const Config& c = config();
    if (c.headless) return true;
    const char* display = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return !((display && *display) || (wayland && *wayland));
}

bool virtualClock() {
    const Config& c = config();
    if (c.clock == Clock::Virtual) return true;
    if (c.clock == Clock::Real) return false;
    return headless() || c.inputScript[0] || c.recordInput[0];
}

} // namespace sdkhost
