// The audio device: handles and reuse counts, stealing, the voice-slot states frame by frame,
// the volume table and pan law, stream rings and their refills, and what a sound sounds like
// after the DSP has played it.
#include <gtest/gtest.h>
#include <math.h>

#include <string>
#include <vector>

#include "audio_capture.h"
#include "qtools/dsp_adpcm.h"
#include "report_capture.h"
#include "sdk/mix.h"
#include "tarko/audio/laudio.h"
#include "tarko/audio/laudiowii_ax.h"
#include "tarko/io/lmemoryiostream.h"

namespace {

using namespace Tarko_lib;
using namespace Tarko_lib::lAudioWII_Private;

// Import is given a stream over a local buffer, and both are gone when this returns, so the sound
// may not refer to the file's bytes. The caller deletes the result.
lSound* loadDsp(const std::vector<int16_t>& pcm, u32 rate = 32000) {
    qtools::Bytes file = qtools::dspAdpcmEncode(pcm, rate);
    lMemoryIOStream stream(file.data(), (u32)file.size(), L_IO_ACCESS_READ);
    return lSound::Import(&stream, "test.dsp");
}

// A stream whose sample k of channel c is known: a saw tooth, negated on the right.
class RampStream : public lSoundStream {
public:
    // With the default frame count of ~0 the source is endless in practice, so a test that needs
    // the end passes its own count.
    RampStream(u32 rate, u32 channels, u32 bits = 16, u64 frames = ~0ull)
        : m_rate(rate), m_channels(channels), m_bits(bits), m_frames(frames) {}
    // Sample 0 is -10000 on the left and 10000 on the right, sample 1 is -9963 and 9963.
    // Neighbours differ, so a skipped or repeated sample shows at once, and a swapped side shows
    // by its sign.
    static s16 sample(u64 k, u32 c) {
        int v = (int)((k * 37) % 20000) - 10000;
        return (s16)(c ? -v : v);
    }
    // The format word holds channels, bits, bits again and data type, one byte for each: 16-bit
    // stereo gives 0x02101001.
    lSAMPLE_FORMAT Format() const override { return m_channels << 24 | m_bits << 16 | m_bits << 8 | 1; }
    u32 Frequency() const override { return m_rate; }
    u32 GetFlags() const override { return 0; }
    // Writes whole frames in little-endian order and returns the bytes written. A tail too small
    // for a frame stays untouched, and after the last frame the answer is short, then 0.
    u32 Read(void* data, u32 size) override {
        u8* out = (u8*)data;
        u32 n = 0;
        while (n + 2 * m_channels <= size && m_pos < m_frames) {
            for (u32 c = 0; c < m_channels; ++c) {
                u16 s = (u16)sample(m_pos, c);
                out[n++] = (u8)s;
                out[n++] = (u8)(s >> 8);
            }
            ++m_pos;
        }
        // The end is flagged by the read that delivers the last frame, not by the next one that
        // finds nothing.
        if (m_pos >= m_frames) m_eof = true;
        return n;
    }
    int Rewind(bool) override {
        m_pos = 0;
        m_eof = false;
        return 0;
    }
    bool IsEOF() override { return m_eof; }

private:
    u32 m_rate, m_channels, m_bits;
    u64 m_frames, m_pos = 0;
    bool m_eof = false;
};

// Gives each test a fresh device and two sounds, and reaches behind the public handles to the
// channel and voice slot that the device itself works on.
class Device : public ::testing::Test {
protected:
    void SetUp() override {
        lAudio::Init();
        ASSERT_NE(nullptr, lAudio::DeviceCreate(0, 0, nullptr));
        m_long = loadDsp(std::vector<int16_t>(32000, 1000));  // a second
        m_short = loadDsp(std::vector<int16_t>(150, 1000));   // under two blocks
        ASSERT_NE(nullptr, m_long);
        ASSERT_NE(nullptr, m_short);
    }
    void TearDown() override {
        // The device goes first, as its channels may still be playing the two sounds deleted
        // below.
        lAudio::Deinit();
        delete m_long;
        delete m_short;
    }
    // Looks up by index alone and ignores the reuse count, so a stale handle still reaches the
    // channel it once named.
    Channel& channel(lAudioChannel h) { return s_wiiDevice->m_channelList(h.Index()); }
    // The result is null once the channel's voice has been released, so tests that look at a slot
    // after its release keep the pointer from before.
    VoiceInfo* slot(lAudioChannel h) { return channel(h).MainVoice(); }

