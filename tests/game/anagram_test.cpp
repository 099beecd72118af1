// The anagram bonus puzzle: its layout from the game's generator, placing and removing keys,
// the letter-by-letter check, the countdown and the reveal, its end signalled once, and what it
// draws.
#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_random.h"
#include "mode_kit.h"
#include "qlanagram.h"
#include "qlmodeui.h"
#include "qlspritehelp.h"

using namespace Tarko_lib;

namespace {

constexpr int kFps = 60;

// Counts the anagram's signals; may delete the anagram inside the game-over signal.
class Receiver : public lHasSlots<> {
public:
    void OnGameOver() {
        ++gameOvers;
        if (deleteOnGameOver && *deleteOnGameOver) {
            delete *deleteOnGameOver;
            *deleteOnGameOver = nullptr;
        }
    }
    void OnPause() { ++pauses; }
    int gameOvers = 0;
    int pauses = 0;
    QLAnagram** deleteOnGameOver = nullptr;
};

// An anagram of the word on the screen driver, playing, over a fixture disc with its sprites,
// ticked and drawn by a heads-up widget as a mode does it.
class AnagramRig : public lHasSlots<> {
public:
    explicit AnagramRig(const char* word, const char* profile = modekit::ModeKit::kPlayerName, u32 seed = 7) {
        driver.disc.addTexts();
        driver.disc.addEffects();
        std::vector<std::string> names = modekit::ModeKit::anagramSprites();
        names.push_back("fe_keyboard_key_02");
        uifixture::addUi(driver.disc, names);
        driver.start();
        QLProfileManager::SetActiveProfile(0);
        snprintf(QLProfileManager::GetProfile(0)->GetName(), QL_NAME_SIZE, "%s", profile);
        seedGameRandom(seed);
        anagram = new QLAnagram;
        // The confirm box is a Crossword sprite, which this disc does not hold: a key of the
        // keyboard's stands in for it, placed as the anagram places its own.
        anagram->m_confirm = qlsprite::PixelSprite("fe", "fe_keyboard_key_02");
        qlsprite::Place(anagram->m_confirm, (640.0f - qlsprite::Width(anagram->m_confirm)) * 0.5f,
                        480.0f - 2.5f * qlsprite::Height(anagram->m_confirm));
        anagram->SetString(word);
        anagram->GameOverSignal.Connect(&receiver, &Receiver::OnGameOver);
        anagram->GamePauseSignal.Connect(&receiver, &Receiver::OnPause);
        anagram->Play();
        hud.TickSignal.Connect(this, &AnagramRig::OnTick);
        hud.RenderSignal.Connect(this, &AnagramRig::OnRender);
        host.widget = &hud;
        driver.push("game", "anagram", &host);
        driver.run(1);
    }
    ~AnagramRig() { delete anagram; }

    void OnTick(float dt) {
        if (anagram) anagram->Tick(dt);
    }
    void OnRender() {
        if (anagram) anagram->Render();
    }

    static std::string centre(float x, float y, float w, float h) {
        return std::to_string((int)(x + w / 2)) + " " + std::to_string((int)(y + h / 2));
    }
    std::string key(int i) const {
        const QLKey& k = anagram->m_keys(i);
        return centre(k.x, k.y, k.w, k.h);
    }
    // Clicks the keys in that order, then the confirm box.
    void answer(const std::vector<int>& keys) {
        std::string script;
        for (int i : keys) script += "click " + key(i) + "\n";
        script += "click " + centre(qlsprite::X(anagram->m_confirm), qlsprite::Y(anagram->m_confirm),
                                    qlsprite::Width(anagram->m_confirm), qlsprite::Height(anagram->m_confirm)) + "\n";
        driver.play("wait 1\n" + script);
    }
    // Runs frames until the anagram is decided or the frames run out; answers the frames run.
    int runUntil(bool (*done)(const QLAnagram&), int limit) {
        int n = 0;
        while (anagram && !done(*anagram) && n < limit) {
            driver.run(1);
            ++n;
        }
        return n;
    }

    SimplyPuzzleUIWidget hud;
    modekit::WidgetScreen host;  // outlives the driver, which takes it off its layer
    EffectRecorder log;
    Receiver receiver;
    ScreenDriver driver;
    QLAnagram* anagram = nullptr;
};

bool Decided(const QLAnagram& a) { return a.m_bComplete; }

std::vector<int> Only(const std::vector<int>& ids, std::initializer_list<int> wanted) {
    std::vector<int> kept;
    for (int id : ids)
        if (std::find(wanted.begin(), wanted.end(), id) != wanted.end()) kept.push_back(id);
    return kept;
}

} // namespace

