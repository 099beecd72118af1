// Quick Blast on the mode kit: the scoring of a puzzle and the history of runs, the run against
// its clock (fake puzzle screens whose time runs with their ticks), and the menu played with the
// pointer and A: set-up, name entry, results and the history's graph.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "mode_kit.h"
#include "qlkeyboard.h"
#include "qlquickblast.h"
#include "qlquickblastmenu.h"

using namespace Tarko_lib;
using modekit::ModeKit;

namespace {

// Every kind at bank difficulties 1 to 3 (the run's beginner to pro), the word puzzles with a
// spell-out (which Quick Blast does not use).
std::vector<qtools::BankPuzzle> Bank() {
    std::vector<qtools::BankPuzzle> bank;
    uint32_t id = 1;
    for (uint8_t d = 1; d <= 3; ++d) {
        bank.push_back({id++, -1, d, puzzlefixtures::sudoku(9, {40})});
        bank.push_back({id++, -1, d, puzzlefixtures::wordsearch()});
        bank.push_back({id++, -1, d, puzzlefixtures::crossword(true)});
        bank.push_back({id++, -1, d, puzzlefixtures::fitword(true)});
    }
    return bank;
}

std::vector<std::string> Sprites() {
    return {"qb_graph", "qb_dot", "qb_graph_line", "wii_fe_box_256_wide", "fe_keyboard_key_01", "fe_keyboard_key_02",
            "fe_keyboard_key_03", "wii_keyboard"};
}

struct Rig {
    // The mode entered with a fresh profile's Quick Blast record.
    Rig() : kit(Bank(), ModeKit::kPlayerName, Sprites()) {
        QLSaveProfileData fresh;
        QLSaveProfileDefaults(fresh, "PLAYER");
        kit.record().quickblastData = fresh.quickblastData;
        mode = kit.add<QLQuickBlast>();
        menu = mode->GetMenu();
        kit.enter();
    }
    QLQuickBlastData& q() const { return kit.record().quickblastData; }
    // Back to the front end and in again.
    void reenter() {
        kit.driver.world()->SetCurrentSubGame(0);
        kit.enter();
    }
    // A set-up as the menu leaves it: types, limit and difficulty.
    void setUp(int mask, float limit = 1200.0f, int difficulty = 0) {
        q().m_bNewGame = false;
        q().m_puzzles = (s8)mask;
        q().m_fTimeLimit = limit;
        q().m_difficulty = (s8)difficulty;
    }
    modekit::FakePuzzleScreen* screen() const { return kit.services.screen(); }
    // The puzzle on screen ends in its state (4 solved) through its game-over signal.
    void end(int state) {
        screen()->state = state;
        screen()->FireGameOver();
    }
    float timer() const { return QLProfileManager::GetProfile(0)->m_hackTimer; }
    int saves() const { return countOf(kit.log.text(), "Saving data\n"); }
    std::vector<int> history() const {
        std::vector<int> runs;
        for (const QLQuickBlastStat& s : q().m_statList)
            if (s.m_score >= 0) runs.push_back(s.m_score);
        return runs;
    }
    // The history's spinner lines.
    std::vector<std::string> lines() const {
        std::vector<std::string> list;
        for (int i = 0; i < menu->m_statsSpinner->m_textList.Size(); ++i)
            list.push_back(menu->m_statsSpinner->m_textList(i).CStr());
        return list;
    }

    ModeKit kit;
    QLQuickBlast* mode = nullptr;
    QLQuickBlastMenu* menu = nullptr;
};

constexpr float kTick = 0.25f;  // a quarter: exact in floats, so clock values compare exactly

} // namespace

// ---- Scoring and the history -------------------------------------------------------------------

