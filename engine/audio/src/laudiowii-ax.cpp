// The console's sound device over AX and MIX. See laudiowii_ax.h.
//
// Locking: the frame callback runs under the interrupt lock (the host's audio pump holds it).
// The main thread takes the same lock whenever it changes a voice slot or a channel's voices,
// so the callback never sees a half-made change.
#include "tarko/audio/laudiowii_ax.h"

#include <math.h>
#include <string.h>

#include <initializer_list>

#include "sdk/ai.h"
#include "sdk/mix.h"
#include "sdk/os.h"
#include "sdk/sc.h"
#include "tarko/platform/llog.h"
#include "tarko/platform/lplatform.h"

namespace Tarko_lib {
namespace lAudioWII_Private {

// Plays sounds on one AX voice each and 16-bit streams on a pair of voices, one per ear. A
// main-thread call on WIIDevice picks a Channel, which takes its voices and writes the wanted
// state into their slots in s_voices, the table shared with audioFrameCallback. That callback
// carries the request out on a later frame and gives finished voices back to AX. For a stream it
// also marks the half of the ring that has just been played, and WIIDevice::Update refills that
// half. Init has to come first, and Update must then run often enough to refill a half before the
// voice returns to it.
VoiceInfo s_voices[kNumVoices];
WIIDevice* s_wiiDevice = nullptr;

// Indexed by volume times 32, in hundredths of a decibel. Halving the volume takes off 1000: entry
// 32 is 0, entry 16 is -1000 and entry 8 is -2000. Entry 0 falls outside that curve and stands for
// silence.
const int s_volumes[33] = {
    -10000, -5000, -4000, -3415, -3000, -2678, -2415, -2193, -2000, -1830, -1678,
    -1541,  -1415, -1300, -1193, -1093, -1000, -913,  -830,  -752,  -678,  -608,
    -541,   -476,  -415,  -356,  -300,  -245,  -193,  -142,  -93,   -46,   0,
};

namespace {

lArray<Channel*> s_streamChannels;
bool s_bExceed = false;
u32 s_exceedCycles = 0;
u8 s_refillBuffer[kMaxStreamRead];

u16 be16(const u8* p) { return (u16)((p[0] << 8) | p[1]); }
u32 be32(const u8* p) { return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3]; }

int slotIndex(const VoiceInfo* slot) { return (int)(slot - s_voices); }

// A paused voice counts as busy, so its channel is not handed out as free. One waiting in
// VOICE_STOP does not, because ReleaseNow can take it back at once.
bool busy(const VoiceInfo* slot) { return slot && slot->state != VOICE_IDLE && slot->state != VOICE_STOP; }

// Takes a voice and its slot away from the channel. The channel only forgets voices that are
// still its own: a slot released late (stop requested, then the channel restarted before the
// next frame) must not take the new voice's place with it.
void forgetSlot(Channel* ch, VoiceInfo* slot) {
    if (!ch) return;
    if (ch->m_axVoice == slot) ch->m_axVoice = nullptr;
    if (ch->m_axVoiceL == slot) ch->m_axVoiceL = nullptr;
    if (ch->m_axVoiceR == slot) ch->m_axVoiceR = nullptr;
    // A stream that has lost one voice is not yet stopped; the channel changes state only when the
    // last of its voices has gone.
    if (!ch->m_axVoice && !ch->m_axVoiceL && !ch->m_axVoiceR) {
        ch->m_bStopped = true;
        ch->m_bPlaying = false;
    }
}

// Needs the interrupt lock, which ReleaseNow takes and the frame callback already runs under. The
// voice is freed last because MIX and the channel lookup through userContext still need it before
// that.
void releaseSlot(VoiceInfo* slot) {
    AXVPB* v = slot->voice;
    AXSetVoiceState(v, AX_PB_STATE_STOP);
    MIXReleaseChannel(v);
    forgetSlot((Channel*)v->userContext, slot);
    AXFreeVoice(v);
    slot->voice = nullptr;
    slot->state = VOICE_IDLE;
}

void setVoiceRatio(VoiceInfo* slot, u32 rate) {
    // A channel whose voice has ended or was dropped passes null here, so a late frequency change
    // does nothing.
    if (!slot || !slot->voice) return;
    AXPBSRC src = {RateRatio(rate), 0};
    AXSetVoiceSrc(slot->voice, &src);
}

void logChannelError(const char* operation, const char* what) { lLogSys("WII", "%s: %s\n", operation, what); }

} // namespace

// ---- Channel ------------------------------------------------------------------------------

void Channel::Renew() {
    // Handles remember the count they were made with. Raising it makes older handles to this
    // channel fail the comparison in ChannelOf and ChooseChannel.
    ++ref;
    m_bStream = false;
    m_volume = 1.0f;
    m_pan = 0.0f;
    m_freq = m_sampleFreq = 44000;
    m_axVoice = m_axVoiceL = m_axVoiceR = nullptr;
    m_bPaused = false;
    m_bPlaying = false;
}

void Channel::FreeRings() {
    // The voices must have stopped reading the rings before this runs. Clearing the pointers
    // afterwards lets Stop, ReleaseNow and Deinit call it one after another without freeing twice.
    if (m_leftBuffer) lPlatform_ReleaseFree(m_leftBuffer);
    if (m_rightBuffer) lPlatform_ReleaseFree(m_rightBuffer);
    m_leftBuffer = m_rightBuffer = nullptr;
}

// Gives the voices back at once, where Stop leaves that to the next frame callback. The stream
// object itself is not deleted, only forgotten, and Update later drops the channel from
// s_streamChannels because m_bStream is false.
void Channel::ReleaseNow() {
    OSInterruptGuard lock;
    // The list holds copies of the three pointers, so forgetSlot can clear the members while the
    // loop is running.
    for (VoiceInfo* slot : {m_axVoice, m_axVoiceL, m_axVoiceR})
        if (slot && slot->voice) releaseSlot(slot);
    if (m_bStream) {
        FreeRings();
        m_bStream = false;
        m_stream = nullptr;
    }
}

// Expects the channel's old voices to be released already, as WIIDevice::Play does. The frequency
// is taken afresh from the sound, while volume and pan carry over from the channel. Returns false
// when AX has no voice to give.
bool Channel::Play(lSound* sound, u32 flags) {
    lAssertReport(sound->NumChannels() == 1, "Play", "laudiowii-ax", __LINE__, "sound->NumChannels() == 1");
    lAssertReport(sound->DataType() == L_SAMPLE_DATA_DSP_ADPCM, "Play", "laudiowii-ax", __LINE__,
                  "sound->DataType() == L_SAMPLE_DATA_DSP_ADPCM");
    m_freq = m_sampleFreq = sound->Frequency();
    if (m_bStream) {
        FreeRings();
        m_bStream = false;
    }
    OSInterruptGuard lock;
    VoiceInfo* slot = AcquireVoiceADPCM(sound->GetData(), this, (flags & L_AUDIO_PLAY_LOOP) != 0);
    if (!slot) return false;
    // MIX has to know the voice before UpdateVolumePan can set its input level and pan.
    MIXInitChannel(slot->voice, MIX_MODE_NORMAL, 0, MIX_SILENCE, MIX_SILENCE, MIX_SILENCE, 64, 127, 0);
    m_sndChannel = slotIndex(slot);
    m_axVoice = slot;
    UpdateVolumePan();
    setVoiceRatio(slot, m_freq);
    if (flags & L_AUDIO_PLAY_PAUSED) {
        // The callback leaves VOICE_PAUSED alone, so the voice first runs when Pause(false) turns
        // the state into VOICE_RESUME.
        slot->state = VOICE_PAUSED;
        m_bPaused = true;
        m_bPlaying = false;
    } else {
        slot->state = VOICE_START;
        m_bPlaying = true;
        m_bPaused = false;
    }
    m_bStopped = false;
    return true;
}

bool Channel::UpdateVolumePan() {
    OSInterruptGuard lock;
    // Maps -1 to 0, 0 to 64 and 1 to 128, which the clamp below brings down to 127.
    int pan = (int)(64.0f + 64.0f * m_pan);
    if (pan < 0) pan = 0;
    if (pan > 127) pan = 127;
    // Relies on m_volume lying between 0 and 1, which ChannelSetVolume ensures; anything else
    // would index outside the table. A volume of 0.5 picks entry 16, -1000, and the division gives
    // -100, in the tenths of a decibel that MIX takes.
    int attenuation = s_volumes[(int)(32.0f * m_volume)] / 10;
    if (m_bStream) {
        // With no voice there is nothing to set, but m_volume and m_pan stay in the channel for
        // the next start. A stream takes only the volume, as its voices keep their fixed left and
        // right pans.
        if (!m_axVoiceL && !m_axVoiceR) return false;
        for (VoiceInfo* slot : {m_axVoiceL, m_axVoiceR})
            if (slot && slot->voice) MIXSetInput(slot->voice, attenuation);
        return true;
    }
    if (!m_axVoice || !m_axVoice->voice) return false;
    MIXSetInput(m_axVoice->voice, attenuation);
    MIXSetPan(m_axVoice->voice, pan);
    return true;
}

bool Channel::Stop() {
    OSInterruptGuard lock;
    if (m_bStream ? (!m_axVoiceL && !m_axVoiceR) : !m_axVoice) return false;
    m_bPlaying = false;
    // A stopped sound keeps m_axVoice until the next frame callback, so a second call in between
    // ends here.
    if (m_bStopped) return true;
    if (m_bStream) {
        // The voices stop reading the rings now, before the rings are freed; the slots are
        // released at the next frame as usual.
        for (VoiceInfo* slot : {m_axVoiceL, m_axVoiceR}) {
            if (!slot) continue;
            if (slot->voice) AXSetVoiceState(slot->voice, AX_PB_STATE_STOP);
            slot->state = VOICE_STOP;
        }
        FreeRings();
        m_bStream = false;
        m_stream = nullptr;
    } else {
        // Silences the voice now; the VOICE_STOP state then has the callback free it.
        if (m_axVoice->voice) AXSetVoiceState(m_axVoice->voice, AX_PB_STATE_STOP);
        m_axVoice->state = VOICE_STOP;
    }
    m_bStopped = true;
    return true;
}

bool Channel::Pause(bool pause) {
    OSInterruptGuard lock;
    if (m_bStream ? (!m_axVoiceL && !m_axVoiceR) : !m_axVoice) return false;
    // Asking for the state the channel is already in leaves the slots untouched.
    if (pause == m_bPaused) return true;
    m_bPaused = pause;
    m_bPlaying = !pause;
    // A sound uses one slot and a stream two, so the second entry is null for a sound.
    VoiceInfo* slots[2] = {m_bStream ? m_axVoiceL : m_axVoice, m_bStream ? m_axVoiceR : nullptr};
    for (VoiceInfo* slot : slots) {
        if (!slot || !slot->voice) continue;
        // Muting takes effect in the mixer, while the voice itself is halted or restarted by the
        // frame callback.
        if (pause) MIXMute(slot->voice); else MIXUnMute(slot->voice);
        slot->state = pause ? VOICE_PAUSE : VOICE_RESUME;
    }
    return true;
}

// ---- Module functions ---------------------------------------------------------------------

VoiceInfo* AcquireVoiceADPCM(void* data, Channel* channel, bool loop) {
    // The channel goes in as userContext, through which the frame and drop callbacks find it
    // again.
    AXVPB* v = AXAcquireVoice(kVoicePriority, voiceDropCallback, channel);
    if (!v) {
        lLogSys("WII", "WARNING! Voice Acquisition failed!\n");
        return nullptr;
    }
    const u8* h = (const u8*)data;
    // ADPCM addresses count 4-bit nibbles, two to a byte, hence the doubling. If the samples begin
    // at physical byte 0x1000, d is 0x2000, and an end offset of 0x1F in the header gives 0x201F.
    const u32 d = (OSCachedToPhysical(data) + kDspHeaderSize) * 2;
    AXPBADDR addr;
    addr.loopFlag = loop ? 1 : 0;
    addr.format = be16(h + 14);
    addr.loopAddress = d + be32(h + 16);
    addr.endAddress = d + be32(h + 20);
    addr.currentAddress = d + be32(h + 24);
    AXPBADPCM adpcm;
    for (int i = 0; i < 8; ++i) {
        // Sixteen big-endian coefficients in eight pairs; pair 1 comes from bytes 32 and 34. The
        // cast to s16 keeps their sign.
        adpcm.a[i][0] = (s16)be16(h + 28 + 4 * i);
        adpcm.a[i][1] = (s16)be16(h + 30 + 4 * i);
    }
    adpcm.gain = be16(h + 60);
    adpcm.pred_scale = be16(h + 62);
    adpcm.yn1 = (s16)be16(h + 64);
    adpcm.yn2 = (s16)be16(h + 66);
    AXPBADPCMLOOP loopContext = {0, 0, 0};
    // A looping voice needs the decoder state that belongs to the loop point, since ADPCM samples
    // depend on those before them.
    if (loop) loopContext = {be16(h + 68), (s16)be16(h + 70), (s16)be16(h + 72)};
    AXSetVoiceAddr(v, &addr);
    AXSetVoiceAdpcm(v, &adpcm);
    AXSetVoiceAdpcmLoop(v, &loopContext);
    AXSetVoiceType(v, AX_PB_TYPE_NORMAL);
    AXSetVoiceSrcType(v, AX_SRC_TYPE_LINEAR);
    // Starts from the rate in the sound's header; Channel::Play then sets the ratio again from
    // sound->Frequency().
    AXPBSRC src = {RateRatio(be32(h + 8)), 0};
    AXSetVoiceSrc(v, &src);
    VoiceInfo* slot = &s_voices[v->index];
    slot->voice = v;
    // The callback does nothing for an idle slot. The caller sets the real state before it lets go
    // of the lock.
    slot->state = VOICE_IDLE;
    return slot;
}

// Moves each slot that has a voice one step per frame, after checking how far a playing stream has
// got. Requests written by the main thread therefore take effect here, not at the moment of the
// call.
void audioFrameCallback() {
    MIXUpdateSettings();
    bool streamSeen = false;
    for (VoiceInfo& slot : s_voices) {
        if (!slot.voice) continue;
        Channel* ch = (Channel*)slot.voice->userContext;
        // The left voice stands for both, since the two rings have the same size and start on the
        // same frame.
        if (!streamSeen && slot.state == VOICE_PLAYING && ch && ch->m_bStream && ch->m_axVoiceL == &slot) {
            streamSeen = true;
            // PCM16 addresses count samples, so doubling gives bytes to compare with m_prev_ptr
            // and m_half_ptr. For a 64000-byte ring the middle is at offset 32000: going from
            // 31900 to 32100 means half 0 has been played and can be refilled.
            u32 p = slot.voice->pb.addr.currentAddress * 2;
            if (p >= ch->m_prev_ptr) {
                if (ch->m_prev_ptr < ch->m_half_ptr && ch->m_half_ptr <= p) {
                    // While a refill is still pending m_prev_ptr stays put, so the same crossing
                    // is noticed again on the next frame.
                    if (ch->m_bufferToBeFilled == -1) {
                        ch->m_bufferToBeFilled = 0;
                        ch->m_prev_ptr = p;
                    }
                } else {
                    ch->m_prev_ptr = p;
                }
            } else if (ch->m_bufferToBeFilled == -1) {
                // The position went backwards, so the voice has looped to the start and half 1 has
                // been played.
                ch->m_bufferToBeFilled = 1;
                ch->m_prev_ptr = p;
            }
        }
        switch (slot.state) {
        case VOICE_START:
            AXSetVoiceState(slot.voice, AX_PB_STATE_RUN);
            slot.state = VOICE_STARTED;
            break;
        // Waits one more frame, so that the check for a stopped voice below does not begin right
        // after the voice was set running.
        case VOICE_STARTED: slot.state = VOICE_PLAYING; break;
        case VOICE_PLAYING:
            // A voice without a loop stops itself at its end address, and this is where it is
            // noticed and freed. Stream voices loop, so they end only by request or by being
            // dropped.
            if (slot.voice->pb.state == AX_PB_STATE_STOP) releaseSlot(&slot);
            break;
        case VOICE_STOP: releaseSlot(&slot); break;
        case VOICE_PAUSE:
            AXSetVoiceState(slot.voice, AX_PB_STATE_STOP);
            slot.state = VOICE_PAUSED;
            break;
        case VOICE_RESUME:
            AXSetVoiceState(slot.voice, AX_PB_STATE_RUN);
            slot.state = VOICE_PLAYING;
            break;
        default: break;
        }
    }
}

void audioExceedCallback(u32 cycles) {
    // Only notes the overrun, which Update logs from the main thread. The count is stored before
    // the flag, so it is ready once the flag is seen.
    s_exceedCycles = cycles;
    s_bExceed = true;
}

// AX took the voice for another owner. A stream's partner voice is stopped too (released at
// the next frame), so that it does not loop its ring alone.
void voiceDropCallback(void* voice) {
    AXVPB* v = (AXVPB*)voice;
    VoiceInfo* slot = &s_voices[v->index];
    MIXReleaseChannel(v);
    Channel* ch = (Channel*)v->userContext;
    if (ch && ch->m_bStream) {
        // If the lost voice was the left one the partner is the right one, and the other way
        // round.
        VoiceInfo* partner = ch->m_axVoiceL == slot ? ch->m_axVoiceR : ch->m_axVoiceL;
        if (partner && partner->voice) partner->state = VOICE_STOP;
    }
    forgetSlot(ch, slot);
    // AX has already taken the voice, so it is not freed here; the slot just lets go of it.
    slot->voice = nullptr;
    slot->state = VOICE_IDLE;
}

// Fills one half of both rings, or the whole of them when bFillBoth is set, from the stream and
// then with silence. Update calls it without the lock, so decoding does not hold up the frame
// callback.
void FillStream(Channel* ch, int halfBufferIndex, bool bFillBoth) {
    lAssertReport(!bFillBoth || (bFillBoth && halfBufferIndex == 0), "FillStream", "laudiowii-ax", __LINE__,
                  "!bFillBoth || ( bFillBoth && halfBufferIndex == 0 )");
    lAssertReport(halfBufferIndex == 0 || halfBufferIndex == 1, "FillStream", "laudiowii-ax", __LINE__,
                  "halfBufferIndex == 0 || halfBufferIndex == 1");
    const u32 n = bFillBoth ? ch->m_streamBufferSize : ch->m_streamBufferSize / 2;
    u8* left = ch->m_leftBuffer + halfBufferIndex * (ch->m_streamBufferSize / 2);
    u8* right = ch->m_rightBuffer + halfBufferIndex * (ch->m_streamBufferSize / 2);
    lSoundStream* source = ch->m_stream;
    // Stays set until the next PlayStream. The voices keep looping over silent rings until the
    // channel is stopped.
    if (source && source->IsEOF()) ch->m_bFillSilence = true;
    u32 done = 0;  // bytes written to each ring
    const u32 c = source ? lSound::NumChannels(source->Format()) : 0;
    if (source && !ch->m_bFillSilence && c > 0) {
        // Whole frames only: each gives one big-endian sample to each ear (mono to both, the
        // first two channels of anything wider).
        const u32 frameBytes = 2 * c;
        // Rounds the limit down to whole frames. With three channels a frame is 6 bytes, and a
        // limit of 4096 would become 4092.
        const u32 readMax = kMaxStreamRead - kMaxStreamRead % frameBytes;
        while (done + 2 <= n) {
            // Turns the room left in one ring into source bytes. With 32000 bytes to fill and a
            // stereo source, that is 16000 frames of 4 bytes, 64000 in all.
            u32 want = (n - done) / 2 * frameBytes;
            if (want > readMax) want = readMax;
            u32 got = source->Read(s_refillBuffer, want);
            if (got > want) got = want;
            got -= got % frameBytes;
            // Nothing more to read, so what is left of this part becomes silence below.
            if (got == 0) break;
            for (u32 f = 0; f < got; f += frameBytes) {
                const u8* frame = s_refillBuffer + f;
                const u8* r = c >= 2 ? frame + 2 : frame;
                // The source gives the low byte first and the voice reads the high byte first. A
                // sample 0x1234 arrives as 34 12 and is stored as 12 34.
                left[done] = frame[1];
                left[done + 1] = frame[0];
                right[done] = r[1];
                right[done + 1] = r[0];
                done += 2;
            }
        }
    }
    if (done < n) {
        memset(left + done, ch->m_silenceByte, n - done);
        memset(right + done, ch->m_silenceByte, n - done);
    }
    // The DSP reads main memory, so samples still in the CPU's data cache must be written out or
    // it would play old contents.
    DCFlushRange(left, n);
    DCFlushRange(right, n);
}

void WiiFadeDown() {
    OSInterruptGuard lock;
    if (!s_wiiDevice) return;
    for (int i = 0; i < s_wiiDevice->m_channelList.Size(); ++i) {
        Channel& ch = s_wiiDevice->m_channelList(i);
        // Streams keep their voices in m_axVoiceL and m_axVoiceR, so the fade passes them over.
        if (ch.m_bPlaying && ch.m_axVoice && ch.m_axVoice->voice) MIXSetFader(ch.m_axVoice->voice, -550);
    }
}

// ---- WIIDevice ----------------------------------------------------------------------------

WIIDevice::WIIDevice() : m_age(0), m_axBuffer(nullptr), m_mixBuffer(nullptr) {}

WIIDevice::~WIIDevice() {
    // Releases no buffers or voices; Deinit must have run before the device is deleted.
    if (s_wiiDevice == this) s_wiiDevice = nullptr;
}

bool WIIDevice::Init() {
    m_age = 0;
    lLogSys("WII", "Device Init\n");
    m_axBuffer = lPlatform_ReleaseAlloc(L_MEM_AUDIO, kAxMemSize);
    m_mixBuffer = lPlatform_ReleaseAlloc(L_MEM_AUDIO, kMixMemSize);
    // AI comes up before AX, and AX before MIX, each building on the one before. The two buffers
    // belong to AX and MIX until Deinit has shut them down.
    AIInit(nullptr);
    AXInitSpecifyMem(kNumVoices, m_axBuffer);
    MIXInitSpecifyMem(m_mixBuffer);
    u8 mode = SCGetSoundMode();
    MIXSetSoundMode(mode == SC_SOUND_MODE_MONO ? MIX_SOUND_MODE_MONO : MIX_SOUND_MODE_STEREO);
    int n = (int)AXGetMaxVoices();
    lLogSys("WII", "%d voices available\n", n);
    AXRegisterCallback(audioFrameCallback);
    AXRegisterExceedCallback(audioExceedCallback);
    // One channel for each voice AX offers. The list keeps this size until Deinit, so pointers to
    // its channels can serve as userContext.
    m_channelList.Add(n);
    for (int i = 0; i < n; ++i) {
        Channel& ch = m_channelList(i);
        memset(&ch, 0, sizeof ch);
        ch.device = this;
        ch.m_sndChannel = i;
        ch.m_bStopped = true;
        ch.m_volume = 1.0f;
        ch.m_freq = ch.m_sampleFreq = 44000;
        // -1 means no half is waiting; the zero left by memset would ask for half 0.
        ch.m_bufferToBeFilled = -1;
    }
    {
        OSInterruptGuard lock;
        memset(s_voices, 0, sizeof s_voices);
    }
    // The facade takes a set pointer to mean the device is ready, so this comes after the setup.
    s_wiiDevice = this;
    lLogSys("WII", "%d channels\n", n);
    return true;
}

void WIIDevice::Deinit() {
    // Stopping halts the voices before their memory goes. With the callback removed below nothing
    // releases the slots one by one any more, so the table is cleared and AXQuit ends the voices.
    for (int i = 0; i < m_channelList.Size(); ++i) m_channelList(i).Stop();
    {
        OSInterruptGuard lock;
        AXRegisterCallback(nullptr);
        for (int i = 0; i < m_channelList.Size(); ++i) m_channelList(i).FreeRings();
        m_channelList.Empty(0);
        s_streamChannels.Empty(0);
        memset(s_voices, 0, sizeof s_voices);
    }
    MIXQuit();
    AXQuit();
    // Freed only after AXQuit and MIXQuit, which still use this memory.
    if (m_axBuffer) lPlatform_ReleaseFree(m_axBuffer);
    if (m_mixBuffer) lPlatform_ReleaseFree(m_mixBuffer);
    m_axBuffer = m_mixBuffer = nullptr;
}

void WIIDevice::Update() {
    if (s_bExceed) {
        lLogSys("WII", "Audio DSP processing exceeded time limit by %d DSP cycles. Possible distortion\n",
                (int)s_exceedCycles);
        s_bExceed = false;
    }
    for (int i = 0; i < s_streamChannels.Size();) {
        Channel* ch = s_streamChannels(i);
        int half;
        {
            OSInterruptGuard lock;
            if (!ch->m_bStream) {
                // The next entry moves into position i, so the index is not raised here.
                s_streamChannels.Remove(i, 1);
                continue;
            }
            half = ch->m_bufferToBeFilled;
        }
        if (half != -1) {
            // The other half plays meanwhile; the callback marks nothing new until this is done.
            FillStream(ch, half, false);
            OSInterruptGuard lock;
            // Cleared only after the fill, which lets the callback mark the next half.
            ch->m_bufferToBeFilled = -1;
        }
        ++i;
    }
}

lAudioChannel WIIDevice::GetChannel(int index) {
    if (index >= 0 && index < m_channelList.Size()) return HandleOf(index);
    lLogSys("WII", "GetChannel: Internal channel index error\n");
    return lAudioChannel();
}

// A given handle must match its channel's count; the channel is then returned without Renew, so
// the handle stays good. Without one, the first free channel is taken, or else the oldest. That
// channel is renewed, which ends older handles to it. Returns -1 on failure.
int WIIDevice::ChooseChannel(lAudioChannel handle, u32 flags) {
    const int count = m_channelList.Size();
    int index = -1;
    if (!handle.IsNone()) {
        index = handle.Index();
        if (index >= count) {
            lLogSys("WII", "Play: Invalid channel specified\n");
            return -1;
        }
        if (m_channelList(index).ref != handle.ReuseCount()) {
            lLogSys("WII", "Play: Channel has been reused\n");
            return -1;
        }
        return index;
    }
    for (int i = 0; i < count && index < 0; ++i)
        if (!busy(m_channelList(i).MainVoice())) index = i;
    if (index < 0) {
        if (flags & L_AUDIO_PLAY_NO_STEAL) return -1;
        // Ages are handed out in rising order at each start, so the lowest is the sound started
        // longest ago. With ages 7, 4 and 9, index 1 is taken.
        for (int i = 0; i < count; ++i)
            if (index < 0 || m_channelList(i).age < m_channelList(index).age) index = i;
    }
    if (index < 0 || index >= count) {
        lLogSys("WII", "Play: Internal channel index error\n");
        return -1;
    }
    // Whatever it still holds (a stolen sound, a voice waiting for release) goes back to AX
    // now, before the channel forgets its voices.
    m_channelList(index).ReleaseNow();
    m_channelList(index).Renew();
    return index;
}

lAudioChannel WIIDevice::Play(lSound* sound, lAudioChannel handle, u32 flags) {
    if (!sound) {
        lLogSys("WII", "Play: Invalid sound buffer\n");
        return lAudioChannel();
    }
    int index = ChooseChannel(handle, flags);
    if (index < 0) return lAudioChannel();
    // The sound it played stops now and its voice goes back to AX, so that the new sound finds
    // one even when every voice is taken.
    Channel& ch = m_channelList(index);
    ch.ReleaseNow();
    if (!ch.Play(sound, flags)) {
        lLogSys("WII", "Play: Error playing!\n");
        return lAudioChannel();
    }
    // Set only after a successful start, so a failed one does not change the order for stealing.
    ch.age = m_age++;
    return HandleOf(index);
}

lAudioChannel WIIDevice::PlayStream(lSoundStream* stream, lAudioChannel handle, u32 flags) {
    if (!stream) {
        lLogSys("WII", "PlayStream: Invalid sound stream\n");
        return lAudioChannel();
    }
    // Held to the end, so the callback meets both voices fully set up. The recursive use inside
    // ReleaseNow and UpdateVolumePan just nests.
    OSInterruptGuard lock;
    int index = ChooseChannel(handle, flags);
    if (index < 0) return lAudioChannel();
    Channel& ch = m_channelList(index);
    ch.ReleaseNow();
    // The channel has been released by now, so a refused stream still ends what was playing on it.
    if (lSound::BitsPerSample(stream->Format()) != 16) {
        lLogSys("WII", "Only accept 16bit stream\n");
        return lAudioChannel();
    }
    AXVPB* left = AXAcquireVoice(kVoicePriority, voiceDropCallback, &ch);
    AXVPB* right = left ? AXAcquireVoice(kVoicePriority, voiceDropCallback, &ch) : nullptr;
    if (!right) {
        // A stream needs both voices, so a lone left one goes back.
        if (left) AXFreeVoice(left);
        lLogSys("WII", "WARNING! Voice Acquisition failed!\n");
        return lAudioChannel();
    }
    const u32 frequency = stream->Frequency();
    // At 32000 Hz this is 64000 bytes, so Update has about half a second to refill each half. Low
    // rates are raised to the minimum size.
    u32 size = frequency * 2;
    if (size < kMinStreamBufferSize) size = kMinStreamBufferSize;
    ch.m_streamBufferSize = size;
    ch.m_bStream = true;
    ch.m_leftBuffer = (u8*)lPlatform_ReleaseAlloc(L_MEM_AUDIO, size + 32);
    ch.m_rightBuffer = (u8*)lPlatform_ReleaseAlloc(L_MEM_AUDIO, size + 32);
    const u32 leftStart = OSCachedToPhysical(ch.m_leftBuffer);
    // Physical addresses of the left ring, because the callback compares them with the voice's own
    // position.
    ch.m_half_ptr = leftStart + size / 2;
    ch.m_prev_ptr = leftStart;
    AXVPB* voices[2] = {left, right};
    u8* rings[2] = {ch.m_leftBuffer, ch.m_rightBuffer};
    for (int k = 0; k < 2; ++k) {
        AXVPB* v = voices[k];
        // Pan 0 sends the left ring to the left ear and 127 the right ring to the right.
        MIXInitChannel(v, MIX_MODE_NORMAL, 0, -904, -904, -904, k == 0 ? 0 : 127, 127, 0);
        const u32 start = OSCachedToPhysical(rings[k]) / 2;
        // Addresses are in samples and the end is inclusive. A 64000-byte ring runs from start to
        // start + 31999, and the loop flag sends the voice back to start.
        AXPBADDR addr = {1, AX_PB_FORMAT_PCM16, start, start + size / 2 - 1, start};
        AXSetVoiceAddr(v, &addr);
        AXSetVoiceSrcType(v, AX_SRC_TYPE_LINEAR);
        AXSetVoiceType(v, AX_PB_TYPE_NORMAL);
        s_voices[v->index] = {v, VOICE_IDLE};
    }
    ch.m_axVoiceL = &s_voices[left->index];
    ch.m_axVoiceR = &s_voices[right->index];
    ch.m_silenceByte = 0;
    ch.m_stream = stream;
    ch.m_bFillSilence = false;
    ch.m_bufferToBeFilled = -1;
    // A channel restarted before Update dropped its old stream is still in the list and must not
    // be there twice.
    s_streamChannels.AddUniqueElement(&ch);
    if (flags & L_AUDIO_PLAY_PREBUFFER) {
        FillStream(&ch, 0, true);
    } else {
        // Without prebuffering the voices play the whole ring as silence first: half 0 is filled
        // while half 1 plays, and is heard after the loop.
        memset(ch.m_leftBuffer, ch.m_silenceByte, size);
        memset(ch.m_rightBuffer, ch.m_silenceByte, size);
        DCFlushRange(ch.m_leftBuffer, size);
        DCFlushRange(ch.m_rightBuffer, size);
    }
    ch.age = m_age++;
    ch.m_sndChannel = (int)left->index;
    ch.m_freq = ch.m_sampleFreq = frequency;
    ch.UpdateVolumePan();
    setVoiceRatio(ch.m_axVoiceL, frequency);
    setVoiceRatio(ch.m_axVoiceR, frequency);
    const bool paused = (flags & L_AUDIO_PLAY_PAUSED) != 0;
    // Both states change under one lock, so the callback starts the two ears on the same frame.
    ch.m_axVoiceL->state = ch.m_axVoiceR->state = paused ? VOICE_PAUSED : VOICE_START;
    ch.m_bPaused = paused;
    ch.m_bPlaying = !paused;
    ch.m_bStopped = false;
    return HandleOf(index);
}

// Turns a handle into its channel, or logs the operation's name and returns null when the handle
// is empty, out of range or older than the channel's last Renew.
Channel* WIIDevice::ChannelOf(lAudioChannel handle, const char* operation) {
    if (handle.IsNone()) {
        logChannelError(operation, "Invalid channel specified");
        return nullptr;
    }
    if (handle.Index() >= m_channelList.Size()) {
        logChannelError(operation, "Internal channel index error");
        return nullptr;
    }
    Channel& ch = m_channelList(handle.Index());
    if (ch.ref != handle.ReuseCount()) {
        logChannelError(operation, "Channel has been reused");
        return nullptr;
    }
    return &ch;
}

void WIIDevice::ChannelStop(lAudioChannel handle) {
    if (Channel* ch = ChannelOf(handle, "ChannelStop")) ch->Stop();
}

void WIIDevice::ChannelResume(lAudioChannel handle) {
    if (Channel* ch = ChannelOf(handle, "ChannelResume")) ch->Pause(false);
}

bool WIIDevice::ChannelIsPlaying(lAudioChannel handle) {
    Channel* ch = ChannelOf(handle, "ChannelIsPlaying");
    if (!ch) return false;
    OSInterruptGuard lock;
    // A paused channel still counts as playing. A finished sound does so until the frame callback
    // has released its voice.
    return busy(ch->MainVoice());
}

void WIIDevice::ChannelSetVolume(lAudioChannel handle, float volume) {
    Channel* ch = ChannelOf(handle, "ChannelSetVolume");
    if (!ch) return;
    if (!(volume >= 0.0f)) volume = 0.0f;  // NaN counts as silence
    if (volume > 1.0f) volume = 1.0f;
    if (volume == ch->m_volume) return;
    ch->m_volume = volume;
    ch->UpdateVolumePan();
}

void WIIDevice::ChannelSetPan(lAudioChannel handle, float pan) {
    Channel* ch = ChannelOf(handle, "ChannelSetPan");
    if (!ch || pan == ch->m_pan) return;
    // The negated test also catches NaN, which ends up at -1, fully left.
    if (!(pan >= -1.0f)) pan = -1.0f;
    if (pan > 1.0f) pan = 1.0f;
    ch->m_pan = pan;
    ch->UpdateVolumePan();
}

void WIIDevice::ChannelSetFrequency(lAudioChannel handle, u32 frequency) {
    Channel* ch = ChannelOf(handle, "ChannelSetFrequency");
    if (!ch || frequency == ch->m_freq) return;
    // Kept for the current sound only, as the next start overwrites it with the new source's rate.
    ch->m_freq = frequency;
    OSInterruptGuard lock;
    if (ch->m_bStream) {
        setVoiceRatio(ch->m_axVoiceL, frequency);
        setVoiceRatio(ch->m_axVoiceR, frequency);
    } else {
        setVoiceRatio(ch->m_axVoice, frequency);
    }
}

void WIIDevice::Terminate() {
    // Stops what is playing but leaves the device, its callback and its memory in place.
    for (int i = 0; i < m_channelList.Size(); ++i)
        if (busy(m_channelList(i).MainVoice())) m_channelList(i).Stop();
}

} // namespace lAudioWII_Private
} // namespace Tarko_lib
