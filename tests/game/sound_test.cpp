// The game's sound: effects loaded in their order and played by number, missing ones that only
// log, the deferred music start, the random in-game cue, and fades that step through whole
// levels and restore the levels last set.
#include <gtest/gtest.h>

#include <stdio.h>

#include <map>
#include <string>
#include <vector>

#include "effect_recorder.h"
#include "fixture_disc.h"
#include "framework/lsoundmanager.h"
#include "game_random.h"
#include "qlsound.h"
#include "tarko/audio/laudio.h"
#include "tarko/audio/laudiostream.h"
#include "tarko/audio/laudiowii_ax.h"

namespace {

using namespace Tarko_lib;

// Gives each test a fresh audio device and a disc of its own to fill. The sound service and the
// device are reached through static calls, so whatever a test leaves behind must be undone in
// TearDown. Tests put their files on the disc before start(), which is when they are looked for.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        lAudio::Init();
        lAudio::DeviceCreate(0, 0, nullptr);
    }
    void TearDown() override {
        // The sound service goes down before the audio layer it plays through, the reverse of the
        // order they came up in.
        QLSound::DeInit();
        lAudio::Deinit();
        // This global belongs to neither shutdown call above. A test that ends after a fade-in but
        // before the next music start would otherwise hand it on set to the next test.
        g_preBufferOGG = false;
    }
    // Start-up's order: the service, the levels (5 and 3 unless given), then the files.
    void start(int soundLevel = 5, int musicLevel = 3) {
        QLSound::Init();
        QLSound::SetSoundEffectVolume(soundLevel);
        QLSound::SetMusicVolume(musicLevel);
        QLSound::DoLoad();
    }
    // Ticks count at most 0.03 s each, however long the frame, so time has to be passed by the
    // number of ticks: ten of 0.05 s make 0.3 s, not 0.5 s.
    static void tick(float dt, int n = 1) {
        for (int i = 0; i < n; ++i) QLSound::Tick(dt);
    }
    // A third of a second of frames: a queued cue has started.
    static void startMusic() { tick(1.0f / 60.0f, 20); }
    // Volumes are the level divided by 5: level 5 reads as 1.0 and level 2 as 0.4.
    static float effectVolume() { return lSoundManager::MasterVolume(); }
    // Reads the volume from the device's own channel for the stream, so it shows what has arrived
    // there and not just the level that was asked for. The device must exist.
    static float musicVolume() {
        return lAudioWII_Private::s_wiiDevice->m_channelList(lAudioStream::kStreamChannelIndex).m_volume;
    }

    FixtureDisc disc;
};

TEST_F(SoundTest, EffectsLoadInTheirOrderAndPlayByNumber) {
    disc.addEffects();
    // Created before start() because the lines checked first are written during loading.
    EffectRecorder recorder;
    start();
    // Sound ids follow the load order.
    const int order[QL_NUM_SFX] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 44, 45, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                   21, 41, 43, 40, 42, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
    std::map<int, int> soundOf;
    for (int position = 0; position < QL_NUM_SFX; ++position) {
        const int id = order[position];
        char line[160];
        snprintf(line, sizeof line, "SFX Index %d, Sound id %d, for %s\n", id, position, FixtureDisc::effectPath(id).c_str());
        EXPECT_NE(std::string::npos, recorder.text().find(line)) << line;
        soundOf[id] = position;
    }
    EXPECT_EQ(std::string::npos, recorder.text().find("Import failed"));

    recorder.clear();
    QLSound::PlaySoundEffect(QL_SFX_GAME_SUDOKU_NUMPAD_DOWN);
    QLSound::PlaySoundEffect(QL_SFX_GAME_SUDOKU_NUMPAD_UP);
    QLSound::PlaySoundEffect(QL_SFX_FE_BACK);
    // The recorder reports the effect numbers asked for, not the internal ones.
    EXPECT_EQ((std::vector<int>{27, 28, 0}), recorder.ids());
    EXPECT_NE(std::string::npos, recorder.text().find("QLSound::PlaySoundEffect no.27 (internal 33)\n"));
    EXPECT_NE(std::string::npos, recorder.text().find("QLSound::PlaySoundEffect no.28 (internal 34)\n"));
    EXPECT_EQ(std::string::npos, recorder.text().find("failed to play."));
    // Numpad down and up are two sounds.
    const lSoundManager::SoundFile& down = lSoundManager::s_soundList(soundOf[27]);
    const lSoundManager::SoundFile& up = lSoundManager::s_soundList(soundOf[28]);
    EXPECT_NE(down.m_sound, up.m_sound);
    EXPECT_STREQ("wii/audio/InGame/GAME_Sudoku_Numpad_Down.dsp", down.m_filename.CStr());
    EXPECT_STREQ("wii/audio/InGame/GAME_Sudoku_Numpad_Up.dsp", up.m_filename.CStr());
}