TEST(QuickBlastScore, APuzzleScoresByItsTypeDifficultyTimeAndTally) {
    struct Case {
        const char* what;
        int type, difficulty;
        float time;
        bool passed;
        int correct, errors, hints[3];
        int score;
    } const cases[] = {
        {"solved quickly, perfect", QL_PUZZLE_WORDSEARCH, 0, 150.0f, false, 12, 0, {0, 0, 0}, 300 + 500 + 200 + 1200},
        {"cut off by the clock", QL_PUZZLE_WORDSEARCH, 0, 0.0f, true, 8, 0, {1, 0, 0}, -30 + 800},
        {"time equal to the limit", QL_PUZZLE_WORDSEARCH, 0, 180.0f, false, 0, 0, {0, 0, 0}, 500 + 200},
        {"a Sudoku within its limit", QL_PUZZLE_SUDOKU, 1, 1319.0f, false, 3, 0, {0, 0, 0}, 400 + 1000 + 250 + 450},
        {"a Fitword over its limit", QL_PUZZLE_FITWORD, 2, 420.0f, false, 2, 0, {0, 0, 0}, 1500 + 300 + 400},
        {"a Crossword's hints of any kind", QL_PUZZLE_CROSSWORD, 2, 100.0f, false, 5, 0, {2, 0, 0},
         -200 + 500 + 1500 + 1000},
        {"every kind of hint and errors", QL_PUZZLE_SUDOKU, 1, 60.0f, false, 4, 2, {1, 1, 2}, -240 - 120 + 400 + 1000 + 600},
        {"more cost than points", QL_PUZZLE_SUDOKU, 1, 10.0f, true, 1, 4, {0, 0, 3}, 0},
        {"hints left over the allowance", QL_PUZZLE_FITWORD, 0, 500.0f, true, 1, 0, {-1, 0, 0}, 100},
    };
    Rig r;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.setUp(c.type, 1200.0f, c.difficulty);
        r.mode->OnPlay();
        ASSERT_NE(nullptr, r.screen());
        ASSERT_EQ(c.type, r.mode->GetCurrentPuzzleType());
        r.screen()->tally = QLPuzzleTally{c.correct, c.errors, {c.hints[0], c.hints[1], c.hints[2]}};
        r.q().m_currentScore = 1000;
        r.mode->CalculateScore(c.time, c.passed);
        EXPECT_EQ(1000 + c.score, r.q().m_currentScore);
        EXPECT_EQ(QL_GAMEMODE_QUICKBLAST, r.screen()->tallyMode) << "the allowance of Quick Blast";
    }
}

TEST(QuickBlastScore, TheHistoryAppendsUntilFullThenDropsTheOldestAndCountsIt) {
    Rig r;
    struct Case {
        int stored;  // runs already in the history
        int score;   // the run's score
        std::vector<int> head, tail;  // first and last entries after
        int offset;
    } const cases[] = {
        {0, 900, {900}, {900}, 0},
        {3, -40, {0, 100, 200, 0}, {0, 100, 200, 0}, 0},  // a negative run stores 0
        {49, 7, {0, 100}, {4800, 7}, 0},
        {50, 7, {100, 200}, {4900, 7}, 1},  // the 51st: runs 2 to 51
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        for (int k = 0; k < QL_NUM_QUICKBLAST_STATS; ++k) r.q().m_statList[k].m_score = k < c.stored ? k * 100 : -1;
        r.q().m_statOffset = 0;
        r.q().m_currentScore = c.score;
        r.mode->NewScore();
        const std::vector<int> runs = r.history();
        ASSERT_EQ(std::min(c.stored + 1, 50), (int)runs.size());
        EXPECT_EQ(c.head, std::vector<int>(runs.begin(), runs.begin() + (long)c.head.size()));
        EXPECT_EQ(c.tail, std::vector<int>(runs.end() - (long)c.tail.size(), runs.end()));
        EXPECT_EQ(c.offset, r.q().m_statOffset);
        EXPECT_EQ(0, r.q().m_currentScore);
    }
    // The menu numbers the runs from the offset: the first entry is run 2.
    r.menu->Update();
    EXPECT_EQ("T428 2: 1T429", r.lines().front());
    EXPECT_EQ("T428 51: 0T429", r.lines().back());

    // What a damaged save leaves past the first empty entry is no run.
    for (int k = 0; k < QL_NUM_QUICKBLAST_STATS; ++k) r.q().m_statList[k].m_score = k == 1 ? -1 : 500;
    r.q().m_currentScore = 300;
    r.mode->NewScore();
    EXPECT_EQ((std::vector<int>{500, 300}), r.history());
}

TEST(QuickBlastScore, ThePuzzleScreensTallyTheirGamesAgainstTheQuickBlastAllowance) {
    Rig r;
    r.kit.services.realScreens = 15;
    for (int type : {QL_PUZZLE_SUDOKU, QL_PUZZLE_FITWORD, QL_PUZZLE_WORDSEARCH, QL_PUZZLE_CROSSWORD}) {
        SCOPED_TRACE(type);
        r.setUp(type, 1200.0f, 1);
        r.mode->OnPlay();
        ASSERT_NE(nullptr, r.mode->GetPuzzleScreen());
        ASSERT_EQ(type, r.mode->GetPuzzleScreen()->GetTypeFlag());
        // Nothing done yet: no answer, no error, every hint of the allowance left.
        const QLPuzzleTally tally = r.mode->GetPuzzleScreen()->GetTally(QL_GAMEMODE_QUICKBLAST);
        EXPECT_EQ(0, tally.correct);
        EXPECT_EQ(0, tally.errors);
        EXPECT_EQ((std::vector<int>{0, 0, 0}), std::vector<int>(tally.hintsUsed, tally.hintsUsed + 3));
    }
}

