// The console's sound device behind lAudio: one channel record per AX voice. A sound effect
// (mono DSP-ADPCM) takes one voice; a music stream (16-bit PCM) takes two, hard left and hard
// right, looping over two rings that the main thread refills half by half in Update.
//
// The AX frame callback (once per output block, in the audio "interrupt") steps every voice
// slot through its states, releases voices that are done, and marks the ring half of a stream
// that has just been played; Update refills it while the other half plays.
#pragma once
#include "sdk/ax.h"
#include "tarko/audio/laudio.h"
#include "tarko/audio/lsound.h"
#include "tarko/audio/lsoundstream.h"
#include "tarko/containers/larray.h"

namespace Tarko_lib {
namespace lAudioWII_Private {

// A voice slot's state, stepped by the frame callback.
enum VoiceState {
    VOICE_IDLE = 0,
    VOICE_START = 1,     // start requested
    VOICE_STARTED = 2,   // started one frame ago
    VOICE_PLAYING = 3,
    VOICE_STOP = 4,      // stop requested: released at the next frame
    VOICE_PAUSED = 5,
    VOICE_PAUSE = 6,     // pause requested
    VOICE_RESUME = 7,    // resume requested
};

struct VoiceInfo {
    AXVPB* voice;  // null when the slot is free
    int state;
};

constexpr int kNumVoices = AX_MAX_VOICES;
constexpr u32 kAxMemSize = 71456;
constexpr u32 kMixMemSize = 17312;
constexpr u32 kVoicePriority = AX_PRIORITY_MAX;
constexpr u32 kMinStreamBufferSize = 8192;  // bytes per ear
constexpr u32 kMaxStreamRead = 16384;

extern VoiceInfo s_voices[kNumVoices];
// MIX attenuation x 10 by volume index (int)(32 x volume): entry 0 is -10000, entry i is
// 1000 x log2(i / 32) rounded.
extern const int s_volumes[33];

class WIIDevice;

struct Channel {
    WIIDevice* device;
    int ref;  // reuse count: the upper part of the channel's handles
    u32 age;  // the device's m_age at the last start
    lSound* m_sound;
    bool m_bUsed;
    bool m_bStereo;
    bool m_bPaused;
    bool m_bPlaying;
    bool m_bStopped;
    int m_sndChannel;        // own index, then the AX voice index last started
    VoiceInfo* m_axVoice;    // a sound's voice slot
    float m_pan;             // -1 .. 1
    float m_volume;          // 0 .. 1
    u32 m_freq;              // playback rate
    u32 m_sampleFreq;        // the source's own rate
    bool m_bStream;
    u32 m_streamBufferSize;  // bytes of one ring (per ear)
    u8* m_leftBuffer;
    u8* m_rightBuffer;
    u32 m_half_ptr;  // physical address of the left ring's middle
    u32 m_prev_ptr;  // play position of the left ring seen at the last frame
    VoiceInfo* m_axVoiceL;
    VoiceInfo* m_axVoiceR;
    lSoundStream* m_stream;  // not owned
    bool m_bFillSilence;     // the source has ended: refills write silence
    u8 m_silenceByte;
    int m_bufferToBeFilled;  // ring half waiting for a refill, -1 for none

    bool Play(lSound* sound, u32 flags);
    bool Pause(bool pause);
    bool Stop();
    bool UpdateVolumePan();

    // The slot that tells whether the channel sounds: the sound's, or a stream's left one.
    VoiceInfo* MainVoice() const { return m_bStream ? m_axVoiceL : m_axVoice; }
    // Fresh state for a new owner (volume 1, centre, 44000 Hz, no voices).
    void Renew();
    // Stops the voices and gives them back to AX at once (a busy channel taken for a new sound).
    void ReleaseNow();
    void FreeRings();
};

class WIIDevice : public lAudioDevice {
public:
    WIIDevice();
    ~WIIDevice() override;

    bool Init() override;
    void Deinit() override;
    void Update() override;
    lAudioChannel GetChannel(int index) override;
    lAudioChannel Play(lSound* sound, lAudioChannel channel, u32 flags) override;
    lAudioChannel PlayStream(lSoundStream* stream, lAudioChannel channel, u32 flags) override;
    void ChannelStop(lAudioChannel channel) override;
    void ChannelResume(lAudioChannel channel) override;
    bool ChannelIsPlaying(lAudioChannel channel) override;
    void ChannelSetVolume(lAudioChannel channel, float volume) override;
    void ChannelSetPan(lAudioChannel channel, float pan) override;
    void ChannelSetFrequency(lAudioChannel channel, u32 frequency) override;
    void Terminate() override;

    // The channel of a handle, or null after logging "<operation>: ..." for a bad handle.
    Channel* ChannelOf(lAudioChannel channel, const char* operation);

    lArray<Channel> m_channelList;
    u32 m_age;
    void* m_axBuffer;
    void* m_mixBuffer;

private:
    // The index of the channel a play goes to, or -1 after logging why there is none.
    int ChooseChannel(lAudioChannel channel, u32 flags);
    lAudioChannel HandleOf(int index) { return lAudioChannel(((u32)m_channelList(index).ref << 12) + (u32)index); }
};

extern WIIDevice* s_wiiDevice;

void audioFrameCallback();
void audioExceedCallback(u32 cycles);
void voiceDropCallback(void* voice);
VoiceInfo* AcquireVoiceADPCM(void* data, Channel* channel, bool loop);
void FillStream(Channel* channel, int halfBufferIndex, bool bFillBoth);
void WiiFadeDown();

// The 16.16 rate ratio of a source rate against the DSP's 32000 Hz, truncated.
inline u32 RateRatio(u32 rate) { return (u32)((u64)rate * 65536 / 32000); }

} // namespace lAudioWII_Private
} // namespace Tarko_lib
