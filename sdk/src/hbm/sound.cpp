// The menu's sounds: one AX voice per sound event, playing 16-bit samples from the memory
// HBMCreateSound was given — the sound archive's, or short sounds synthesized here: a rising
// and a falling glide for opening and closing, a tick for a pointer reaching a button and a
// two-note chime for a choice.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "hbm_private.h"
#include "sdk/ax.h"
#include "sdk/os.h"

namespace sdkhbm {
namespace {

// The rate the built-in sounds are synthesized for, and the divisor that turns a sound's own rate
// into a voice's pitch ratio.
constexpr u32 kOutputRate = 32000;
constexpr u32 kVoicePriority = 24;

// The samples lie in the memory block given to HBMCreateSound, which must stay in place until
// HBMDeleteSound or the next HBMCreateSound has released the voices.
struct Sound {
    const u8* samples;  // big-endian, in the arenas
    u32 count;
    u32 rate;
};

Sound s_sounds[kSoundEvents];
bool s_ready = false;
// Set by soundDue and emptied by each HBMUpdateSound: repeated requests for one event between two
// updates play it once.
bool s_due[kSoundEvents];
// Non-null while the event holds a voice. A finished sound keeps its voice until the next update
// sees it stopped.
AXVPB* s_voices[kSoundEvents];
HBMSoundCallback s_callback = nullptr;
int s_volume = 100;

void putSample(u8* at, double value) {
    long v = lround(value * 32767.0);
    v = v < -32768 ? -32768 : v > 32767 ? 32767 : v;
    at[0] = (u8)((u16)v >> 8);
    at[1] = (u8)v;
}

// A tone gliding from f0 to f1 Hz over the sound, with a quick rise and an exponential fall.
void tone(u8* out, u32 count, double f0, double f1, double level, double decay) {
    // The phase is summed sample by sample, so the changing pitch bends the wave without jumps
    // that would click.
    double phase = 0;
    for (u32 i = 0; i < count; ++i) {
        double t = (double)i / count;
        // The rise lasts 0.004 * 32000 = 128 samples and starts from zero, which avoids a click at
        // the onset.
        double envelope = fmin(1.0, (double)i / (0.004 * kOutputRate)) * exp(-decay * t);
        phase += 2 * M_PI * (f0 + (f1 - f0) * t) / kOutputRate;
        putSample(out + 2 * (size_t)i, level * envelope * (sin(phase) + 0.25 * sin(2 * phase)));
    }
}

// Lengths in samples: 4480 for opening and closing, 960 for the hover tick, 5760 for the choice.
u32 builtInCount(int event) {
    switch (event) {
    case HBM_SOUND_OPEN:
    case HBM_SOUND_CLOSE: return kOutputRate * 14 / 100;
    case HBM_SOUND_HOVER: return kOutputRate * 3 / 100;
    default: return kOutputRate * 18 / 100;
    }
}

void synthesize(int event, u8* out) {
    u32 n = builtInCount(event);
    switch (event) {
    case HBM_SOUND_OPEN: tone(out, n, 520, 780, 0.22, 3.0); break;
    case HBM_SOUND_CLOSE: tone(out, n, 780, 520, 0.22, 3.0); break;
    case HBM_SOUND_HOVER: tone(out, n, 2000, 1900, 0.16, 6.0); break;
    default: {
        // Two notes, the second a fifth above, overlapping a little.
        u32 first = n * 40 / 100;
        tone(out, first, 784, 784, 0.25, 2.5);
        tone(out + 2 * (size_t)first, n - first, 1175, 1175, 0.25, 4.0);
        break;
    }
    }
}

// Scales in place, once, when HBMCreateSound fills the memory. A volume set later by
// soundConfigure is heard only after another HBMCreateSound, so HBMCreate has to come first.
void scaleVolume(u8* samples, u32 count) {
    if (s_volume == 100) return;
    for (u32 i = 0; i < count; ++i) {
        s16 v = (s16)(samples[2 * i] << 8 | samples[2 * i + 1]);
        s16 scaled = (s16)(v * s_volume / 100);
        samples[2 * i] = (u8)((u16)scaled >> 8);
        samples[2 * i + 1] = (u8)scaled;
    }
}

size_t roundUp32(size_t n) { return (n + 31) & ~(size_t)31; }

// AX took a voice away for a more important sound: it is no longer ours.
void onVoiceTaken(void* voice) {
    // Forgetting the voice keeps release from freeing one that AX has already taken, and makes the
    // next start acquire another.
    for (AXVPB*& v : s_voices)
        if (v == voice) v = nullptr;
}

void release(int event) {
    if (!s_voices[event]) return;
    OSInterruptGuard guard;
    AXSetVoiceState(s_voices[event], AX_PB_STATE_STOP);
    AXFreeVoice(s_voices[event]);
    s_voices[event] = nullptr;
}

// An event still sounding starts over on its own voice, so it never overlaps itself. When AX has
// no voice to give, the sound is dropped.
void start(int event) {
    const Sound& s = s_sounds[event];
    OSInterruptGuard guard;
    AXVPB* v = s_voices[event];
    if (v) {
        AXSetVoiceState(v, AX_PB_STATE_STOP);
    } else {
        v = AXAcquireVoice(kVoicePriority, onVoiceTaken, nullptr);
        if (!v) return;
        s_voices[event] = v;
    }
    // AX addresses 16-bit PCM in samples, not bytes, hence the halving: byte 0x1000 is sample
    // 0x800. The end address is the last sample itself, hence count - 1.
    u32 first = OSCachedToPhysical(s.samples) / 2;
    AXPBADDR addr = {0, AX_PB_FORMAT_PCM16, first, first + s.count - 1, first};
    AXSetVoiceType(v, AX_PB_TYPE_NORMAL);
    AXSetVoiceAddr(v, &addr);
    AXSetVoiceSrcType(v, AX_SRC_TYPE_LINEAR);
    // A 16.16 fixed-point ratio: 32000 Hz gives 0x10000, 16000 Hz gives 0x8000. The shift is done
    // in 64 bits because rates from 65536 Hz up would overflow 32.
    AXPBSRC src = {(u32)(((u64)s.rate << 16) / kOutputRate), 0};
    AXSetVoiceSrc(v, &src);
    AXSetVoiceState(v, AX_PB_STATE_RUN);
}

} // namespace

void soundConfigure(HBMSoundCallback callback, int volume) {
    s_callback = callback;
    s_volume = volume;
}

void soundsNotDue() { memset(s_due, 0, sizeof s_due); }

void soundDue(int event) {
    // The callback runs at once, inside this call; a nonzero answer means it took the sound and
    // nothing is queued.
    if (s_callback && s_callback(event)) return;
    s_due[event] = true;
}

} // namespace sdkhbm