// ---- The run -----------------------------------------------------------------------------------

TEST(QuickBlastRun, PuzzlesComeInRotationOverTheTickedTypes) {
    struct Case {
        int mask;
        std::vector<int> types;
    } const cases[] = {
        {QL_PUZZLE_CROSSWORD, {2, 2, 2}},
        {QL_PUZZLE_SUDOKU | QL_PUZZLE_CROSSWORD, {8, 2, 8, 2}},
        {QL_PUZZLE_WORDSEARCH | QL_PUZZLE_FITWORD, {1, 4, 1}},
        {15, {8, 1, 4, 2, 8}},
    };
    const int bankTypes[] = {0, 3, 1, 0, 2, 0, 0, 0, 4};  // by type flag
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        Rig r;
        r.setUp(c.mask);
        r.mode->OnPlay();
        std::vector<int> types;
        for (size_t i = 0; i < c.types.size(); ++i) {
            ASSERT_NE(nullptr, r.screen());
            types.push_back(r.mode->GetCurrentPuzzleType());
            r.end(4);
            EXPECT_TRUE(r.mode->IsStartNew());
            r.kit.tick(kTick);  // the next puzzle starts at the next frame
        }
        EXPECT_EQ(c.types, types);
        const std::vector<std::string> calls = r.kit.services.takeCalls();
        ASSERT_EQ(c.types.size() + 1, calls.size());
        for (size_t i = 0; i < c.types.size(); ++i)
            EXPECT_EQ("random type " + std::to_string(bankTypes[c.types[i]]) + " difficulty 1 language 0", calls[i]);
    }

    // The rotation goes on from run to run, and a word puzzle gets no spell-out here.
    Rig r;
    r.setUp(15);
    r.mode->OnPlay();
    r.end(4);
    r.kit.tick(kTick);
    r.mode->AbandonMode();
    EXPECT_EQ(QL_PUZZLE_FITWORD, r.mode->GetCurrentPuzzleType());
    r.kit.services.takeScreenCalls();
    r.mode->OnPlay();
    EXPECT_EQ(QL_PUZZLE_WORDSEARCH, r.mode->GetCurrentPuzzleType());
    r.end(4);
    r.kit.tick(kTick);
    EXPECT_EQ(QL_PUZZLE_CROSSWORD, r.mode->GetCurrentPuzzleType());
    EXPECT_EQ((std::vector<std::string>{"SetPuzzle 2 mode 1", "Play", "SetPuzzle 3 mode 1", "Play"}),
              r.kit.services.takeScreenCalls());
}

TEST(QuickBlastRun, AFiveMinuteRunTicksThroughItsLastHalfMinuteAndEndsAtItsLimit) {
    Rig r;
    r.setUp(QL_PUZZLE_WORDSEARCH, 300.0f);
    r.mode->OnPlay();
    r.screen()->RunClock();
    r.screen()->tally.correct = 3;
    r.kit.log.clear();

    std::vector<float> ticks;  // the time left at each countdown tick
    std::vector<float> timeUp;
    long frames = 0;
    while (!r.mode->IsGameDone() && frames < 2000) {
        const size_t before = r.kit.log.ids().size();
        r.kit.tick(kTick);
        ++frames;
        const std::vector<int> ids = r.kit.log.ids();
        for (size_t i = before; i < ids.size(); ++i) {
            if (ids[i] == QLQuickBlast::kSoundTick) ticks.push_back(r.timer());
            if (ids[i] == QLQuickBlast::kSoundTimeUp) timeUp.push_back(r.timer());
        }
    }
    // The puzzle's clock is read a frame after it moved: 300 s read at frame 1201.
    EXPECT_EQ(1201, frames);
    std::vector<float> expected;
    for (float left = 30.75f; left > 1.0f; left -= 1.0f) expected.push_back(left);
    EXPECT_EQ(expected, ticks);
    EXPECT_EQ(std::vector<float>{0.75f}, timeUp);
    EXPECT_EQ(0.0f, r.timer()) << "the last reading: nothing left";

    // The run is over: its score in the history, saved, the results over the backdrop.
    EXPECT_EQ(std::vector<int>{300}, r.history());
    EXPECT_EQ(0, r.q().m_currentScore);
    EXPECT_EQ(1, r.saves());
    EXPECT_LT(r.kit.log.text().find("Doing game end stuff\n"), r.kit.log.text().find("Saving data\n"));
    EXPECT_EQ("bg[quick_blast_bg] menu[quick_blast_menu]", r.kit.layers());
    EXPECT_EQ(r.menu->m_resultsScreen, r.menu->GetActiveScreen());
    EXPECT_EQ(3, r.menu->m_score);
    EXPECT_EQ(0, r.kit.backdrop(r.mode)->GetMode());
    EXPECT_EQ(0.0f, r.mode->GetTotalTime());

    // The finished puzzle's screen stays, but no clock runs on it any more.
    ASSERT_NE(nullptr, r.screen());
    r.kit.log.clear();
    r.screen()->time = 290.0f;
    r.kit.tick(kTick, 8);
    EXPECT_TRUE(r.kit.log.ids().empty());
    EXPECT_EQ(std::vector<int>{300}, r.history());
}

