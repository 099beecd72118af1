// Ogg music: the stream's reads, ends and loops, the player's states, and a looping cue played
// through the device from end to start with no gap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_capture.h"
#include "audio_fixtures.h"
#include "report_capture.h"
#include "temp_disc.h"
#include "tarko/audio/laudiostream.h"
#include "tarko/audio/laudiowii_ax.h"
#include "tarko/audio/logg.h"

namespace {

using namespace Tarko_lib;

constexpr const char* kCue = "wii/audio/cues/test.ogg";

class Music : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_disc.write(kCue, makeOggCue(0.4)));
        lAudio::Init();
        lAudio::DeviceCreate(0, 0, nullptr);
        lAudioStream::Init();
    }
    void TearDown() override {
        lAudioStream::Deinit();
        lAudio::Deinit();
        g_preBufferOGG = false;
    }
    // Every byte of the cue, read to its end.
    std::vector<u8> readAll(lOGGStream& s) {
        std::vector<u8> all;
        u8 buf[3000];
        for (u32 n; (n = s.Read(buf, sizeof buf)) > 0;) all.insert(all.end(), buf, buf + n);
        return all;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            lAudio::Update();
            runBlocks(5);
        }
    }
    TempDisc m_disc;
};

TEST_F(Music, AStreamReadsToItsEndAndRewinds) {
    lOGGStream s(kCue, false);
    ASSERT_FALSE(s.IsEOF());
    EXPECT_EQ(32000u, s.Frequency());
    EXPECT_EQ(L_SAMPLE_PCM_I16_2CH, s.Format());
    std::vector<u8> all = readAll(s);
    EXPECT_EQ(12800u * 4, all.size()) << "0.4 s of 16-bit stereo";
    EXPECT_TRUE(s.IsEOF());
    u8 more[16];
    EXPECT_EQ(0u, s.Read(more, sizeof more));
    s.Rewind(false);
    EXPECT_FALSE(s.IsEOF());
    EXPECT_EQ(all, readAll(s));
}

TEST_F(Music, UndeliveredBytesComeFirstWithoutDecoding) {
    lOGGStream s(kCue, false);
    u8 buf[200];
    ASSERT_EQ(1u, s.Read(buf, 1));
    int left = s.m_bufferSize - s.m_bufferPos;
    ASSERT_GE(left, 100) << "a decoded block leaves the rest of itself undelivered";
    int size = s.m_bufferSize;
    EXPECT_EQ(100u, s.Read(buf, 100));
    EXPECT_EQ(size, s.m_bufferSize) << "nothing new was decoded";
    EXPECT_EQ(left - 100, s.m_bufferSize - s.m_bufferPos);
}

TEST_F(Music, ALoopingReadWrapsAndAnswersTheFullSize) {
    lOGGStream once(kCue, false);
    std::vector<u8> all = readAll(once);
    lOGGStream s(kCue, false);
    s.m_bLoop = true;
    std::vector<u8> got(all.size() + 1000);
    EXPECT_EQ((u32)got.size(), s.Read(got.data(), (u32)got.size()));
    EXPECT_FALSE(s.IsEOF());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(all[i % all.size()], got[i]) << "byte " << i;
    // A request that meets the end twice stops at the second and says how much it wrote.
    lOGGStream again(kCue, false);
    again.m_bLoop = true;
    std::vector<u8> big(all.size() * 3);
    EXPECT_EQ((u32)all.size() * 2, again.Read(big.data(), (u32)big.size()));
}

TEST_F(Music, MissingOrForeignFilesAreRefused) {
    ASSERT_TRUE(m_disc.write("wii/audio/cues/noise.ogg", std::string(5000, 'x')));
    ReportCapture log;
    lOGGStream missing("wii/audio/cues/none.ogg", false);
    lOGGStream foreign("wii/audio/cues/noise.ogg", false);
    EXPECT_TRUE(missing.IsEOF());
    EXPECT_TRUE(foreign.IsEOF());
    EXPECT_NE(std::string::npos, log.text().find("Failed to load wii/audio/cues/none.ogg\n"));
    EXPECT_NE(std::string::npos, log.text().find("Bitstream is not Vorbis data.\n"));
    u8 buf[64];
    EXPECT_EQ(0u, foreign.Read(buf, sizeof buf));
    EXPECT_FALSE(lAudioStream::LoadStream(&missing, true));
    EXPECT_NE(std::string::npos, log.text().find("Load: Error with lOGGStream\n"));
    EXPECT_FALSE(lAudioStream::LoadStream(nullptr, true));
    EXPECT_NE(std::string::npos, log.text().find("Load: Error creating lOGGStream\n"));
    EXPECT_FALSE(lAudioStream::Tick());
}

// The cue with the rate in its identification header replaced, its page checksum made good
// again so that only the rate is wrong.
std::string withRate(qtools::Bytes ogg, u32 rate) {
    // The first page's body: packet type, "vorbis", version and channels come before the rate.
    const size_t field = 27 + ogg[26] + 1 + 6 + 4 + 1;
    for (size_t i = 0; i < 4; ++i) ogg[field + i] = (unsigned char)(rate >> (8 * i));
    qtools::oggSetPageChecksums(ogg);
    return std::string(ogg.begin(), ogg.end());
}

