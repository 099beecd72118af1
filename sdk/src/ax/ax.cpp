// The voices and the software mixer behind them. AX hooks the audio interface's DMA callback:
// each block it runs the frame callback, mixes every running voice into one of two output
// blocks in its working memory and programs that block. The two blocks alternate, so the block
// of the previous call stays intact for a chained callback (see ai.h).
#include "sdk/ax.h"

#include <string.h>
#include <time.h>

#include "audio_internal.h"
#include "sdk/ai.h"
#include "sdk/mix.h"
#include "sdk/os.h"

namespace {

// The mixer's own state of a voice, beside the parameter block the caller sets.
struct Playback {
    bool valid;  // the addresses lie in the arenas
    bool primed;  // cur and next hold the samples around the play position
    bool atEnd;   // a one-shot voice has read its end sample
    bool nextPastEnd;
    s32 cur, next;
};

AXVPB s_voices[AX_MAX_VOICES];
Playback s_play[AX_MAX_VOICES];
u32 s_voiceCount = 0;
bool s_init = false;
AXUserCallback s_frameCallback = nullptr;
AXExceedCallback s_exceedCallback = nullptr;
AIDCallback s_previousDma = nullptr;
s16* s_out[2] = {nullptr, nullptr};
int s_outIndex = 0;

inline s32 clamp16(s64 v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : (s32)v; }

Playback& playOf(const AXVPB* v) { return s_play[v->index]; }

// Byte address of the last byte a format's address touches.
bool addressInArena(u16 format, u32 address) {
    u64 byte = format == AX_PB_FORMAT_ADPCM ? address / 2 : format == AX_PB_FORMAT_PCM16 ? (u64)address * 2 + 1 : address;
    return byte <= 0xFFFFFFFFu && sdkhost::internal::arenaBytes((u32)byte, 1) != nullptr;
}

// The next sample at the current address, then the address moves on (or loops). pastEnd tells
// that a one-shot voice had no sample left.
s32 fetch(AXVPB* v, bool* pastEnd) {
    Playback& p = playOf(v);
    AXPBADDR& a = v->pb.addr;
    *pastEnd = false;
    if (p.atEnd) {
        *pastEnd = true;
        return 0;
    }
    s32 sample = 0;
    switch (a.format) {
    case AX_PB_FORMAT_PCM16: {
        const u8* b = sdkhost::internal::arenaBytes(a.currentAddress * 2u, 2);
        if (!b) break;
        sample = (s16)((b[0] << 8) | b[1]);
        break;
    }
    case AX_PB_FORMAT_PCM8: {
        const u8* b = sdkhost::internal::arenaBytes(a.currentAddress, 1);
        if (!b) break;
        sample = (s32)(s8)b[0] * 256;
        break;
    }
    default: {  // ADPCM
        AXPBADPCM& d = v->pb.adpcm;
        if ((a.currentAddress & 15) < 2) {
            const u8* h = sdkhost::internal::arenaBytes((a.currentAddress & ~15u) / 2, 1);
            if (!h) break;
            d.pred_scale = h[0];
            a.currentAddress = (a.currentAddress & ~15u) + 2;
        }
        const u8* b = sdkhost::internal::arenaBytes(a.currentAddress / 2, 1);
        if (!b) break;
        int nibble = (a.currentAddress & 1) ? (b[0] & 0x0F) : (b[0] >> 4);
        if (nibble >= 8) nibble -= 16;
        int scale = d.pred_scale & 0x0F;
        int index = (d.pred_scale >> 4) & 7;
        s64 v64 = ((s64)nibble << scale) * 2048 + 1024 + (s64)d.a[index][0] * d.yn1 + (s64)d.a[index][1] * d.yn2;
        sample = clamp16(v64 >> 11);
        d.yn2 = d.yn1;
        d.yn1 = (s16)sample;
        break;
    }
    }
    if (a.currentAddress == a.endAddress) {
        if (a.loopFlag) {
            a.currentAddress = a.loopAddress;
            if (a.format == AX_PB_FORMAT_ADPCM) {
                v->pb.adpcm.pred_scale = v->pb.adpcmLoop.loop_pred_scale;
                if (v->pb.type == AX_PB_TYPE_STREAM) {
                    v->pb.adpcm.yn1 = v->pb.adpcmLoop.loop_yn1;
                    v->pb.adpcm.yn2 = v->pb.adpcmLoop.loop_yn2;
                }
            }
        } else {
            p.atEnd = true;
        }
    } else {
        ++a.currentAddress;
    }
    return sample;
}

// Mixes one voice's next 96 output samples into acc (left, right interleaved).
void mixVoice(AXVPB* v, float* acc) {
    Playback& p = playOf(v);
    if (!p.primed) {
        bool past = false;
        p.cur = fetch(v, &past);
        if (past) {
            v->pb.state = AX_PB_STATE_STOP;
            return;
        }
        p.next = fetch(v, &p.nextPastEnd);
        p.primed = true;
    }
    sdkhost::internal::VoiceGains g;
    if (!sdkhost::internal::mixTakeVoiceGains(v->index, &g)) g = {1.0f, 1.0f, 1.0f, 1.0f};
    const float stepLeft = (g.endLeft - g.startLeft) / AI_BLOCK_PAIRS;
    const float stepRight = (g.endRight - g.startRight) / AI_BLOCK_PAIRS;
    u32 frac = v->pb.src.currentAddressFrac;
    const u32 ratio = v->pb.src.ratio;
    const bool linear = v->pb.srcType == AX_SRC_TYPE_LINEAR;
    for (int i = 0; i < AI_BLOCK_PAIRS; ++i) {
        float s = (float)p.cur;
        if (linear && frac) s += (float)(p.next - p.cur) * (float)frac * (1.0f / 65536.0f);
        acc[2 * i] += s * (g.startLeft + stepLeft * (float)(i + 1));
        acc[2 * i + 1] += s * (g.startRight + stepRight * (float)(i + 1));
        frac += ratio;
        while (frac >= 0x10000) {
            frac -= 0x10000;
            if (p.nextPastEnd) {
                v->pb.state = AX_PB_STATE_STOP;
                v->pb.src.currentAddressFrac = 0;
                return;
            }
            p.cur = p.next;
            p.next = fetch(v, &p.nextPastEnd);
        }
    }
    v->pb.src.currentAddressFrac = (u16)frac;
}

double nowSeconds() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// AX's DMA callback: the frame callback, the mix, and the block programmed. A callback chained
// after AX may still call it once AX has quit (its working memory gone): then it does nothing.
void onDma() {
    if (!s_init) return;
    const bool timed = s_exceedCallback && sdkhost::internal::audioRealTime();
    const double start = timed ? nowSeconds() : 0.0;
    if (s_frameCallback) s_frameCallback();
    float acc[AI_BLOCK_PAIRS * 2] = {};
    for (u32 i = 0; i < s_voiceCount; ++i) {
        AXVPB* v = &s_voices[i];
        if (v->priority == AX_PRIORITY_FREE || v->pb.state != AX_PB_STATE_RUN || !playOf(v).valid) continue;
        mixVoice(v, acc);
    }
    s_outIndex ^= 1;
    s16* out = s_out[s_outIndex];
    for (int i = 0; i < AI_BLOCK_PAIRS * 2; ++i) {
        float x = acc[i];
        out[i] = (s16)clamp16((s64)(x < 0 ? x - 0.5f : x + 0.5f));
    }
    AIInitDMA(OSCachedToPhysical(out), AI_BLOCK_BYTES);
    if (timed) {
        double over = nowSeconds() - start - (double)AI_BLOCK_PAIRS / AI_SAMPLE_RATE;
        if (over > 0) s_exceedCallback((u32)(over * AX_DSP_CLOCK));
    }
}

void resetVoice(AXVPB* v, u32 index) {
    memset(v, 0, sizeof *v);
    v->index = index;
    v->pb.type = AX_PB_TYPE_NORMAL;
    v->pb.srcType = AX_SRC_TYPE_LINEAR;
    v->pb.src.ratio = 0x10000;
    memset(&s_play[index], 0, sizeof s_play[index]);
}

// Ratios are held to 1/65536 to 8.0 (16.16): a voice at ratio 0 would stay on one sample for
// ever, and a one-shot would never end and never give its voice back.
constexpr u32 kMinRatio = 1, kMaxRatio = 0x80000;
u32 keptRatio(u32 ratio) { return ratio < kMinRatio ? kMinRatio : ratio > kMaxRatio ? kMaxRatio : ratio; }

} // namespace

