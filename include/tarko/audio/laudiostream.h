// The single music stream player: hands one stream at a time to the device's stream channel
// and lets the game play, pause, stop and set its volume. Every refusal is a line on the
// "STREAM" log channel and a false answer.
//
//   lAudioStream::Init();
//   lAudioStream::LoadStream(stream, true);  // loaded and paused
//   lAudioStream::Play();                     // starts at the next audio frame
//   lAudioStream::Reset();                    // stops and forgets the stream
#pragma once
#include "tarko/audio/laudio.h"

namespace Tarko_lib {

class lOGGStream;

// When set, the next LoadStream fills the whole ring before the music starts (and clears it).
extern bool g_preBufferOGG;

class lAudioStream {
public:
    // The device channel every load uses, above the sound manager's 24 effect slots.
    static constexpr int kStreamChannelIndex = 24;

    static bool Init();
    static bool Deinit();
    // The stream is not owned: the caller deletes its streams.
    static bool LoadStream(lOGGStream* stream, bool loop);
    static bool Play();
    // Stops the music; the stream stays loaded and Play does not restart it (LoadStream does).
    static bool Stop();
    static bool Reset();
    static bool SetVolume(float volume);
    // True while a stream is loaded and not paused.
    static bool Tick();

    static lAudioChannel Channel();
};

} // namespace Tarko_lib