TEST(Anagram, LaysTheLettersOnACircleInAnOrderDrawnFromTheGameGenerator) {
    AnagramRig rig("TOADS", modekit::ModeKit::kPlayerName, 1234);
    const QLAnagram& a = *rig.anagram;
    ASSERT_EQ(5, a.m_keys.Size());
    ASSERT_EQ(5, a.m_maxLength);
    // Each key on one of five slots 1.256 apart on a circle of radius 80 round (320, 240), the
    // slots dealt from a pool by rand() % (slots left).
    lmRandomMersenneTwister g(1234);
    std::vector<int> pool = {0, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i) {
        const int r = g.rand() % (int)pool.size();
        const int slot = pool[(size_t)r];
        pool.erase(pool.begin() + r);
        EXPECT_EQ("TOADS"[i], a.m_keys(i).letter);
        EXPECT_EQ((float)(int)(320.0f + 80.0f * cosf(1.256f * (float)slot)), a.m_keys(i).x) << i;
        EXPECT_EQ((float)(int)(240.0f + 80.0f * sinf(1.256f * (float)slot)), a.m_keys(i).y) << i;
        EXPECT_EQ(30.0f, a.m_keys(i).w) << "the key sprite's width";
    }
    // The same generator state gives the same layout.
    seedGameRandom(1234);
    QLAnagram again;
    again.SetString("TOADS");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(again.m_keys(i).x == a.m_keys(i).x && again.m_keys(i).y == a.m_keys(i).y);
}

TEST(Anagram, TakesAtMost31LettersOfAWord) {
    AnagramRig rig("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN");
    EXPECT_EQ(31, rig.anagram->m_maxLength);
    EXPECT_EQ(31, rig.anagram->m_keys.Size());
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE", rig.anagram->m_string);
}

TEST(Anagram, RemovingAKeyFromTheCircleOrTheRowClosesTheGap) {
    AnagramRig rig("TOADS");
    QLAnagram& a = *rig.anagram;
    auto hitKey = [&a](int i) { return a.MouseHit(a.m_keys(i).x + 1, a.m_keys(i).y + 1, false); };
    ASSERT_TRUE(hitKey(3));
    ASSERT_TRUE(hitKey(0));
    ASSERT_TRUE(hitKey(4));
    EXPECT_EQ(3, a.m_cursorPos);
    EXPECT_EQ(0, a.m_keys(3).order);
    EXPECT_EQ(2, a.m_keys(4).order);

    ASSERT_TRUE(hitKey(3)) << "a placed key on the circle comes out";
    EXPECT_EQ(-1, a.m_keys(3).order);
    EXPECT_EQ(0, a.m_keys(0).order);
    EXPECT_EQ(1, a.m_keys(4).order);
    EXPECT_EQ(2, a.m_cursorPos);

    // The row's cells (the key sprite's 30 pixels) are hit from y 60 for the key's width; the row
    // is drawn from 66.
    const float rowLeft = (640.0f - 5 * 30.0f) * 0.5f;
    EXPECT_FALSE(a.MouseHit(rowLeft + 30 + 5, 91.0f, false)) << "below the hit band";
    EXPECT_TRUE(a.MouseHit(rowLeft + 5, 60.0f, false)) << "cell 0 holds key 0";
    EXPECT_EQ(-1, a.m_keys(0).order);
    EXPECT_EQ(0, a.m_keys(4).order);
    EXPECT_EQ(1, a.m_cursorPos);
    EXPECT_FALSE(a.MouseHit(2.0f, 2.0f, false)) << "nothing there";
    EXPECT_EQ((std::vector<int>{26, 26, 26, 18, 18}), Only(rig.log.ids(), {18, 26}));
}

TEST(Anagram, ARightAnswerEndsFiveSecondsAfterSound2EitherBOfABBAWill) {
    AnagramRig rig("ABBA");
    rig.log.clear();
    rig.answer({0, 2, 1, 3});  // A, the second B, the first B, A
    EXPECT_TRUE(rig.anagram->m_bScanning || rig.anagram->m_bComplete);
    rig.runUntil(Decided, 20 * 5 + 30);
    ASSERT_TRUE(rig.anagram->m_bComplete);
    EXPECT_GT(rig.anagram->m_timer, 0.0f) << "decided as right";
    EXPECT_EQ((std::vector<int>{23, 23, 23, 23, 2}), Only(rig.log.ids(), {2, 17, 23}));
    EXPECT_TRUE(rig.driver.matchesGolden("game/anagram_right"));
    rig.driver.run(4 * kFps + 50);
    EXPECT_EQ(0, rig.receiver.gameOvers) << "not before five seconds";
    rig.driver.run(20);
    EXPECT_EQ(1, rig.receiver.gameOvers);
    EXPECT_EQ(4, rig.anagram->m_state);
    rig.driver.run(30);
    EXPECT_EQ(1, rig.receiver.gameOvers) << "once";
}