    lSound* m_long = nullptr;
    lSound* m_short = nullptr;
};

// A handle carries the channel index in its low 12 bits and the reuse count above them: 0x3005 is
// channel 5 in its third use.
TEST_F(Device, HandlesCarryTheReuseCountAndStaleOnesAreRefused) {
    EXPECT_EQ(0x0005u, (u32)lAudio::GetChannel(5));
    // Naming channels 0 to 4 fills them, which leaves 5 as the first free one for the loop below.
    for (int i = 0; i < 5; ++i) lAudio::Play(m_long, lAudio::GetChannel(i), 0);
    lAudioChannel h;
    for (int n = 1; n <= 3; ++n) {
        h = lAudio::Play(m_long, lAudioChannel(), 0);  // any free channel: the first is 5
        ASSERT_EQ((u32)(n << 12 | 5), (u32)h);
        lAudio::ChannelStop(h);
    }
    EXPECT_EQ(0x3005u, (u32)lAudio::GetChannel(5));

    ReportCapture log;
    // The channel's count is 3 by now, so a handle with count 2 is stale. 0x0060 below fails for
    // another reason: its index is 96, one past the last channel.
    EXPECT_TRUE(lAudio::Play(m_long, lAudioChannel(0x2005), 0).IsNone());
    EXPECT_NE(std::string::npos, log.text().find("Play: Channel has been reused\n"));
    EXPECT_TRUE(lAudio::Play(m_long, lAudioChannel(0x0060), 0).IsNone());
    EXPECT_NE(std::string::npos, log.text().find("Play: Invalid channel specified\n"));
    lAudio::ChannelStop(lAudioChannel(0x2005));
    EXPECT_NE(std::string::npos, log.text().find("ChannelStop: Channel has been reused\n"));
    EXPECT_FALSE(lAudio::ChannelIsPlaying(lAudioChannel()));
    EXPECT_NE(std::string::npos, log.text().find("ChannelIsPlaying: Invalid channel specified\n"));
    lAudio::ChannelSetVolume(lAudioChannel(0x0FFF), 0.5f);
    EXPECT_NE(std::string::npos, log.text().find("ChannelSetVolume: Internal channel index error\n"));
    EXPECT_TRUE(lAudio::GetChannel(96).IsNone());
    EXPECT_NE(std::string::npos, log.text().find("GetChannel: Internal channel index error\n"));
    EXPECT_TRUE(lAudio::Play(nullptr, lAudioChannel(), 0).IsNone());
    EXPECT_NE(std::string::npos, log.text().find("Play: Invalid sound buffer\n"));
}

TEST_F(Device, AllChannelsBusyStealsTheOneStartedLongestAgoUnlessToldNot) {
    std::vector<lAudioChannel> handles;
    for (int i = 0; i < 96; ++i) handles.push_back(lAudio::Play(m_long, lAudioChannel(), 0));
    // Index 95 with count 1: all 96 channels were taken in order, each for the first time.
    ASSERT_EQ(0x105Fu, (u32)handles[95]);
    lAudio::Play(m_long, handles[0], 0);  // channel 0 starts again: now channel 1 is the oldest
    runBlocks(3);
    EXPECT_TRUE(lAudio::Play(m_long, lAudioChannel(), L_AUDIO_PLAY_NO_STEAL).IsNone());
    lAudioChannel stolen = lAudio::Play(m_long, lAudioChannel(), 0);
    EXPECT_EQ(0x2001u, (u32)stolen) << "channel 1, renewed";
    EXPECT_FALSE(lAudio::ChannelIsPlaying(handles[1])) << "the old handle is stale";
    runBlocks(3);
    EXPECT_TRUE(lAudio::ChannelIsPlaying(stolen));
    int sounding = 0;
    // Counts voice slots rather than channels, so a voice left running by the stolen sound would
    // make 97.
    for (VoiceInfo& s : s_voices) sounding += s.voice && s.state == VOICE_PLAYING;
    EXPECT_EQ(96, sounding) << "the stolen channel's voice went to the new sound; nothing else stopped";
}

// Public calls mostly record a wanted state in the slot, and the next audio block carries it out.
// The test therefore checks both sides of runBlocks: the request before it, the result after it.
TEST_F(Device, VoiceSlotsStepThroughTheirStatesFrameByFrame) {
    lAudioChannel h = lAudio::Play(m_long, lAudioChannel(), L_AUDIO_PLAY_PAUSED);
    AXVPB* voice = slot(h)->voice;
    EXPECT_EQ(VOICE_PAUSED, slot(h)->state);
    runBlocks(2);
    EXPECT_EQ(AX_PB_STATE_STOP, voice->pb.state) << "started paused: silent until resumed";
    lAudio::ChannelResume(h);
    EXPECT_EQ(VOICE_RESUME, slot(h)->state);
    runBlocks(1);
    EXPECT_EQ(VOICE_PLAYING, slot(h)->state);
    EXPECT_EQ(AX_PB_STATE_RUN, voice->pb.state);
    EXPECT_TRUE(channel(h).Pause(true));
    // The mute is immediate, while the state reaches VOICE_PAUSED with the next block.
    EXPECT_TRUE(MIXIsMute(voice));
    runBlocks(1);
    EXPECT_EQ(VOICE_PAUSED, slot(h)->state);
    lAudio::ChannelStop(h);
    EXPECT_EQ(VOICE_STOP, slot(h)->state);
    // Kept because slot(h) turns null with the release, and the slot itself must still be seen to
    // have lost its voice.
    VoiceInfo* released = slot(h);
    runBlocks(1);
    EXPECT_EQ(nullptr, released->voice);
    EXPECT_EQ(nullptr, slot(h));
    EXPECT_FALSE(lAudio::ChannelIsPlaying(h));

    // A one-shot runs 1 -> 2 -> 3 and releases itself at its end.
    h = lAudio::Play(m_short, lAudioChannel(), 0);
    VoiceInfo* s = slot(h);
    EXPECT_EQ(VOICE_START, s->state);
    runBlocks(1);
    EXPECT_EQ(VOICE_STARTED, s->state);
    runBlocks(1);
    EXPECT_EQ(VOICE_PLAYING, s->state);
    EXPECT_TRUE(lAudio::ChannelIsPlaying(h));
    runBlocks(2);
    EXPECT_EQ(nullptr, s->voice);
    EXPECT_FALSE(lAudio::ChannelIsPlaying(h));
    EXPECT_TRUE(channel(h).m_bStopped);
}

// After the stop the old voice still waits for the next block to be released, while the channel
// already has a new one. That late release must not clear the channel's link to the new voice.
TEST_F(Device, ARestartBeforeTheNextFrameKeepsTheNewVoice) {
    lAudioChannel h = lAudio::Play(m_long, lAudioChannel(), 0);
    runBlocks(3);
    lAudio::ChannelStop(h);
    // Playing on a handle that names its channel keeps the reuse count, so the same handle comes
    // back.
    ASSERT_EQ((u32)h, (u32)lAudio::Play(m_long, h, 0));
    runBlocks(3);  // the first voice is released now
    EXPECT_TRUE(lAudio::ChannelIsPlaying(h));
    lAudio::ChannelSetVolume(h, 0.5f);
    ASSERT_NE(nullptr, slot(h));
    // The volume arrives at the mixer only if the channel still points at its new voice.
    EXPECT_EQ(-100, MIXGetInput(slot(h)->voice));
}

TEST_F(Device, VolumeTableAndPanLaw) {
    // Entry i is 1000 x log2(i / 32): entry 16 is -1000 and entry 32 is 0. Entry 0 has no
    // logarithm and is checked apart.
    for (int i = 1; i <= 32; ++i) EXPECT_EQ((int)lround(1000.0 * log2(i / 32.0)), s_volumes[i]) << i;
    EXPECT_EQ(-10000, s_volumes[0]);
    lAudioChannel h = lAudio::Play(m_long, lAudioChannel(), 0);
    AXVPB* voice = slot(h)->voice;
    struct VolumeCase {
        float volume;
        int input;
    };
    // The mixer gets a tenth of the table entry. 0.5 picks entry 16, -1000, so -100. 0.999 picks
    // entry 31, -46, so -4, the fraction being dropped both times. Volumes outside 0 to 1 are
    // clamped.
    for (VolumeCase c : {VolumeCase{0.5f, -100}, {1.0f, 0}, {0.0f, -1000}, {1.7f, 0}, {-0.3f, -1000}, {0.999f, -4}}) {
        lAudio::ChannelSetVolume(h, c.volume);
        EXPECT_EQ(c.input, MIXGetInput(voice)) << c.volume;
    }
    struct PanCase {
        float pan;
        int value;
    };
    // The values fit (pan + 1) x 64 held to 0..127: 0.5 gives 96, and 1.0 would give 128 but stops
    // at 127.
    for (PanCase c : {PanCase{-1.0f, 0}, {1.0f, 127}, {0.0f, 64}, {-3.0f, 0}, {0.5f, 96}}) {
        lAudio::ChannelSetPan(h, c.pan);
        EXPECT_EQ(c.value, MIXGetPan(voice)) << c.pan;
    }
    // The same volume again leaves the mixer alone.
    lAudio::ChannelSetVolume(h, 0.5f);
    // A marker written past the device: had the repeated volume been sent again, the input would
    // be -100 instead of 7.
    MIXSetInput(voice, 7);
    lAudio::ChannelSetVolume(h, 0.5f);
    EXPECT_EQ(7, MIXGetInput(voice));
}

TEST_F(Device, AnAdpcmSoundComesOutCloseToItsSource) {
    std::vector<int16_t> pcm(8000);
    // A 440 Hz sine at about half of full scale, a quarter of a second long at 32000 Hz.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = (int16_t)lround(16000 * sin(2 * M_PI * 440 * (double)i / 32000));
    lSound* sound = loadDsp(pcm);
    ASSERT_NE(nullptr, sound);
    AudioCapture capture;
    lAudioChannel h = lAudio::Play(sound, lAudioChannel(), 0);
    // Set before the first block runs, so that the capture holds no sample mixed with the default
    // pan.
    lAudio::ChannelSetPan(h, -1.0f);  // hard left: unity on the left, nothing on the right
    // 90 blocks of 96 samples are 8640, enough for the 8000 of the sound and a silent tail.
    runBlocks(90);
    std::vector<int> left = AudioCapture::channel(0), right = AudioCapture::channel(1);
    ASSERT_GE(left.size(), pcm.size() + 100);
    double signal = 0, noise = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        signal += (double)pcm[i] * pcm[i];
        noise += ((double)pcm[i] - left[i]) * ((double)pcm[i] - left[i]);
    }
    // ADPCM is lossy, so the output is not compared exactly: above 30 dB the error's power is less
    // than a thousandth of the signal's.
    EXPECT_GT(10 * log10(signal / noise), 30.0);
    for (size_t i = pcm.size(); i < left.size(); ++i) ASSERT_EQ(0, left[i]) << "silent after its end";
    for (int r : right) ASSERT_EQ(0, r);
    delete sound;
}

