// The audio front: the one static facade everything plays through, and its channel handles.
//
//   lAudio::Init();  lAudio::DeviceCreate(0, 0, nullptr);   at start-up, before any sound loads
//   lAudio::Update();                                         once a frame
//   lAudio::Deinit();                                         at exit
//
// A channel handle is (reuse count << 12) | channel index. The all-ones handle means "no
// channel" as an answer and "any free channel" as an argument. A handle whose reuse count no
// longer matches its channel's (the channel was taken afresh since) is refused.
#pragma once
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

class lSound;
class lSoundStream;

// Play flags.
enum : u32 {
    L_AUDIO_PLAY_LOOP = 1,
    L_AUDIO_PLAY_PREBUFFER = 4,  // a stream's ring is filled before it starts
    L_AUDIO_PLAY_PAUSED = 8,     // start paused; ChannelResume starts it
    L_AUDIO_PLAY_NO_STEAL = 16,  // never take a busy channel
};

class lAudioChannel {
public:
    static constexpr u32 kNone = 0xFFFFFFFFu;
    static constexpr u32 kIndexMask = 0xFFF;

    lAudioChannel(u32 id = kNone) : m_id(id) {}
    operator u32() const { return m_id; }

    int Index() const { return (int)(m_id & kIndexMask); }
    int ReuseCount() const { return (int)(m_id >> 12); }
    bool IsNone() const { return m_id == kNone; }

    void Stop();
    void Resume();
    void SetVolume(float volume);

    u32 m_id;
};

// What a platform's sound device does for lAudio.
class lAudioDevice {
public:
    virtual ~lAudioDevice() {}
    virtual bool Init() = 0;
    virtual void Deinit() = 0;
    virtual void Update() = 0;
    virtual lAudioChannel GetChannel(int index) = 0;
    virtual lAudioChannel Play(lSound* sound, lAudioChannel channel, u32 flags) = 0;
    virtual lAudioChannel PlayStream(lSoundStream* stream, lAudioChannel channel, u32 flags) = 0;
    virtual void ChannelStop(lAudioChannel channel) = 0;
    virtual void ChannelResume(lAudioChannel channel) = 0;
    virtual bool ChannelIsPlaying(lAudioChannel channel) = 0;
    virtual void ChannelSetVolume(lAudioChannel channel, float volume) = 0;
    virtual void ChannelSetPan(lAudioChannel channel, float pan) = 0;
    virtual void ChannelSetFrequency(lAudioChannel channel, u32 frequency) = 0;
    virtual void Terminate() = 0;
};

// Every channel operation does nothing (and ChannelIsPlaying answers false, the others the
// all-ones handle) when no device exists.
class lAudio {
public:
    static void Init();
    static void Deinit();
    // type 0 or -1: the platform's device. Null for another type or when one exists already.
    static lAudioDevice* DeviceCreate(int type, int param, void* data);
    static lAudioDevice* Device();
    static void Update();

    static lAudioChannel GetChannel(int index);
    static lAudioChannel Play(lSound* sound, lAudioChannel channel, u32 flags);
    static lAudioChannel PlayStream(lSoundStream* stream, lAudioChannel channel, u32 flags);
    static void ChannelStop(lAudioChannel channel);
    static void ChannelResume(lAudioChannel channel);
    static bool ChannelIsPlaying(lAudioChannel channel);
    static void ChannelSetVolume(lAudioChannel channel, float volume);  // 0 .. 1
    static void ChannelSetPan(lAudioChannel channel, float pan);        // -1 (left) .. 1 (right)
    static void ChannelSetFrequency(lAudioChannel channel, u32 frequency);
};

// The console's own calls.
class lAudioWII {
public:
    // Stops every channel that sounds: at console reset and before the home-button menu.
    static void Terminate();
    // Fades every playing sound effect down to -55 dB (the home-button menu's fade).
    static void FadeDown();
};

} // namespace Tarko_lib