TEST_F(SoundTest, AMissingOrDamagedEffectIsOnlyLogged) {
    for (int id = 0; id < QL_NUM_SFX; ++id) {
        // Three kinds of file: the left arrow is not written at all, the error sound is 40 bytes
        // that are no valid effect, and the others are good.
        if (id == QL_SFX_FE_LEFT_ARROW) continue;
        disc.write(FixtureDisc::effectPath(id), id == QL_SFX_FE_ERROR ? qtools::Bytes(40, 0x5A) : FixtureDisc::effect(id));
    }
    EffectRecorder recorder;
    start();
    // A missing file and an unreadable one are told apart in the log, but both end up without an
    // internal mapping when played.
    EXPECT_NE(std::string::npos, recorder.text().find("Error loading wii/audio/frontend/FE_Left_Arrow.dsp\n"));
    EXPECT_NE(std::string::npos, recorder.text().find("Import failed wii/audio/frontend/FE_Error.dsp\n"));
    recorder.clear();
    QLSound::PlaySoundEffect(QL_SFX_FE_ERROR);
    QLSound::PlaySoundEffect(QL_SFX_FE_LEFT_ARROW);
    QLSound::PlaySoundEffect(QL_SFX_FE_DONE);
    EXPECT_EQ((std::vector<int>{5, 6, 3}), recorder.ids()) << "every request is recorded, played or not";
    EXPECT_NE(std::string::npos, recorder.text().find("QLSound::PlaySoundEffect no.5 - no internal mapping\n"));
    EXPECT_NE(std::string::npos, recorder.text().find("QLSound::PlaySoundEffect no.6 - no internal mapping\n"));
    // A good effect still plays although others failed. The text stops before the internal number,
    // so the test does not depend on it.
    EXPECT_NE(std::string::npos, recorder.text().find("QLSound::PlaySoundEffect no.3 (internal"));
}

TEST_F(SoundTest, MusicStartsAfterItsDeferralCountedInShortSteps) {
    disc.addCues();
    ReportCapture log;
    start();
    QLSound::PlayMusic(QL_MUSIC_INGAME1);
    // The first request of a frame wins; this one is dropped, not put in its place, and cue 1 is
    // what starts.
    QLSound::PlayMusic(QL_MUSIC_INGAME2);
    EXPECT_NE(std::string::npos, log.text().find("QLSound::PlayMusic Defer no.1 (wii/audio/cues/ingame1.ogg)\n"));
    EXPECT_EQ(std::string::npos, log.text().find("Defer no.2")) << "a second request in the same frame";
    // Frames of half a second count 0.03 s each: the 0.15 s are not over after four.
    tick(0.5f, 4);
    EXPECT_EQ(-1, QLSound::GetMusicPlayingIdx());
    // Two more ticks bring the count from 0.12 s to 0.18 s, past the 0.15 s.
    tick(0.5f, 2);
    EXPECT_EQ(QL_MUSIC_INGAME1, QLSound::GetMusicPlayingIdx());
    EXPECT_TRUE(lAudioStream::Tick()) << "the stream plays";
    // Music level 3 of 5.
    EXPECT_FLOAT_EQ(0.6f, musicVolume());

    // The next cue waits its turn while the first plays on.
    QLSound::PlayMusic(QL_MUSIC_TITLE);
    // One tick counts 0.03 s of the new deferral, so the old cue must still be the one playing; it
    // is replaced when the deferral is over.
    tick(0.03f);
    EXPECT_EQ(QL_MUSIC_INGAME1, QLSound::GetMusicPlayingIdx());
    startMusic();
    EXPECT_EQ(QL_MUSIC_TITLE, QLSound::GetMusicPlayingIdx());
    QLSound::StopMusic();
    EXPECT_EQ(-1, QLSound::GetMusicPlayingIdx());
}

