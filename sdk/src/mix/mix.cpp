// The mixer's per-voice levels. Settings are written by the main thread and the frame
// callback, and taken by AX's mixer at each block; all of it under the interrupt lock.
#include "sdk/mix.h"

#include <math.h>
#include <string.h>

#include "audio_internal.h"
#include "sdk/os.h"

namespace {

struct Channel {
    bool active;
    bool mute;
    int input;
    int fader;
    int pan;
    // Gains in force (start of the next block) and wanted (after MIXUpdateSettings).
    float left, right;
    float wantLeft, wantRight;
    bool dirty;    // changed since the last MIXUpdateSettings
    bool settled;  // left/right hold real values (false right after MIXInitChannel)
};

Channel s_channels[AX_MAX_VOICES];
u32 s_soundMode = MIX_SOUND_MODE_STEREO;

Channel* channelOf(AXVPB* voice) {
    if (!voice || voice->index >= AX_MAX_VOICES) return nullptr;
    return &s_channels[voice->index];
}

float amplitude(int dB10) {
    if (dB10 <= MIX_SILENCE) return 0.0f;
    return powf(10.0f, (float)dB10 / 200.0f);
}

// Constant power with the centre at 64: 0 .. 64 covers the first quarter turn, 64 .. 127 the
// second.
void panGains(int pan, float* left, float* right) {
    if (pan < 0) pan = 0;
    if (pan > 127) pan = 127;
    const float quarter = (float)M_PI / 4.0f;
    float t = pan <= 64 ? (float)pan / 64.0f * quarter : quarter + (float)(pan - 64) / 63.0f * quarter;
    *left = cosf(t);
    *right = sinf(t);
    if (pan == 0) *right = 0.0f;
    if (pan == 127) *left = 0.0f;
}

void computeWanted(Channel& c) {
    float level = c.mute ? 0.0f : amplitude(c.input + c.fader);
    float l = 1.0f, r = 1.0f;
    if (s_soundMode != MIX_SOUND_MODE_MONO) panGains(c.pan, &l, &r);
    c.wantLeft = level * l;
    c.wantRight = level * r;
}

void markChanged(AXVPB* voice, void (*change)(Channel&, int), int value) {
    OSInterruptGuard lock;
    Channel* c = channelOf(voice);
    if (!c || !c->active) return;
    change(*c, value);
    c->dirty = true;
}

} // namespace

namespace sdkhost::internal {

bool mixTakeVoiceGains(u32 voiceIndex, VoiceGains* gains) {
    if (voiceIndex >= AX_MAX_VOICES || !s_channels[voiceIndex].active) return false;
    Channel& c = s_channels[voiceIndex];
    if (!c.settled) {
        c.left = c.wantLeft;
        c.right = c.wantRight;
        c.settled = true;
    }
    gains->startLeft = c.left;
    gains->startRight = c.right;
    gains->endLeft = c.left = c.wantLeft;
    gains->endRight = c.right = c.wantRight;
    return true;
}

} // namespace sdkhost::internal

extern "C" {

void MIXInit(void) {
    OSInterruptGuard lock;
    memset(s_channels, 0, sizeof s_channels);
}

// The levels live in host memory; the console's working memory is not needed.
void MIXInitSpecifyMem(void*) { MIXInit(); }

void MIXQuit(void) {
    OSInterruptGuard lock;
    memset(s_channels, 0, sizeof s_channels);
}

void MIXSetSoundMode(u32 mode) {
    OSInterruptGuard lock;
    s_soundMode = mode == MIX_SOUND_MODE_MONO ? MIX_SOUND_MODE_MONO : MIX_SOUND_MODE_STEREO;
    for (Channel& c : s_channels)
        if (c.active) c.dirty = true;
}

u32 MIXGetSoundMode(void) { return s_soundMode; }

void MIXInitChannel(AXVPB* voice, u32, int input, int, int, int, int pan, int, int fader) {
    OSInterruptGuard lock;
    Channel* c = channelOf(voice);
    if (!c) return;
    memset(c, 0, sizeof *c);
    c->active = true;
    c->input = input;
    c->pan = pan;
    c->fader = fader;
    computeWanted(*c);
}

void MIXReleaseChannel(AXVPB* voice) {
    OSInterruptGuard lock;
    Channel* c = channelOf(voice);
    if (c) memset(c, 0, sizeof *c);
}

void MIXSetInput(AXVPB* voice, int dB) {
    markChanged(voice, [](Channel& c, int v) { c.input = v; }, dB);
}
void MIXSetPan(AXVPB* voice, int pan) {
    markChanged(voice, [](Channel& c, int v) { c.pan = v < 0 ? 0 : v > 127 ? 127 : v; }, pan);
}
void MIXSetFader(AXVPB* voice, int dB) {
    markChanged(voice, [](Channel& c, int v) { c.fader = v; }, dB);
}
void MIXMute(AXVPB* voice) {
    markChanged(voice, [](Channel& c, int) { c.mute = true; }, 0);
}
void MIXUnMute(AXVPB* voice) {
    markChanged(voice, [](Channel& c, int) { c.mute = false; }, 0);
}

int MIXGetInput(AXVPB* voice) {
    Channel* c = channelOf(voice);
    return c ? c->input : MIX_SILENCE;
}
int MIXGetPan(AXVPB* voice) {
    Channel* c = channelOf(voice);
    return c ? c->pan : 64;
}
int MIXGetFader(AXVPB* voice) {
    Channel* c = channelOf(voice);
    return c ? c->fader : MIX_SILENCE;
}
BOOL MIXIsMute(AXVPB* voice) {
    Channel* c = channelOf(voice);
    return c && c->mute ? TRUE : FALSE;
}

void MIXUpdateSettings(void) {
    OSInterruptGuard lock;
    for (Channel& c : s_channels) {
        if (!c.active || !c.dirty) continue;
        computeWanted(c);
        c.dirty = false;
    }
}

} // extern "C"