TEST(QuickBlastRun, APauseFreezesTheTimeLeftUntilTheGameResumes) {
    Rig r;
    r.setUp(QL_PUZZLE_SUDOKU, 600.0f);
    r.mode->OnPlay();
    r.screen()->RunClock();
    r.kit.tick(kTick, 41);
    EXPECT_EQ(590.0f, r.timer());

    r.screen()->FirePause();
    EXPECT_TRUE(r.mode->IsPaused());
    EXPECT_EQ(r.kit.pauseMenu.get(), r.kit.top());
    r.kit.tick(kTick, 20);
    EXPECT_EQ(590.0f, r.timer()) << "under the pause menu";
    r.screen()->time += 3.0f;
    r.kit.tick(kTick, 2);
    EXPECT_EQ(590.0f, r.timer()) << "a puzzle clock that moves while paused is not read";
    r.screen()->time -= 3.0f;

    // Resume, the pause menu's first row.
    r.kit.play(menuClick("320 110"));
    EXPECT_FALSE(r.mode->IsPaused());
    EXPECT_EQ("bg[quick_blast_bg] game[game]", r.kit.layers());
    const float resumed = r.timer();
    EXPECT_LE(resumed, 590.0f);
    EXPECT_GT(resumed, 589.0f) << "on from where it stood";
}

TEST(QuickBlastRun, AbandonGoesToTheNextTypeAndEndingTheRunRecordsIt) {
    Rig r;
    r.setUp(QL_PUZZLE_SUDOKU | QL_PUZZLE_WORDSEARCH);
    r.mode->OnPlay();
    r.screen()->tally.correct = 3;
    // Pause, Abandon (the second row), Yes.
    r.screen()->FirePause();
    r.kit.play(menuClick("320 160") + menuClick("320 210"));
    EXPECT_EQ(300, r.q().m_currentScore) << "scored as passed: its answers only";
    EXPECT_TRUE(r.history().empty());
    EXPECT_EQ(QL_PUZZLE_WORDSEARCH, r.mode->GetCurrentPuzzleType()) << "the next puzzle has started";
    EXPECT_EQ("bg[quick_blast_bg] game[game]", r.kit.layers());
    EXPECT_FALSE(r.mode->IsPaused());

    // Pause, Abandon mode (the third row), Yes: the run ends with this puzzle passed.
    r.screen()->tally.correct = 2;
    r.screen()->FirePause();
    r.kit.play(menuClick("320 210") + menuClick("320 210"));
    EXPECT_EQ(std::vector<int>{500}, r.history());
    EXPECT_TRUE(r.mode->IsGameDone());
    EXPECT_EQ("bg[quick_blast_bg] menu[quick_blast_menu]", r.kit.layers());
    EXPECT_EQ(r.menu->m_resultsScreen, r.menu->GetActiveScreen());
    EXPECT_EQ(5, r.menu->m_score);
    // Its puzzle's screen stays, and a clock read from it again would end the run twice.
    r.screen()->time = 1300.0f;
    r.kit.tick(kTick, 4);
    EXPECT_EQ(std::vector<int>{500}, r.history());

    // A failed puzzle ends the run too; quitting is not offered and changes nothing.
    r.mode->OnPlay();
    r.mode->QuitPuzzle();
    EXPECT_EQ("bg[quick_blast_bg] game[game]", r.kit.layers());
    r.end(1);
    EXPECT_EQ((std::vector<int>{500, 0}), r.history());
}

