// The sound manager's 24 slots: the reserved high-priority slots, stealing, reclaiming ended
// sounds, shared names, the master volume, and the music kept off the effect slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_capture.h"
#include "audio_fixtures.h"
#include "framework/lsoundmanager.h"
#include "report_capture.h"
#include "temp_disc.h"
#include "tarko/audio/laudio.h"
#include "tarko/audio/laudiostream.h"
#include "tarko/audio/logg.h"

namespace {

using namespace Tarko_lib;

// Drives the sound manager's static interface against a running audio layer and checks which slot
// each sound gets. SetUp starts the audio layer before the manager, and TearDown undoes them in
// reverse. Tests load sounds through load, which records each id in m_ids so that TearDown can
// free it, then play them and look the ids up in the manager's channel list with slotOf. Where a
// result depends on sound being consumed, runBlocks moves the audio on between the steps.
class SoundManager : public ::testing::Test {
protected:
    void SetUp() override {
        lAudio::Init();
        lAudio::DeviceCreate(0, 0, nullptr);
        lSoundManager::Init();
        // 32000 samples at 32000 Hz last one second, long enough to stay playing through a test's
        // few blocks; the 100 samples below last about 3 ms.
        m_long = qtools::dspAdpcmEncode(std::vector<int16_t>(32000, 500), 32000);
        m_short = qtools::dspAdpcmEncode(std::vector<int16_t>(100, 500), 32000);
    }
    void TearDown() override {
        // m_ids holds its own copies, so an id that a test has already freed is passed to Free
        // again here.
        for (int& id : m_ids) lSoundManager::Free(id);
        lSoundManager::DeInit();
        // The volume is static and one test leaves it at 0, so it is put back for the next.
        lSoundManager::SetMasterVolume(1.0f);
        lAudio::Deinit();
    }
    int load(const std::string& name, qtools::Bytes& file) {
        lMemoryIOStream stream(file.data(), (u32)file.size(), L_IO_ACCESS_READ);
        int id = lSoundManager::Load(&stream, name.c_str());
        m_ids.push_back(id);
        return id;
    }
    // n long sounds of their own.
    std::vector<int> loadMany(int n) {
        std::vector<int> ids;
        // Each name is different because equal names would share one sound.
        for (int i = 0; i < n; ++i) ids.push_back(load("s" + std::to_string(i) + ".dsp", m_long));
        return ids;
    }
    // Gives the first slot naming the id, or -1. A slot goes on naming its sound after it ends, so
    // a match does not prove that it is playing.
    int slotOf(int id) {
        for (int i = 0; i < lSoundManager::s_channelList.Size(); ++i)
            if (lSoundManager::s_channelList(i).m_soundIndex == id) return i;
        return -1;
    }
    qtools::Bytes m_long, m_short;
    std::vector<int> m_ids;
};

TEST_F(SoundManager, NormalSoundsLeaveTheReservedSlotsFree) {
    std::vector<int> ids = loadMany(20);
    // Normal sounds fill slots 0 to 18 in order; the last 5 of the 24 are reserved.
    for (int i = 0; i < 19; ++i) {
        ASSERT_TRUE(lSoundManager::Play(ids[i], false)) << i;
        EXPECT_EQ(i, slotOf(ids[i]));
    }
    ReportCapture log;
    EXPECT_FALSE(lSoundManager::Play(ids[19], false));
    EXPECT_NE(std::string::npos, log.text().find("Couldn't assign channel for " + std::to_string(ids[19]) + "\n"));
    for (int i = 0; i < 19; ++i) EXPECT_TRUE(lAudio::ChannelIsPlaying(lAudioChannel((u32)i))) << i;
    for (int i = 19; i < 24; ++i) EXPECT_FALSE(lAudio::ChannelIsPlaying(lAudioChannel((u32)i))) << i;
}

TEST_F(SoundManager, HighPriorityTakesAFreeSlotFirstThenStealsTheFirstNormalOne) {
    std::vector<int> ids = loadMany(26);
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(lSoundManager::Play(ids[i], false));
    // Free sets the variable it is given to -1, so a copy is passed and ids[3] keeps its number.
    int freed = ids[3];
    lSoundManager::Free(freed);
    EXPECT_FALSE(lAudio::ChannelIsPlaying(lAudioChannel(3u)));
    ASSERT_TRUE(lSoundManager::Play(ids[19], true));
    EXPECT_EQ(3, slotOf(ids[19])) << "a free normal slot before a reserved one";
    // Slot 3 is taken again, so these five get the reserved slots 19 to 23.
    for (int i = 20; i < 25; ++i) ASSERT_TRUE(lSoundManager::Play(ids[i], true)) << i;
    EXPECT_EQ(23, slotOf(ids[24]));
    runBlocks(3);
    // All 24 sound: the next high-priority sound stops slot 0, the first normal one.
    ASSERT_TRUE(lSoundManager::Play(ids[25], true));
    EXPECT_EQ(0, slotOf(ids[25]));
    EXPECT_EQ(-1, slotOf(ids[0]));
    EXPECT_TRUE(lSoundManager::s_channelList(0).m_bHighPriority);
    runBlocks(3);
    EXPECT_TRUE(lAudio::ChannelIsPlaying(lAudioChannel(0u)));
}

TEST_F(SoundManager, AnEndedSoundsSlotIsReclaimed) {
    std::vector<int> ids = loadMany(19);
    int brief = load("brief.dsp", m_short);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(lSoundManager::Play(ids[i], false));
    ASSERT_TRUE(lSoundManager::Play(brief, false));
    // 5 long sounds, the brief one and these 13 fill all 19 normal slots, so the last Play
    // succeeds only by reclaiming slot 5.
    for (int i = 5; i < 18; ++i) ASSERT_TRUE(lSoundManager::Play(ids[i], false));
    EXPECT_EQ(5, slotOf(brief));
    runBlocks(6);  // the brief sound has ended; its slot still names it
    EXPECT_EQ(5, slotOf(brief));
    ASSERT_TRUE(lSoundManager::Play(ids[18], false));
    EXPECT_EQ(5, slotOf(ids[18]));
}

TEST_F(SoundManager, NamesDifferingInCaseShareOneSound) {
    int a = load("frontend/FE_Back.dsp", m_long);
    int b = load("FRONTEND/fe_back.DSP", m_long);
    ASSERT_GE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(lSoundManager::s_soundList(a).m_sound, lSoundManager::s_soundList(b).m_sound);
    EXPECT_TRUE(lSoundManager::Play(b, false));
    EXPECT_EQ(-1, lSoundManager::Load(nullptr, "other.dsp"));
    qtools::Bytes junk(10, 0);
    EXPECT_EQ(-1, load("junk.dsp", junk));
    // Drops the -1 that load recorded for the junk file, so TearDown does not free it.
    m_ids.pop_back();
    // One id frees the shared sound; the other is only dropped.
    lSoundManager::Free(a);
    EXPECT_EQ(-1, a);
    // The sound went with a, so b must not still point to it when TearDown frees b.
    lSoundManager::s_soundList(b).m_sound = nullptr;
}

TEST_F(SoundManager, MasterVolumeIsClampedAndSetsThePlayingChannels) {
    int id = load("a.dsp", m_long);
    ASSERT_TRUE(lSoundManager::Play(id, false));
    lSoundManager::SetMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(1.0f, lSoundManager::MasterVolume());
    lSoundManager::SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(0.5f, lSoundManager::MasterVolume());
    lSoundManager::SetMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(0.0f, lSoundManager::MasterVolume());
    // At volume 0 Play refuses even a high-priority sound with slots free.
    EXPECT_FALSE(lSoundManager::Play(id, true));
}

// The music's channel renewed an effect slot's reuse count, after which that slot refused
// every effect; the music now keeps to a channel of its own.
TEST_F(SoundManager, MusicLeavesEveryEffectSlotPlayable) {
    TempDisc disc;
    ASSERT_TRUE(disc.write("cue.ogg", makeOggCue(0.3)));
    lAudioStream::Init();
    lOGGStream cue("cue.ogg", false);
    ASSERT_TRUE(lAudioStream::LoadStream(&cue, true));
    ASSERT_TRUE(lAudioStream::Play());
    runBlocks(3);
    std::vector<int> ids = loadMany(24);
    // High priority opens the reserved slots too, and leaves no normal sound to steal from, so 24
    // successes need all 24 slots.
    for (int i = 0; i < 24; ++i) EXPECT_TRUE(lSoundManager::Play(ids[i], true)) << i;
    EXPECT_TRUE(lAudio::ChannelIsPlaying(lAudioStream::Channel()));
    // The stream is shut down while cue, a local that it was given by pointer, still exists.
    lAudioStream::Deinit();
}

} // namespace
