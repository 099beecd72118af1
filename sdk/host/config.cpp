#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "host_internal.h"
#include "sdk/host.h"
#include "sdk/sc.h"
#include "sdk/vi.h"

namespace sdkhost {
namespace {

Config s_config;
bool s_configured = false;
char s_error[256] = "";

struct SettingRule {
    long lo, hi;
    const char* wants;
};
const SettingRule kRules[] = {
    {1, 100000000, "1 to 100000000 frames"},
    {SC_SOUND_MODE_MONO, SC_SOUND_MODE_SURROUND, "0 (mono), 1 (stereo) or 2 (surround)"},
    {VI_NTSC, VI_EURGB60, "0 (NTSC), 1 (PAL), 2 (MPAL) or 5 (PAL60)"},
    {4, 1024, "4 to 1024 MiB"},
    {4, 1024, "4 to 1024 MiB"},
    {0, 1000000000000, "0 to 1000000000000"},
    {0, 1000000000000, "0 to 1000000000000"},
};
static_assert(sizeof kRules / sizeof kRules[0] == (size_t)Setting::RestartRetraces + 1, "one rule per setting");

// Keeps the first refusal; the message names the variable and what it was set to.
void refuse(const char* name, const char* what, const char* value) {
    if (!s_error[0]) snprintf(s_error, sizeof s_error, "%s %s: %.120s", name, what, value);
}

// The environment's variables, each as checked as its command-line option. Empty means unset.
void readEnvironment() {
    struct Path {
        const char* name;
        char* dst;
        size_t size;
    };
    const Path paths[] = {
        {"QUORLIN_DISC", s_config.discDir, sizeof s_config.discDir},
        {"QUORLIN_DUMP_FRAMES", s_config.dumpFramesDir, sizeof s_config.dumpFramesDir},
        {"QUORLIN_DISC_FAULTS", s_config.discFaultScript, sizeof s_config.discFaultScript},
        {"QUORLIN_INPUT", s_config.inputScript, sizeof s_config.inputScript},
        {"QUORLIN_DUMP_AUDIO", s_config.audioDumpFile, sizeof s_config.audioDumpFile},
        {"QUORLIN_NAND", s_config.storageDir, sizeof s_config.storageDir},
        {"QUORLIN_NAND_ERRORS", s_config.nandErrorScript, sizeof s_config.nandErrorScript},
    };
    for (const Path& p : paths) {
        const char* v = getenv(p.name);
        if (!v || !*v) continue;
        if (strlen(v) >= p.size) {
            if (!s_error[0]) snprintf(s_error, sizeof s_error, "%s is longer than %zu characters", p.name, p.size - 1);
            continue;
        }
        strcpy(p.dst, v);
    }

    const char* headless = getenv("QUORLIN_HEADLESS");
    if (headless && *headless) {
        if (strcmp(headless, "0") == 0 || strcmp(headless, "1") == 0) {
            s_config.headless = headless[0] == '1';
        } else {
            refuse("QUORLIN_HEADLESS", "wants 0 or 1", headless);
        }
    }

    struct Number {
        const char* name;
        Setting setting;
    };
    const Number numbers[] = {
        {"QUORLIN_FRAMES", Setting::Frames},     {"QUORLIN_SOUND_MODE", Setting::SoundMode},
        {"QUORLIN_TV_FORMAT", Setting::TvFormat}, {"QUORLIN_MEM1_MIB", Setting::Mem1MiB},
        {"QUORLIN_MEM2_MIB", Setting::Mem2MiB},
    };
    char wants[96];
    for (const Number& n : numbers) {
        const char* v = getenv(n.name);
        if (!v || !*v || setSetting(n.setting, v)) continue;
        snprintf(wants, sizeof wants, "wants %s", settingWants(n.setting));
        refuse(n.name, wants, v);
    }
}

// The note a restart leaves for the program it starts again (OSRestart): each variable holds
// "PID:N", PID being the process that wrote it. A restart keeps the process, so a note naming
// another one was not left for this program (it was exported by hand, or inherited from a
// program that restarted and then started others) and is ignored whole. Once read, the note
// leaves the environment, so that nothing this program starts takes it for its own.
void readRestartNote() {
    struct Note {
        const char* name;
        Setting setting;
        const char* value;
    };
    Note notes[] = {{"QUORLIN_RESTART_FRAMES", Setting::RestartFrames, nullptr},
                    {"QUORLIN_RESTART_RETRACES", Setting::RestartRetraces, nullptr}};
    bool any = false, ours = true;
    for (Note& n : notes) {
        const char* v = getenv(n.name);
        if (!v || !*v) continue;
        any = true;
        const char* colon = strchr(v, ':');
        long pid = 0;
        if (!colon || !readNumber(v, (size_t)(colon - v), 1, LONG_MAX, &pid) || pid != (long)getpid()) {
            ours = false;
        } else {
            n.value = colon + 1;
        }
    }
    if (any && ours) {
        s_config.restarted = true;
        char wants[96];
        for (const Note& n : notes) {
            if (!n.value || setSetting(n.setting, n.value)) continue;
            snprintf(wants, sizeof wants, "wants %s", settingWants(n.setting));
            refuse(n.name, wants, getenv(n.name));
        }
    }
    for (const Note& n : notes) unsetenv(n.name);
}

} // namespace

bool readNumber(const char* text, size_t length, long lo, long hi, long* value) {
    // 18 digits and fewer never overflow a long.
    if (!text || length == 0 || length > 18) return false;
    long n = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        n = n * 10 + (text[i] - '0');
    }
    if (n < lo || n > hi) return false;
    *value = n;
    return true;
}

bool setSetting(Setting setting, const char* text) {
    const SettingRule& rule = kRules[(int)setting];
    long n = 0;
    if (!text || !readNumber(text, strlen(text), rule.lo, rule.hi, &n)) return false;
    Config& c = config();
    switch (setting) {
    case Setting::Frames: c.frameBudget = n; break;
    case Setting::SoundMode: c.soundMode = (u8)n; break;
    case Setting::TvFormat:
        if (n != VI_NTSC && n != VI_PAL && n != VI_MPAL && n != VI_EURGB60) return false;
        c.tvFormat = (u32)n;
        break;
    case Setting::Mem1MiB: c.mem1Bytes = (u32)n << 20; break;
    case Setting::Mem2MiB: c.mem2Bytes = (u32)n << 20; break;
    case Setting::RestartFrames: c.restartFrames = n; break;
    case Setting::RestartRetraces: c.restartRetraces = n; break;
    }
    return true;
}

const char* settingWants(Setting setting) { return kRules[(int)setting].wants; }

const char* configError() {
    config();
    return s_error[0] ? s_error : nullptr;
}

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

        readEnvironment();
        readRestartNote();
        // The program that restarted left SIGTERM and SIGINT blocked, so that one coming
        // meanwhile waits: it is taken now, as early as the program can answer it.
        if (s_config.restarted) internal::takeSignalsBack();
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