TEST_F(Device, StreamRingsFollowTheRateAndRefuseOtherThan16Bits) {
    struct Case {
        u32 rate, bits, ringBytes;
    };
    // A mono ring holds one second of 16-bit samples, 22050 x 2 = 44100 bytes, but no less than
    // 8192, which 2000 Hz would miss with its 4000. A ring of 0 marks the refused case.
    for (Case c : {Case{22050, 16, 44100}, {2000, 16, 8192}, {48000, 16, 96000}, {32000, 8, 0}}) {
        RampStream stream(c.rate, 1, c.bits);
        ReportCapture log;
        lAudioChannel h = lAudio::PlayStream(&stream, lAudioChannel(), 0);
        if (!c.ringBytes) {
            EXPECT_TRUE(h.IsNone());
            EXPECT_NE(std::string::npos, log.text().find("Only accept 16bit stream\n"));
            continue;
        }
        ASSERT_FALSE(h.IsNone()) << c.rate;
        EXPECT_EQ(c.ringBytes, channel(h).m_streamBufferSize) << c.rate;
        EXPECT_EQ(RateRatio(c.rate), channel(h).m_axVoiceL->voice->pb.src.ratio);
        // The stream is local to this pass of the loop, so the channel must let go of it first.
        lAudio::ChannelStop(h);
    }
    EXPECT_TRUE(lAudio::PlayStream(nullptr, lAudioChannel(), 0).IsNone());
}