TEST(QuickBlastRun, APuzzleSolvedOnceTheTimeIsUpScoresAsPassedAndEndsTheRun) {
    Rig r;
    r.setUp(QL_PUZZLE_WORDSEARCH, 300.0f);
    r.mode->OnPlay();
    r.screen()->RunClock();
    r.kit.tick(kTick, 401);  // 100 s of the puzzle read
    r.screen()->tally.correct = 4;
    r.q().m_fTimeLimit = 90.0f;  // used up by the time the solve is counted
    r.end(4);
    EXPECT_EQ(std::vector<int>{400}, r.history()) << "no completion, perfection or time bonus";
    EXPECT_FALSE(r.mode->IsStartNew());
    EXPECT_EQ(r.menu->m_resultsScreen, r.menu->GetActiveScreen());

    // Solved in time, the next puzzle follows with the bonuses earned.
    r.q().m_fTimeLimit = 300.0f;
    r.mode->OnPlay();
    r.end(4);
    EXPECT_TRUE(r.mode->IsStartNew());
    EXPECT_EQ(300 + 500 + 200, r.q().m_currentScore);
}

TEST(QuickBlastRun, EnteringAgainAfterAnUnfinishedRunStartsFromNothing) {
    Rig r;
    r.setUp(QL_PUZZLE_WORDSEARCH);
    r.mode->OnPlay();
    r.screen()->tally.correct = 5;
    r.end(4);  // 500 + ... points, saved with the record
    EXPECT_GT(r.q().m_currentScore, 0);
    r.reenter();  // the run never reached its end
    EXPECT_EQ(0, r.q().m_currentScore);
    EXPECT_EQ(0.0f, r.mode->GetTotalTime());
    r.mode->OnPlay();
    r.screen()->tally.correct = 1;
    r.mode->AbandonMode();
    EXPECT_EQ(std::vector<int>{100}, r.history());
}

TEST(QuickBlastRun, WithNoTypeToPlayNothingStartsAndWithNoPuzzleTheRunEnds) {
    Rig r;
    r.setUp(16);  // no bit of the four types
    r.mode->OnPlay();
    EXPECT_TRUE(r.kit.services.takeCalls().empty());
    EXPECT_EQ(nullptr, r.screen());
    EXPECT_EQ("bg[quick_blast_bg] menu[quick_blast_menu]", r.kit.layers());
    EXPECT_EQ(r.menu->m_startScreen, r.menu->GetActiveScreen());
    r.kit.tick(kTick, 4);
    EXPECT_TRUE(r.history().empty());

    // A bank with nothing to give ends the run as the clock does, keeping what it scored.
    r.setUp(QL_PUZZLE_SUDOKU | QL_PUZZLE_FITWORD);
    r.mode->OnPlay();
    r.screen()->tally.correct = 2;
    r.end(4);
    const int saves = r.saves();
    r.kit.services.exhausted = true;
    r.kit.tick(kTick);
    EXPECT_EQ(std::vector<int>{200 + 300 + 500 + 200}, r.history());
    EXPECT_EQ(saves + 1, r.saves());
    EXPECT_EQ("bg[quick_blast_bg] menu[quick_blast_menu]", r.kit.layers());
    EXPECT_EQ(r.menu->m_resultsScreen, r.menu->GetActiveScreen());
    EXPECT_EQ(QL_PUZZLE_SUDOKU, r.mode->GetCurrentPuzzleType()) << "the type of the screen kept";
    r.kit.tick(kTick, 4);
    EXPECT_EQ(1u, r.history().size());
}

// ---- The menu ----------------------------------------------------------------------------------

TEST(QuickBlastMenu, AFreshProfileCannotPlayUntilASetUpIsConfirmed) {
    Rig r;
    EXPECT_EQ("bg[quick_blast_bg] menu[quick_blast_menu]", r.kit.layers());
    EXPECT_EQ(r.menu->m_startScreen, r.menu->GetActiveScreen());
    EXPECT_FALSE(r.menu->m_startPlayButton->m_bEnabled);
    EXPECT_STREQ("", r.menu->m_nameString);
    EXPECT_STREQ("", r.menu->m_timeString);
    r.kit.play(modekit::press(*r.menu, r.menu->m_startPlayButton));
    EXPECT_TRUE(r.kit.services.takeCalls().empty());

    // Set up, yes, done: a new history and the first puzzle (Sudoku first of the four).
    r.kit.play(modekit::press(*r.menu, r.menu->m_startConfigButton) + modekit::press(*r.menu, r.menu->m_warningYesButton));
    EXPECT_EQ(r.menu->m_configScreen, r.menu->GetActiveScreen());
    r.kit.play(modekit::press(*r.menu, r.menu->m_configDoneButton));
    EXPECT_TRUE(r.menu->IsGame());
    EXPECT_EQ(std::vector<std::string>{"random type 4 difficulty 1 language 0"}, r.kit.services.takeCalls());
    EXPECT_EQ("bg[quick_blast_bg] game[game]", r.kit.layers());
    EXPECT_FALSE(r.q().m_bNewGame);
}