TEST_F(SoundTest, ACueThatCannotBeLoadedLeavesNoMusic) {
    disc.write(FixtureDisc::cuePath(QL_MUSIC_TITLE), makeOggCue(0.2));
    disc.write(FixtureDisc::cuePath(QL_MUSIC_INGAME3), qtools::Bytes(64, 1));  // not Ogg
    start();
    QLSound::PlayMusic(QL_MUSIC_TITLE);
    startMusic();
    ASSERT_EQ(QL_MUSIC_TITLE, QLSound::GetMusicPlayingIdx());
    // A cue that fails still ends the one before it: the title is playing each time, and
    // afterwards neither an index nor a running stream is left.
    for (int cue : {QL_MUSIC_INGAME3, QL_MUSIC_INGAME2}) {  // damaged, missing
        QLSound::PlayMusic(cue);
        // Counts as 0.3 s, twice the deferral, so the load has been tried by the time of the
        // check.
        tick(0.05f, 10);
        EXPECT_EQ(-1, QLSound::GetMusicPlayingIdx()) << cue;
        EXPECT_FALSE(lAudioStream::Tick()) << cue;
        // Shows that the failed start does not stay in the queue and block later ones. It also
        // sets the title playing again for the second round.
        QLSound::PlayMusic(QL_MUSIC_TITLE);
        startMusic();
        EXPECT_EQ(QL_MUSIC_TITLE, QLSound::GetMusicPlayingIdx()) << "a later request plays";
    }
}

TEST_F(SoundTest, BeforeTheFilesAreLoadedACueHasNoFile) {
    // Init without DoLoad. The request is still taken and waits out its deferral; that there is no
    // file comes out when the start is due.
    QLSound::Init();
    ReportCapture log;
    QLSound::PlayMusic(QL_MUSIC_INGAME2);
    tick(0.05f, 10);
    EXPECT_NE(std::string::npos, log.text().find("QLSound::PlayMusic no.2 (NO FILE)\n"));
    EXPECT_EQ(-1, QLSound::GetMusicPlayingIdx());
    QLSound::PlaySoundEffect(QL_SFX_KB_KEYPRESS);
    EXPECT_NE(std::string::npos, log.text().find("QLSound::PlaySoundEffect no.45 - no internal mapping\n"));
}