// A stereo stream played from its prebuffered ring and refilled half by half must come out as
// the source, sample for sample, with no gap at the ring's halves; after the source ends the
// channel plays silence until it is stopped.
TEST_F(Device, AStreamIsRefilledWithoutAGapAndEndsInSilence) {
    // 80000 frames against a ring of 32000, so the ring has to be refilled several times before
    // the source ends.
    const u64 frames = 32000 * 5 / 2;  // 2.5 s through a ring of 1 s
    RampStream stream(32000, 2, 16, frames);
    AudioCapture capture;
    lAudioChannel h = lAudio::PlayStream(&stream, lAudioChannel(), L_AUDIO_PLAY_PREBUFFER);
    ASSERT_FALSE(h.IsNone());
    for (int frame = 0; frame < 200; ++frame) {  // 3.3 s, Update once a "frame" of 5 blocks
        // Update comes before the blocks so that a used half of the ring is refilled before
        // playback returns to it.
        lAudio::Update();
        runBlocks(5);
    }
    std::vector<int> left = AudioCapture::channel(0), right = AudioCapture::channel(1);
    ASSERT_GE(left.size(), frames + 1000);
    for (u64 k = 0; k < frames; ++k) {
        ASSERT_EQ(RampStream::sample(k, 0), left[k]) << "pair " << k;
        ASSERT_EQ(RampStream::sample(k, 1), right[k]) << "pair " << k;
    }
    // The ring still holds old music when the source ends, so silence here shows that it was
    // overwritten and not played again.
    for (u64 k = frames; k < left.size(); ++k) ASSERT_EQ(0, left[k]) << "pair " << k;
    EXPECT_TRUE(lAudio::ChannelIsPlaying(h)) << "an ended source keeps its channel, silent";
    EXPECT_TRUE(channel(h).m_bFillSilence);
}