TEST(QuickBlastMenu, BackingOutOfTheSetUpPutsBackTheSettingsAndKeepsTheHistory) {
    Rig r;
    r.setUp(QL_PUZZLE_FITWORD | QL_PUZZLE_WORDSEARCH, 600.0f, 1);
    snprintf(r.q().m_name, sizeof r.q().m_name, "BOB");
    r.q().m_statList[0].m_score = 700;
    r.q().m_statList[1].m_score = 1250;
    r.q().m_statOffset = 4;
    r.reenter();
    EXPECT_TRUE(r.menu->m_startPlayButton->m_bEnabled);
    EXPECT_STREQ("BOB", r.menu->m_nameString);
    EXPECT_STREQ("T39", r.menu->m_difficultyString);
    EXPECT_STREQ("10:00", r.menu->m_timeString);
    EXPECT_STREQ("T55\nT57\n", r.menu->m_gameListString);

    r.kit.play(modekit::press(*r.menu, r.menu->m_startConfigButton) + modekit::press(*r.menu, r.menu->m_warningYesButton));
    EXPECT_EQ(1, r.menu->m_configDifficultySpinner->m_index);
    EXPECT_EQ(1, r.menu->m_configTimeSpinner->m_index);
    EXPECT_FALSE(r.menu->m_crosswordRadio->m_bOn);
    EXPECT_TRUE(r.menu->m_fitwordRadio->m_bOn);
    EXPECT_TRUE(r.menu->m_wordsearchRadio->m_bOn);
    // Every change reaches the record at once.
    r.kit.play(modekit::press(*r.menu, r.menu->m_configDifficultySpinner) +
               modekit::press(*r.menu, r.menu->m_configTimeSpinner) + modekit::press(*r.menu, r.menu->m_crosswordRadio));
    EXPECT_EQ(2, r.q().m_difficulty);
    EXPECT_EQ(900.0f, r.q().m_fTimeLimit);
    EXPECT_EQ(QL_PUZZLE_CROSSWORD | QL_PUZZLE_FITWORD | QL_PUZZLE_WORDSEARCH, r.q().m_puzzles);
    const std::vector<int> ids = r.kit.log.ids();
    EXPECT_EQ(std::vector<int>({7, 7, 10}), std::vector<int>(ids.end() - 3, ids.end()));

    r.kit.play(modekit::press(*r.menu, r.menu->m_configScreen->m_componentList.Last()));  // back
    EXPECT_EQ(r.menu->m_startScreen, r.menu->GetActiveScreen());
    EXPECT_EQ(1, r.q().m_difficulty);
    EXPECT_EQ(600.0f, r.q().m_fTimeLimit);
    EXPECT_EQ(QL_PUZZLE_FITWORD | QL_PUZZLE_WORDSEARCH, r.q().m_puzzles);
    EXPECT_STREQ("BOB", r.q().m_name);
    EXPECT_EQ((std::vector<int>{700, 1250}), r.history());
    EXPECT_EQ(4, r.q().m_statOffset);
    EXPECT_TRUE(r.menu->m_startPlayButton->m_bEnabled);

    // Play from the start screen keeps the history; done on the set-up begins a new one.
    r.kit.play(modekit::press(*r.menu, r.menu->m_startPlayButton));
    EXPECT_EQ("bg[quick_blast_bg] game[game]", r.kit.layers());
    EXPECT_EQ((std::vector<int>{700, 1250}), r.history());
    r.mode->AbandonMode();
    r.kit.play(modekit::press(*r.menu, r.menu->m_resultsContinueButton) + modekit::press(*r.menu, r.menu->m_statsDoneButton));
    EXPECT_EQ(0, r.kit.current()) << "the history's done leaves the mode";
    r.kit.enter();
    r.kit.play(modekit::press(*r.menu, r.menu->m_startConfigButton) + modekit::press(*r.menu, r.menu->m_warningYesButton) +
               modekit::press(*r.menu, r.menu->m_configDoneButton));
    EXPECT_TRUE(r.history().empty());
    EXPECT_EQ(0, r.q().m_statOffset);
}