using namespace sdkhbm;

extern "C" {

BOOL HBMCreateSound(const void* soundArchive, u32 archiveSize, void* mem, u32 memSize) {
    // Voices may still be reading the previous block, so they stop before anything is overwritten.
    for (int e = 0; e < kSoundEvents; ++e) release(e);
    s_ready = false;
    if (!mem) {
        OSReport("HBM: no memory for the sounds\n");
        return FALSE;
    }
    SoundArchive archive = {};
    if (soundArchive && archiveSize) {
        char error[160];
        if (!parseSoundArchive((const u8*)soundArchive, archiveSize, &archive, error, sizeof error)) {
            OSReport("HBM: HomeButtonSe.arc: %s\n", error);
            // A failed parse leaves the archive unspecified; clearing it marks every sound absent,
            // so the built-in ones are used.
            archive = SoundArchive();
        }
    }
    // Bytes for all events, each padded to 32. An event the archive lacks counts at its built-in
    // length.
    auto needed = [&archive](bool useArchive) {
        size_t total = 0;
        for (int e = 0; e < kSoundEvents; ++e)
            total += roundUp32(
                2 * (size_t)(useArchive && archive.sounds[e].present ? archive.sounds[e].count : builtInCount(e)));
        return total;
    };
    bool useArchive = true;
    if (needed(true) > memSize) {
        OSReport("HBM: the sound archive's sounds need %zu bytes, %u are given: the built-in sounds play\n",
                 needed(true), (unsigned)memSize);
        useArchive = false;
    }
    // The built-in set takes 31360 bytes; a smaller block is refused.
    if (needed(false) > memSize) {
        OSReport("HBM: the built-in sounds need %zu bytes, %u are given: the menu is silent\n", needed(false),
                 (unsigned)memSize);
        return FALSE;
    }
    u8* at = (u8*)mem;
    for (int e = 0; e < kSoundEvents; ++e) {
        const ArchiveSound& a = archive.sounds[e];
        Sound& s = s_sounds[e];
        s.samples = at;
        if (useArchive && a.present) {
            s.count = a.count;
            s.rate = a.rate;
            // The samples are copied, so playback does not depend on the archive's memory
            // afterwards.
            memcpy(at, a.samples, 2 * (size_t)a.count);
        } else {
            s.count = builtInCount(e);
            s.rate = kOutputRate;
            synthesize(e, at);
        }
        scaleVolume(at, s.count);
        // Must advance by the same padded size that needed() summed, or the sounds would outrun
        // the checked space.
        at += roundUp32(2 * (size_t)s.count);
    }
    s_ready = true;
    return TRUE;
}

void HBMUpdateSound(void) {
    bool playing = s_ready && AXIsInit();
    // Held over the loop so that onVoiceTaken cannot clear a voice between the test and its use.
    OSInterruptGuard guard;
    for (int e = 0; e < kSoundEvents; ++e) {
        if (s_voices[e] && s_voices[e]->pb.state == AX_PB_STATE_STOP) release(e);
        if (s_due[e] && playing) start(e);
        // Cleared even when nothing can play, so that old requests do not sound later.
        s_due[e] = false;
    }
}

void HBMDeleteSound(void) {
    for (int e = 0; e < kSoundEvents; ++e) {
        // Voices are released before the sample records are wiped; afterwards the caller may reuse
        // the block.
        release(e);
        s_due[e] = false;
    }
    memset(s_sounds, 0, sizeof s_sounds);
    s_ready = false;
}

} // extern "C"