TEST_F(Music, ARateTheMixerCannotPlayIsRefusedBeforeAnythingIsSized) {
    for (u32 rate : {400000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        ASSERT_TRUE(m_disc.write("wii/audio/cues/fast.ogg", withRate(makeOggCue(0.2), rate)));
        ReportCapture log;
        lOGGStream fast("wii/audio/cues/fast.ogg", false);
        EXPECT_TRUE(fast.IsEOF()) << rate;
        EXPECT_FALSE(lAudioStream::LoadStream(&fast, true)) << rate;
        EXPECT_NE(std::string::npos, log.text().find("Unplayable stream")) << rate << log.text();
    }
    // The same cue at its own rate plays.
    ASSERT_TRUE(m_disc.write("wii/audio/cues/fast.ogg", withRate(makeOggCue(0.2), 32000)));
    lOGGStream good("wii/audio/cues/fast.ogg", false);
    EXPECT_FALSE(good.IsEOF());
}

// A decode error that is not a hole ends the stream, looping or not: decoding a broken stream
// again from its start would only meet the error again (or worse, inside the decoder).
TEST_F(Music, ADecodeErrorEndsEvenALoopingStream) {
    bool ok = false;
    const qtools::Bytes cue = makeUndecodableOggCue(&ok);
    ASSERT_TRUE(ok) << "the encoder no longer gives the bytes the damage was made for";
    ASSERT_TRUE(m_disc.write("wii/audio/cues/broken.ogg", std::string(cue.begin(), cue.end())));
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        ReportCapture log;
        lOGGStream s("wii/audio/cues/broken.ogg", false);
        ASSERT_FALSE(s.IsEOF()) << "it opens";
        s.m_bLoop = loop;
        u8 buf[3200];
        for (int i = 0; i < 4; ++i) EXPECT_EQ(0u, s.Read(buf, sizeof buf));
        EXPECT_TRUE(s.IsEOF());
        const size_t error = log.text().find("Decode error");
        EXPECT_NE(std::string::npos, error) << log.text();
        EXPECT_EQ(error, log.text().rfind("Decode error")) << "met once";
        EXPECT_EQ(std::string::npos, log.text().find("Loop seek")) << "never decoded again";
        s.Rewind(false);
        EXPECT_TRUE(s.IsEOF()) << "nor from the start";
        EXPECT_EQ(0u, s.Read(buf, sizeof buf));
    }
}

TEST_F(Music, PlayerStates) {
    lOGGStream s(kCue, false);
    ReportCapture log;
    EXPECT_FALSE(lAudioStream::Play());
    EXPECT_NE(std::string::npos, log.text().find("Play: No stream loaded\n"));
    EXPECT_FALSE(lAudioStream::Reset());
    g_preBufferOGG = true;
    ASSERT_TRUE(lAudioStream::LoadStream(&s, true));
    EXPECT_FALSE(g_preBufferOGG) << "one load pre-buffers, then the flag is clear";
    EXPECT_NE(std::string::npos, log.text().find(" Prebuffering\n"));
    EXPECT_EQ(lAudioStream::kStreamChannelIndex, lAudioStream::Channel().Index()) << "above the effect slots";
    EXPECT_FALSE(lAudioStream::Tick()) << "loaded paused";
    frames(2);
    lAudioWII_Private::Channel& ch = lAudioWII_Private::s_wiiDevice->m_channelList(lAudioStream::kStreamChannelIndex);
    EXPECT_EQ(AX_PB_STATE_STOP, ch.m_axVoiceL->voice->pb.state) << "silent until Play";
    EXPECT_TRUE(lAudioStream::Play());
    EXPECT_TRUE(lAudioStream::Tick());
    frames(2);
    EXPECT_TRUE(lAudio::ChannelIsPlaying(lAudioStream::Channel()));
    EXPECT_TRUE(lAudioStream::Stop());
    EXPECT_TRUE(lAudioStream::Tick()) << "still loaded and not paused, though silent";
    frames(1);
    EXPECT_FALSE(lAudio::ChannelIsPlaying(lAudioStream::Channel()));
    // The music starts again by loading it again, on the same channel.
    ASSERT_TRUE(lAudioStream::LoadStream(&s, true));
    EXPECT_TRUE(lAudioStream::Play());
    frames(2);
    EXPECT_TRUE(lAudio::ChannelIsPlaying(lAudioStream::Channel()));
    EXPECT_EQ(0, lAudioStream::Channel().ReuseCount());
    EXPECT_TRUE(lAudioStream::Reset());
    EXPECT_FALSE(lAudioStream::Tick());
    EXPECT_FALSE(lAudioStream::Stop());
}

TEST_F(Music, ACueLoopsWithoutAGap) {
    lOGGStream once(kCue, false);
    std::vector<u8> all = readAll(once);
    std::vector<int> refL, refR;
    for (size_t i = 0; i + 3 < all.size(); i += 4) {
        refL.push_back((s16)(all[i] | all[i + 1] << 8));
        refR.push_back((s16)(all[i + 2] | all[i + 3] << 8));
    }
    lOGGStream s(kCue, false);
    AudioCapture capture;
    g_preBufferOGG = true;
    ASSERT_TRUE(lAudioStream::LoadStream(&s, true));
    lAudioStream::Play();
    frames(200);  // 3.3 s: eight times round the cue, the ring refilled all along
    std::vector<int> left = AudioCapture::channel(0), right = AudioCapture::channel(1);
    // The music begins with the first block after Play: the first block captured.
    ASSERT_GT(left.size(), refL.size() * 7);
    for (size_t k = 0; k < refL.size() * 7; ++k) {
        ASSERT_EQ(refL[k % refL.size()], left[k]) << "pair " << k << " (loop " << k / refL.size() << ")";
        ASSERT_EQ(refR[k % refR.size()], right[k]) << "pair " << k;
    }
}

} // namespace