TEST(QuickBlastMenu, DoneNeedsAPuzzleType) {
    Rig r;
    r.kit.play(modekit::press(*r.menu, r.menu->m_startConfigButton) + modekit::press(*r.menu, r.menu->m_warningYesButton));
    TUIRadioButton* radios[] = {r.menu->m_crosswordRadio, r.menu->m_fitwordRadio, r.menu->m_sudokuRadio,
                                r.menu->m_wordsearchRadio};
    for (TUIRadioButton* radio : radios) {
        EXPECT_TRUE(r.menu->m_configDoneButton->m_bEnabled);
        r.kit.play(modekit::press(*r.menu, radio));
    }
    EXPECT_EQ(0, r.q().m_puzzles);
    EXPECT_FALSE(r.menu->m_configDoneButton->m_bEnabled);
    r.kit.play(modekit::press(*r.menu, r.menu->m_configDoneButton));
    EXPECT_TRUE(r.kit.services.takeCalls().empty());
    EXPECT_EQ(5, r.kit.log.ids().back()) << "the disabled button's sound";
    r.kit.play(modekit::press(*r.menu, r.menu->m_sudokuRadio));
    EXPECT_TRUE(r.menu->m_configDoneButton->m_bEnabled);
}

namespace {

// The centre of the keyboard's key for a letter, as a script's "X Y".
std::string key(QLQuickBlastMenu* menu, char letter) {
    const QLKeyboard* keyboard = menu->m_keyboard;
    const QLKeyboard::QLKey& k = keyboard->GetKey(keyboard->GetKeyIndex(letter));
    return std::to_string((int)(keyboard->m_keyboardX + k.x + k.w / 2)) + " " +
           std::to_string((int)(keyboard->m_keyboardY + k.y + k.h / 2));
}

} // namespace

TEST(QuickBlastMenu, TheNameIsTypedOnTheKeyboardAndTheOpeningPressTypesNothing) {
    Rig r;
    r.kit.play(modekit::press(*r.menu, r.menu->m_startConfigButton) + modekit::press(*r.menu, r.menu->m_warningYesButton));
    EXPECT_STREQ("PLAYER", r.menu->m_nameString);
    r.kit.play(modekit::press(*r.menu, r.menu->m_editNameButton));
    ASSERT_EQ(r.menu->m_editNameScreen, r.menu->GetActiveScreen());
    EXPECT_STREQ("PLAYER  ", r.menu->m_keyboard->GetString());
    EXPECT_EQ(5, r.menu->m_keyboard->GetCursorPos());
    r.kit.play(menuClick(key(r.menu, 'S')));
    EXPECT_STREQ("PLAYERS", r.q().m_name) << "in the record as it is typed";
    r.kit.play(modekit::press(*r.menu, r.menu->m_editNameScreen->m_componentList.Last()));  // back
    EXPECT_STREQ("PLAYER", r.q().m_name);
    EXPECT_EQ(r.menu->m_configScreen, r.menu->GetActiveScreen());

    // The page opened by a press still held over a key: nothing is typed until a new press.
    r.kit.play("point 600 20\nwait 2\npress A\nwait 2\n");
    r.menu->ButtonPressed(r.menu->m_configScreen, r.menu->m_editNameButton);
    r.kit.play("point " + key(r.menu, 'K') + "\nwait 6\nrelease A\nwait 2\n");
    EXPECT_STREQ("PLAYER", r.q().m_name);
    r.kit.play(menuClick(key(r.menu, 'K')));
    EXPECT_STREQ("PLAYERK", r.q().m_name);

    // A name of blanks cannot be saved.
    r.kit.play(modekit::press(*r.menu, r.menu->m_editNameScreen->m_componentList.Last()));  // back: "PLAYER"
    snprintf(r.q().m_name, sizeof r.q().m_name, "  ");
    r.kit.play(modekit::press(*r.menu, r.menu->m_editNameButton) + "wait 2\n");
    EXPECT_FALSE(r.menu->m_saveNameButton->m_bEnabled);
    r.kit.play(menuClick(key(r.menu, ' ')));
    EXPECT_STREQ("   ", r.q().m_name);
    EXPECT_FALSE(r.menu->m_saveNameButton->m_bEnabled);
    r.kit.play(menuClick(key(r.menu, 'Q')));
    EXPECT_TRUE(r.menu->m_saveNameButton->m_bEnabled);
    r.kit.play(modekit::press(*r.menu, r.menu->m_saveNameButton));
    EXPECT_EQ(r.menu->m_configScreen, r.menu->GetActiveScreen());
    EXPECT_STREQ("   Q", r.q().m_name);
    EXPECT_STREQ("   Q", r.menu->m_nameString);
}

