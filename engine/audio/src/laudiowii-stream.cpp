// The music player: one stream at a time on one device channel.
#include "tarko/audio/laudiostream.h"

#include "tarko/audio/logg.h"
#include "tarko/platform/llog.h"

namespace Tarko_lib {

// Holds the state of the music and drives it through lAudio. After Init, LoadStream starts a
// stream paused on the music channel, Play lets it run, and Reset or another LoadStream stops and
// forgets it. The stream object is borrowed and never deleted here, so it must outlive its
// playing. Samples are refilled by lAudio::Update, not by Tick.
bool g_preBufferOGG = false;

namespace {

bool s_initialised = false;
lOGGStream* s_stream = nullptr;
lAudioChannel s_streamChannel;
bool s_playing = false;
bool s_paused = false;
float s_volume = 1.0f;

bool notInitialised(const char* line) {
    lLogSys("STREAM", "%s", line);
    return false;
}

} // namespace

// The music keeps to one channel above the effect slots, so that taking it never renews (and
// so locks out) a channel the sound manager's effects ask for by index.
bool lAudioStream::Init() {
    if (s_initialised) {
        lLogSys("STREAM", "Init: Stream already initialised\n");
        return true;
    }
    s_playing = false;
    s_paused = false;
    s_volume = 1.0f;
    // Empty if there is no device yet; LoadStream then asks again.
    s_streamChannel = lAudio::GetChannel(kStreamChannelIndex);
    s_initialised = true;
    lLogSys("STREAM", "Initialised\n");
    return true;
}

bool lAudioStream::Deinit() {
    if (!s_initialised) {
        lLogSys("STREAM", "Deinit: Stream not initialised\n");
        return true;
    }
    // Reset refuses to work once s_initialised is false, so it has to run before the flag is
    // cleared.
    if (s_playing) Reset();
    s_playing = false;
    s_paused = false;
    s_stream = nullptr;
    s_initialised = false;
    lLogSys("STREAM", "Deinitialised\n");
    return true;
}

bool lAudioStream::LoadStream(lOGGStream* stream, bool loop) {
    if (!s_initialised) return notInitialised("Load: Stream system not initialised\n");
    if (s_playing) Reset();
    s_playing = false;
    s_stream = stream;
    if (!stream) {
        lLogSys("STREAM", "Load: Error creating lOGGStream\n");
        return false;
    }
    // An lOGGStream that could not be opened is at its end from the start, so this catches failed
    // files too.
    if (stream->IsEOF()) {
        lLogSys("STREAM", "Load: Error with lOGGStream\n");
        s_stream = nullptr;
        return false;
    }
    stream->m_bLoop = loop;
    // Starting paused lets the volume be set before anything is heard.
    u32 flags = L_AUDIO_PLAY_PAUSED;
    if (g_preBufferOGG) {
        // The request holds for one load only.
        g_preBufferOGG = false;
        lLogSys("STREAM", " Prebuffering\n");
        flags |= L_AUDIO_PLAY_PREBUFFER;
    }
    // Matters when s_streamChannel is still empty; with a handle, ChooseChannel returns before it
    // looks at this flag.
    flags |= L_AUDIO_PLAY_NO_STEAL;
    lLogSys("STREAM", "Load: Playing without stealing\n");
    // Started before the device existed: the channel is found now.
    if (s_streamChannel.IsNone()) s_streamChannel = lAudio::GetChannel(kStreamChannelIndex);
    lAudioChannel channel = lAudio::PlayStream(stream, s_streamChannel, flags);
    if (channel.IsNone()) {
        // Nothing plays: say so, and keep the channel for the next load.
        s_stream = nullptr;
        return false;
    }
    s_streamChannel = channel;
    lLogSys("STREAM", "Load: Loaded on chan %d (%d)\n", channel.Index(), channel.ReuseCount());
    lAudio::ChannelSetVolume(channel, s_volume);
    // Means a stream is on the device, even while it is paused.
    s_playing = true;
    s_paused = true;
    return true;
}

bool lAudioStream::Play() {
    if (!s_initialised) return notInitialised("Play: Stream system not initialised\n");
    if (!s_stream) {
        lLogSys("STREAM", "Play: No stream loaded\n");
        return false;
    }
    // Calling this on music that already runs changes nothing and still returns true.
    if (s_paused) {
        s_paused = false;
        if (!s_streamChannel.IsNone()) {
            lLogSys("STREAM", "Play: Resuming\n");
            lAudio::ChannelResume(s_streamChannel);
        }
    }
    return true;
}

bool lAudioStream::Stop() {
    if (!s_initialised) return notInitialised("Stop: Stream system not initialised\n");
    if (!s_stream) {
        lLogSys("STREAM", "Stop: No stream loaded\n");
        return false;
    }
    // Stops the channel but keeps s_stream and s_playing, so a later Reset or LoadStream still
    // clears up.
    if (!s_streamChannel.IsNone()) lAudio::ChannelStop(s_streamChannel);
    return true;
}

bool lAudioStream::Reset() {
    if (!s_initialised) return notInitialised("Reset: Stream system not initialised\n");
    if (!s_playing) {
        lLogSys("STREAM", "Reset: Stream system not playing\n");
        return false;
    }
    if (!s_streamChannel.IsNone()) lAudio::ChannelStop(s_streamChannel);
    s_stream = nullptr;
    s_playing = false;
    s_paused = false;
    return true;
}

bool lAudioStream::SetVolume(float volume) {
    if (!s_initialised) return notInitialised("SetVolume: Stream system not initialised\n");
    // Remembered unclamped and applied to each later load until Init sets it back to 1; the device
    // limits the range.
    s_volume = volume;
    if (!s_streamChannel.IsNone()) lAudio::ChannelSetVolume(s_streamChannel, volume);
    return true;
}

bool lAudioStream::Tick() {
    if (!s_initialised) return notInitialised("Tick: Stream system not initialised\n");
    // Reports a loaded, unpaused stream, which stays true after the music has run out.
    return s_stream && !s_paused;
}

lAudioChannel lAudioStream::Channel() { return s_streamChannel; }

} // namespace Tarko_lib