extern "C" {

void AXInitSpecifyMem(u32 numVoices, void* mem) {
    OSInterruptGuard lock;
    if (s_init) return;
    s_voiceCount = numVoices > AX_MAX_VOICES ? AX_MAX_VOICES : numVoices;
    for (u32 i = 0; i < AX_MAX_VOICES; ++i) resetVoice(&s_voices[i], i);
    u8* base = (u8*)(((uintptr_t)mem + 31) & ~(uintptr_t)31);
    s_out[0] = (s16*)base;
    s_out[1] = (s16*)(base + AI_BLOCK_BYTES);
    memset(base, 0, 2 * AI_BLOCK_BYTES);
    s_outIndex = 0;
    AIInit(nullptr);
    s_previousDma = AIRegisterDMACallback(onDma);
    AIInitDMA(OSCachedToPhysical(s_out[0]), AI_BLOCK_BYTES);
    AIStartDMA();
    s_init = true;
}

BOOL AXIsInit(void) { return s_init ? TRUE : FALSE; }

void AXQuit(void) {
    OSInterruptGuard lock;
    if (!s_init) return;
    for (u32 i = 0; i < AX_MAX_VOICES; ++i) resetVoice(&s_voices[i], i);
    AIDCallback current = AIRegisterDMACallback(s_previousDma);
    if (current != onDma) AIRegisterDMACallback(current);
    AIInitDMA(0, 0);
    s_frameCallback = nullptr;
    s_exceedCallback = nullptr;
    s_previousDma = nullptr;
    s_init = false;
}

u32 AXGetMaxVoices(void) { return s_voiceCount; }

AXUserCallback AXRegisterCallback(AXUserCallback callback) {
    OSInterruptGuard lock;
    AXUserCallback old = s_frameCallback;
    s_frameCallback = callback;
    return old;
}

AXExceedCallback AXRegisterExceedCallback(AXExceedCallback callback) {
    OSInterruptGuard lock;
    AXExceedCallback old = s_exceedCallback;
    s_exceedCallback = callback;
    return old;
}

AXVPB* AXAcquireVoice(u32 priority, AXVoiceCallback callback, void* userContext) {
    OSInterruptGuard lock;
    if (!s_init || priority == AX_PRIORITY_FREE) return nullptr;
    AXVPB* chosen = nullptr;
    for (u32 i = 0; i < s_voiceCount && !chosen; ++i)
        if (s_voices[i].priority == AX_PRIORITY_FREE) chosen = &s_voices[i];
    if (!chosen) {
        for (u32 i = 0; i < s_voiceCount; ++i) {
            AXVPB* v = &s_voices[i];
            if (v->priority < priority && (!chosen || v->priority < chosen->priority)) chosen = v;
        }
        if (!chosen) return nullptr;
        AXVoiceCallback dropped = chosen->callback;
        if (dropped) dropped(chosen);
    }
    resetVoice(chosen, chosen->index);
    chosen->priority = priority;
    chosen->callback = callback;
    chosen->userContext = userContext;
    return chosen;
}

void AXFreeVoice(AXVPB* voice) {
    OSInterruptGuard lock;
    if (voice) resetVoice(voice, voice->index);
}

void AXSetVoiceState(AXVPB* voice, u16 state) {
    OSInterruptGuard lock;
    if (!voice) return;
    voice->pb.state = state == AX_PB_STATE_RUN && playOf(voice).valid ? AX_PB_STATE_RUN : AX_PB_STATE_STOP;
}

void AXSetVoiceType(AXVPB* voice, u16 type) {
    OSInterruptGuard lock;
    if (voice) voice->pb.type = type;
}

void AXSetVoiceAddr(AXVPB* voice, const AXPBADDR* addr) {
    OSInterruptGuard lock;
    if (!voice || !addr) return;
    voice->pb.addr = *addr;
    Playback& p = playOf(voice);
    memset(&p, 0, sizeof p);
    u16 f = addr->format;
    p.valid = (f == AX_PB_FORMAT_ADPCM || f == AX_PB_FORMAT_PCM16 || f == AX_PB_FORMAT_PCM8) &&
              addressInArena(f, addr->currentAddress) && addressInArena(f, addr->endAddress) &&
              (!addr->loopFlag || addressInArena(f, addr->loopAddress));
    if (!p.valid) {
        voice->pb.state = AX_PB_STATE_STOP;
        OSReport("AXSetVoiceAddr: voice %u refused: format %u or an address outside the arenas\n",
                 voice->index, f);
    }
}

void AXSetVoiceAdpcm(AXVPB* voice, const AXPBADPCM* adpcm) {
    OSInterruptGuard lock;
    if (voice && adpcm) voice->pb.adpcm = *adpcm;
}

void AXSetVoiceAdpcmLoop(AXVPB* voice, const AXPBADPCMLOOP* loop) {
    OSInterruptGuard lock;
    if (voice && loop) voice->pb.adpcmLoop = *loop;
}

void AXSetVoiceSrcType(AXVPB* voice, u32 type) {
    OSInterruptGuard lock;
    if (voice) voice->pb.srcType = type;
}

void AXSetVoiceSrc(AXVPB* voice, const AXPBSRC* src) {
    OSInterruptGuard lock;
    if (!voice || !src) return;
    voice->pb.src.ratio = keptRatio(src->ratio);
    voice->pb.src.currentAddressFrac = src->currentAddressFrac;
}

void AXSetVoiceSrcRatio(AXVPB* voice, f32 ratio) {
    OSInterruptGuard lock;
    if (!voice) return;
    if (!(ratio > 0.0f)) ratio = 0.0f;
    if (ratio > 8.0f) ratio = 8.0f;
    voice->pb.src.ratio = keptRatio((u32)(ratio * 65536.0f));
}

} // extern "C"