TEST(QuickBlastMenu, ANameLongerThanTheKeyboardStartsEmpty) {
    struct Case {
        const char* stored;
        const char* cells;
        int cursor;
    } const cases[] = {
        {"EIGHTCHR", "EIGHTCHR", 7},
        {"NINELETTR", "        ", -1},
        {"", "        ", -1},
    };
    Rig r;
    r.kit.play(modekit::press(*r.menu, r.menu->m_startConfigButton) + modekit::press(*r.menu, r.menu->m_warningYesButton));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        snprintf(r.q().m_name, sizeof r.q().m_name, "%s", c.stored);
        r.menu->ButtonPressed(r.menu->m_configScreen, r.menu->m_editNameButton);
        EXPECT_STREQ(c.cells, r.menu->m_keyboard->GetString());
        EXPECT_EQ(c.cursor, r.menu->m_keyboard->GetCursorPos());
        r.kit.tick(kTick);
        r.menu->ButtonPressed(r.menu->m_editNameScreen,
                              static_cast<TUIButton*>(r.menu->m_editNameScreen->m_componentList.Last()));
        EXPECT_STREQ(c.stored, r.q().m_name) << "back puts it back";
    }
    // A name that fills its field without an end is shown cut to what the field can end.
    memset(r.q().m_name, 'W', sizeof r.q().m_name);
    r.menu->Update();
    EXPECT_EQ(std::string(31, 'W'), r.menu->m_nameString);
}

TEST(QuickBlastMenu, TheGraphShowsSevenRunsRoundTheOneChosen) {
    struct Case {
        int count, selected, first, last;
    } const cases[] = {
        {0, 0, 0, -1}, {1, 0, 0, 0},  {5, 4, 0, 4},  {7, 3, 0, 6},  {8, 3, 0, 6},    {8, 4, 1, 7},
        {10, 9, 3, 9}, {10, 0, 0, 6}, {10, 5, 2, 8}, {50, 49, 43, 49}, {50, 20, 17, 23},
    };
    for (const Case& c : cases) {
        const QLQuickBlastMenu::GraphWindow w = QLQuickBlastMenu::Window(c.count, c.selected);
        EXPECT_EQ(c.first, w.first) << c.count << " " << c.selected;
        EXPECT_EQ(c.last, w.last) << c.count << " " << c.selected;
    }

    Rig r;
    // The plot area of the 400 x 210 graph at y 80: from y 90 to 280.
    EXPECT_EQ(230, r.menu->GraphY(500, 0, 1900));
    EXPECT_EQ(90, r.menu->GraphY(1900, 0, 1900));
    EXPECT_EQ(280, r.menu->GraphY(300, 300, 1900));
    EXPECT_EQ(185, r.menu->GraphY(800, 800, 800)) << "equal scores on the middle line";
}

TEST(QuickBlastMenu, TheResultsAndTheHistoryShowTheRunsInHundreds) {
    Rig r;
    const int scores[] = {1200, 3450, 800, 2600, 5100, 4020, 3300, 6150, 2990};
    for (int k = 0; k < 9; ++k) r.q().m_statList[k].m_score = scores[k];
    r.q().m_statOffset = 12;
    r.setUp(QL_PUZZLE_WORDSEARCH);
    r.mode->OnPlay();
    r.screen()->tally.correct = 7;
    r.mode->AbandonMode();
    EXPECT_EQ(7, r.menu->m_score);
    r.kit.play(modekit::press(*r.menu, r.menu->m_resultsContinueButton));
    ASSERT_EQ(r.menu->m_statsScreen, r.menu->GetActiveScreen());
    const std::vector<std::string> lines = r.lines();
    ASSERT_EQ(10u, lines.size());
    EXPECT_EQ("T428 13: 12T429", lines[0]);
    EXPECT_EQ("T428 22: 7T429", lines[9]);
    EXPECT_EQ(9, r.menu->m_statsSpinner->m_index) << "the latest run";

    // Back along the history: the chosen column moves, the spinner is not put back.
    r.kit.play(modekit::press(*r.menu, r.menu->m_statsSpinner, -1) + modekit::press(*r.menu, r.menu->m_statsSpinner, -1) +
               modekit::press(*r.menu, r.menu->m_statsSpinner, -1) + modekit::press(*r.menu, r.menu->m_statsSpinner, -1));
    EXPECT_EQ(5, r.menu->m_statsSpinner->m_index);
    r.kit.driver.play("point 630 470\nwait 2\n");
    EXPECT_TRUE(r.kit.driver.matchesGolden("game/quickblast_history"));
}