TEST_F(SoundTest, TheInGameCueChangesOnlyWhenForcedAndNeverRepeats) {
    disc.addCues();
    start();
    // A seed whose first draw is even: the first pick after the start's cue 1 is cue 2.
    u32 seed = 1;
    while (lmRandomMersenneTwister(seed).randU32() & 1u) ++seed;
    seedGameRandom(seed);
    // A twin of the game's generator with the same seed. It foretells the picks as long as it is
    // advanced once for each real pick, so the ignored calls below must not draw a number, or the
    // expected cues would drift apart from the played ones.
    lmRandomMersenneTwister reference(seed);

    QLSound::PlayRandomInGameMusic();
    // Accounts for the draw of the call above, whose even result gives cue 2.
    reference.randU32();
    QLSound::PlayRandomInGameMusic();  // a start is queued: ignored
    startMusic();
    ASSERT_EQ(QL_MUSIC_INGAME2, QLSound::GetMusicPlayingIdx());
    QLSound::PlayRandomInGameMusic();  // an in-game cue plays: ignored
    tick(0.05f, 10);
    EXPECT_EQ(QL_MUSIC_INGAME2, QLSound::GetMusicPlayingIdx());

    int last = QL_MUSIC_INGAME2;
    for (int n = 0; n < 6; ++n) {
        const bool b = (reference.randU32() & 1u) != 0;
        // The draw chooses between the two cues that are not playing: an odd number takes the
        // higher, an even one the lower. After cue 2, odd gives 3 and even gives 1, so a repeat
        // cannot come up.
        const int expected = last == 1 ? (b ? 3 : 2) : last == 2 ? (b ? 3 : 1) : (b ? 2 : 1);
        // Needed in every round, since the call below is ignored while an in-game cue plays.
        QLSound::ForceRandomMusicChange();
        QLSound::PlayRandomInGameMusic();
        // The old cue stops with the call itself, while the new one still has its deferral ahead,
        // so for a moment no music plays.
        EXPECT_EQ(-1, QLSound::GetMusicPlayingIdx()) << "the cue playing stops at once";
        startMusic();
        EXPECT_EQ(expected, QLSound::GetMusicPlayingIdx()) << n;
        EXPECT_NE(last, QLSound::GetMusicPlayingIdx()) << n;
        last = expected;
    }

    // From the front end's cue, any in-game cue is a change.
    QLSound::PlayMusic(QL_MUSIC_TITLE);
    startMusic();
    ASSERT_EQ(QL_MUSIC_TITLE, QLSound::GetMusicPlayingIdx());
    // The title is not an in-game cue, so no forcing is needed here. Which cue comes is left open.
    QLSound::PlayRandomInGameMusic();
    startMusic();
    EXPECT_GE(QLSound::GetMusicPlayingIdx(), QL_MUSIC_INGAME1);
}

TEST_F(SoundTest, AFadeOutStepsDownThroughWholeLevelsAndAFadeInRestoresThem) {
    disc.addCues();
    start(5, 3);
    QLSound::PlayMusic(QL_MUSIC_TITLE);
    startMusic();

    ReportCapture log;
    QLSound::FadeOut(1.0f);
    EXPECT_NE(std::string::npos, log.text().find("FADE OUT 1.000000\nLastvol: 5 / 3\n"));
    // Ticks of 0.025 s lie under the 0.03 s limit and count in full: 20 of them make 0.5 s of the
    // 1.0 s fade.
    tick(0.025f, 20);  // half way
    EXPECT_FLOAT_EQ(0.4f, effectVolume()) << "level 2 of 5 (2.5 truncated)";
    EXPECT_FLOAT_EQ(0.2f, musicVolume()) << "level 1 of 3 (1.5 truncated)";
    EXPECT_EQ(QL_MUSIC_TITLE, QLSound::GetMusicPlayingIdx());
    // These 16 ticks add 0.48 s, 0.98 s in all, so the fade is just short of its end; the two
    // after them carry it to 1.04 s.
    tick(0.5f, 16);  // a long frame counts 0.03 s
    EXPECT_GT(QLSound::GetFadeTime(), 0.0f);
    tick(0.5f, 2);
    EXPECT_EQ(0.0f, QLSound::GetFadeTime());
    EXPECT_EQ(0.0f, effectVolume());
    EXPECT_EQ(0.0f, musicVolume());
    EXPECT_EQ(-1, QLSound::GetMusicPlayingIdx()) << "the music stops with the fade";

    log.clear();
    QLSound::FadeIn(1.0f);
    // The fade-in queues the cue that the fade-out stopped, but that start does not lead to
    // playing music; the index is still -1 once the fade is over.
    EXPECT_NE(std::string::npos, log.text().find("QLSound::PlayMusic Defer no.0 (wii/audio/cues/title.ogg)\n"));
    // The flag outlives the fade-in and is cleared by the next music start, as the last check
    // shows.
    EXPECT_TRUE(g_preBufferOGG) << "the music comes back whole when it starts again";
    tick(0.025f, 20);
    EXPECT_FLOAT_EQ(0.4f, effectVolume());
    EXPECT_FLOAT_EQ(0.2f, musicVolume());
    // Adds 0.6 s to the 0.5 s before, past the end of the fade, where the levels set at the start
    // must be back in full.
    tick(0.03f, 20);
    EXPECT_EQ(0.0f, QLSound::GetFadeTime());
    EXPECT_FLOAT_EQ(1.0f, effectVolume()) << "level 5 again";
    EXPECT_FLOAT_EQ(0.6f, musicVolume()) << "level 3 again";
    EXPECT_EQ(-1, QLSound::GetMusicPlayingIdx()) << "the screens start the music";
    QLSound::PlayMusic(QL_MUSIC_TITLE);
    startMusic();
    EXPECT_EQ(QL_MUSIC_TITLE, QLSound::GetMusicPlayingIdx());
    EXPECT_FALSE(g_preBufferOGG) << "used by that start";
}