TEST(Anagram, AWrongAnswerPlays17AndPlayGoesOnWithTheTimeLeft) {
    AnagramRig rig("TOADS");
    rig.log.clear();
    rig.answer({1, 0, 2, 3, 4});  // OTADS
    rig.runUntil([](const QLAnagram& a) { return !a.m_bScanning; }, 20 * 7);
    EXPECT_FALSE(rig.anagram->m_bComplete);
    EXPECT_EQ(0, rig.anagram->m_cursorPos);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(-1, rig.anagram->m_keys(i).order);
    EXPECT_EQ((std::vector<int>{23, 23, 23, 23, 23, 17}), Only(rig.log.ids(), {2, 17, 23}));
    const float left = rig.anagram->m_timer;
    EXPECT_LT(left, 60.0f);
    rig.driver.run(kFps);
    EXPECT_NEAR(left - 1.0f, rig.anagram->m_timer, 0.02f) << "the clock runs on";
}

TEST(Anagram, TimeRunsOutWithTicksThenTheWordIsRevealedLetterByLetter) {
    AnagramRig rig("CAT");
    rig.driver.play("wait 1\nclick " + rig.key(1) + "\n");  // a partly filled row
    EXPECT_TRUE(rig.driver.matchesGolden("game/anagram_play"));
    rig.log.clear();
    rig.runUntil([](const QLAnagram& a) { return a.m_bScanning; }, 61 * kFps);
    ASSERT_TRUE(rig.anagram->m_bScanning);
    EXPECT_LE(rig.anagram->m_timer, 0.0f);
    EXPECT_EQ((std::vector<int>(10, 35)), Only(rig.log.ids(), {35})) << "one a second from 10 to 1";
    EXPECT_EQ(34, rig.log.ids().back());
    rig.log.clear();
    rig.runUntil(Decided, 20 * 5);
    ASSERT_TRUE(rig.anagram->m_bComplete);
    EXPECT_EQ((std::vector<int>{23, 23, 23, 2}), Only(rig.log.ids(), {2, 17, 23})) << "the check, always a time out";
    rig.log.clear();
    rig.runUntil([](const QLAnagram& a) { return a.m_scanTimer <= 0.0f; }, 20 * 6);
    EXPECT_EQ((std::vector<int>{23, 23, 23}), Only(rig.log.ids(), {23})) << "the reveal";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(i, rig.anagram->m_keys(i).order);
    EXPECT_TRUE(rig.driver.matchesGolden("game/anagram_revealed"));
    EXPECT_EQ(0, rig.receiver.gameOvers);
    rig.driver.run(5 * kFps + 2);
    EXPECT_EQ(1, rig.receiver.gameOvers);
}

TEST(Anagram, TheMenuButtonPausesAndTheDebugKeyEndsItOnce) {
    AnagramRig rig("CAT", "ZUMBRELK");
    rig.driver.play("wait 1\nclick " +
                    AnagramRig::centre(qlsprite::X(rig.anagram->m_menu), qlsprite::Y(rig.anagram->m_menu),
                                       qlsprite::Width(rig.anagram->m_menu), qlsprite::Height(rig.anagram->m_menu)) +
                    "\n");
    EXPECT_EQ(1, rig.receiver.pauses);
    EXPECT_EQ(0, rig.log.ids().back());
    rig.driver.play("press PLUS\nwait 3\nrelease PLUS\nwait 3\n");
    EXPECT_EQ(4, rig.anagram->m_state);
    EXPECT_EQ(1, rig.receiver.gameOvers);
}

TEST(Anagram, AReceiverMayDeleteTheAnagramInsideItsGameOverSignal) {
    for (const char* profile : {"ZUMBRELK", "ANNA"}) {
        AnagramRig rig("AB", profile);
        rig.receiver.deleteOnGameOver = &rig.anagram;
        if (std::string(profile) == "ZUMBRELK") {
            rig.driver.play("press PLUS\nwait 2\nrelease PLUS\n");
        } else {
            rig.answer({0, 1});
            rig.driver.run(20 * 3 + 5 * kFps + 10);
        }
        EXPECT_EQ(nullptr, rig.anagram) << profile;
        EXPECT_EQ(1, rig.receiver.gameOvers) << profile;
        rig.driver.run(2);
    }
}