TEST_F(Device, AStreamStartedPausedIsSilentUntilResumed) {
    RampStream stream(32000, 1);
    AudioCapture capture;
    lAudioChannel h = lAudio::PlayStream(&stream, lAudioChannel(), L_AUDIO_PLAY_PAUSED | L_AUDIO_PLAY_PREBUFFER);
    runBlocks(10);
    for (int s : AudioCapture::channel(0)) ASSERT_EQ(0, s);
    EXPECT_FALSE(lAudio::ChannelIsPlaying(h) && channel(h).m_bPlaying);
    lAudio::ChannelResume(h);
    runBlocks(2);
    std::vector<int> left = AudioCapture::channel(0);
    // Ten paused blocks give 960 zeros, then sample 0 of the source, -10000. The pause used up
    // nothing of the prebuffered ring.
    EXPECT_EQ(RampStream::sample(0, 0), left[10 * 96]) << "the music starts with the block after the resume";
    EXPECT_EQ(RampStream::sample(1, 0), left[10 * 96 + 1]);
}

// Stopping a stream frees its rings at once, so its voices cannot wait for the next block as a
// sample's voice does. Both must be stopped when ChannelStop returns.
TEST_F(Device, StoppingAStreamStopsItsVoicesBeforeItsRingsGo) {
    RampStream stream(32000, 2);
    lAudioChannel h = lAudio::PlayStream(&stream, lAudioChannel(), L_AUDIO_PLAY_PREBUFFER);
    runBlocks(4);
    // Taken before the stop, so that the voices can be checked whatever the channel does with its
    // own pointers.
    AXVPB* left = channel(h).m_axVoiceL->voice;
    AXVPB* right = channel(h).m_axVoiceR->voice;
    lAudio::ChannelStop(h);
    EXPECT_EQ(nullptr, channel(h).m_leftBuffer);
    EXPECT_EQ(AX_PB_STATE_STOP, left->pb.state) << "no block may read the freed ring";
    EXPECT_EQ(AX_PB_STATE_STOP, right->pb.state);
    runBlocks(2);
    EXPECT_FALSE(lAudio::ChannelIsPlaying(h));
}

TEST_F(Device, ADroppedStreamVoiceTakesItsPartnerWithIt) {
    RampStream stream(32000, 2);
    lAudioChannel h = lAudio::PlayStream(&stream, lAudioChannel(), 0);
    runBlocks(4);
    VoiceInfo* right = channel(h).m_axVoiceR;
    AXVPB* leftVoice = channel(h).m_axVoiceL->voice;
    // Called by hand in place of the AX library, which calls it when it takes a voice away for
    // another use.
    voiceDropCallback(leftVoice);
    EXPECT_EQ(VOICE_STOP, right->state) << "the partner is released at the next frame, not left looping";
    runBlocks(1);
    EXPECT_EQ(nullptr, right->voice);
    EXPECT_FALSE(lAudio::ChannelIsPlaying(h));
    // Also checks that a channel whose two voices are already gone can be stopped.
    lAudio::ChannelStop(h);
}

// Covers both kinds of channel, a sample with one voice and a stereo stream with two. The block
// after Terminate gives requested stops time to take effect.
TEST_F(Device, TerminateStopsEverythingThatSounds) {
    lAudioChannel a = lAudio::Play(m_long, lAudioChannel(), 0);
    RampStream stream(32000, 2);
    lAudioChannel b = lAudio::PlayStream(&stream, lAudioChannel(), 0);
    runBlocks(3);
    lAudioWII::Terminate();
    runBlocks(1);
    EXPECT_FALSE(lAudio::ChannelIsPlaying(a));
    EXPECT_FALSE(lAudio::ChannelIsPlaying(b));
}

} // namespace