TEST_F(SoundTest, MusicAskedForDuringAFadeOutWaitsForTheScreensAfterTheFadeIn) {
    disc.addCues();
    start();
    QLSound::PlayMusic(QL_MUSIC_TITLE);
    startMusic();
    QLSound::FadeOut(0.1f);
    // Counts as 0.15 s, enough to finish a fade of 0.1 s.
    tick(0.05f, 5);
    ASSERT_EQ(-1, QLSound::GetMusicPlayingIdx());
    QLSound::PlayMusic(QL_MUSIC_INGAME1);
    // Twice the normal deferral goes by. The request stays queued all that time, which is what
    // keeps the fade-in below from queuing one of its own.
    tick(0.05f, 10);
    EXPECT_EQ(-1, QLSound::GetMusicPlayingIdx()) << "nothing starts while faded out";

    ReportCapture log;
    QLSound::FadeIn(0.1f);
    EXPECT_EQ(std::string::npos, log.text().find("Defer")) << "a start was queued";
    tick(0.05f, 10);
    EXPECT_EQ(-1, QLSound::GetMusicPlayingIdx()) << "and is dropped";
    // The same cue asked for again now starts normally, so the dropped request has left the queue
    // free.
    QLSound::PlayMusic(QL_MUSIC_INGAME1);
    startMusic();
    EXPECT_EQ(QL_MUSIC_INGAME1, QLSound::GetMusicPlayingIdx());
}

TEST_F(SoundTest, AFadeTurnedRoundStaysBetweenSilenceAndTheLevelsSet) {
    start(5, 3);
    // One fade is started, then turned round by a shorter one after a single tick. The time left
    // of the first is kept and measured against the second's length.
    struct Case {
        bool outFirst;
        float first, second;
        float effect, music;  // volumes on the next tick
        const char* logged;
    };
    const Case cases[] = {
        // 1.94 s left of a fade-in 0.5 s long: below silence, held at silence.
        {true, 2.0f, 0.5f, 0.0f, 0.0f, " Already fading out\n"},
        // 1.94 s left of a fade-out 0.5 s long: above the levels set, held at them.
        {false, 2.0f, 0.5f, 1.0f, 0.6f, " Already fading in\n"},
    };
    for (const Case& c : cases) {
        if (c.outFirst) QLSound::FadeOut(c.first);
        else QLSound::FadeIn(c.first);
        tick(0.03f);
        // Capturing starts after the first fade, so the message must come from the second call. It
        // names the direction that was already running.
        ReportCapture log;
        if (c.outFirst) QLSound::FadeIn(c.second);
        else QLSound::FadeOut(c.second);
        EXPECT_NE(std::string::npos, log.text().find(c.logged));
        tick(0.03f);
        EXPECT_FLOAT_EQ(c.effect, effectVolume()) << c.logged;
        EXPECT_FLOAT_EQ(c.music, musicVolume()) << c.logged;
        // 100 ticks count 3 s, more than the 1.94 s left, so the fade has ended before the next
        // case starts its own on the same service.
        tick(0.03f, 100);
        EXPECT_EQ(0.0f, QLSound::GetFadeTime());
    }
}

} // namespace
