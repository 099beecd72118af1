// The Tournament's menu on the mode kit, driven through the toolkit: the check that ends a
// tournament, the score screen's way on by difficulty, ranks and rating jingles, the music's
// fade, the details that follow the pointer over the grid, what Update enables, and the grid's
// marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "tournament_rig.h"

using namespace Tarko_lib;
using tournamentrig::Rig;

namespace {

using Screen = TUIScreen* QLTournamentMenu::*;

// The rating effects (40 to 43) among the effects played.
std::vector<int> jingles(const std::vector<int>& ids) {
    // Keeps order and repeats, so an effect played twice gives {43, 43} and compares unequal to
    // {43}.
    std::vector<int> found;
    for (int id : ids)
        if (id >= 40 && id <= 43) found.push_back(id);
    return found;
}

} // namespace

// Each row lays one status digit per slot, sets the total and passes used, and presses continue on
// the results screen. With all twenty slots at 4 or 5 the total decides: 701 reaches the score
// screen, 700 fails. A 3 still among finished slots leads to the passes screen instead. With a
// slot unfinished, 7 passes used gives the no-more-passes screen, while 6 used returns to the
// grid.
TEST(TournamentMenu, TheFinishCheckEndsATournamentOnlyWhenEverySlotIsDone) {
    struct {
        const char* statuses;
        int passesUsed;
        int total;
        // A pointer to member lets the table name a screen before a menu exists; each row's own
        // Rig supplies the object later through ->*.
        Screen screen;
        bool fades;
        std::vector<int> sound;  // rating effects at the check
    } const cases[] = {
        {"55555555554444444444", 0, 701, &QLTournamentMenu::m_scoreScreen, true, {}},
        {"55555555554444444444", 0, 700, &QLTournamentMenu::m_failedScreen, true, {43}},  // at the target: failed
        {"55555555554444444333", 3, 9000, &QLTournamentMenu::m_completeWithPassesScreen, false, {}},
        {"55555555333333320000", 7, 9000, &QLTournamentMenu::m_noMorePassesScreen, false, {}},
        {"55555555333333321000", 6, 9000, &QLTournamentMenu::m_selectScreen, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statuses);
        Rig r;
        r.lay(c.statuses);
        r.total(c.total);
        // The counter is set apart from the statuses: the last row lays seven 3s yet counts only 6
        // passes used.
        r.t().m_numPassesUsed = (s8)c.passesUsed;
        r.menu->PostGameMenu();
        ASSERT_EQ(r.menu->m_resultsScreen, r.menu->GetActiveScreen());
        // Cleared after the results screen opens, so the sounds compared below come from the
        // continue press alone.
        r.kit.log.clear();
        r.press(r.menu->m_resultsContinueButton);
        EXPECT_EQ(r.menu->*c.screen, r.menu->GetActiveScreen());
        EXPECT_EQ(nullptr, r.menu->m_activeSubScreen);
        EXPECT_EQ(c.fades, r.menu->m_fadeMusicTimer > 0.0f);
        // Only the failed row sounds 43 at the press itself. The score row has just started its
        // fade, and its jingle comes when that ends.
        EXPECT_EQ(c.sound, jingles(r.kit.log.ids()));
    }
}

// Continue compares the difficulty played with the highest unlocked. Playing below the highest, or
// 2 with 2 unlocked, offers another go; playing 0 or 1 at the highest goes to the success screen
// and leaves the unlock as it was at this step. Playing 2 with only 1 unlocked shows the
// all-complete screen and raises the highest to 2.
TEST(TournamentMenu, TheScoreScreenLeadsOnByTheDifficultyPlayedAndTheHighestUnlocked) {
    struct {
        int played, highest;
        Screen screen, subScreen;
        int highestAfter;
    } const cases[] = {
        {0, 0, &QLTournamentMenu::m_successScreen, &QLTournamentMenu::m_successSubScreen, 0},
        {0, 1, &QLTournamentMenu::m_playAgainScreen, nullptr, 1},
        {1, 1, &QLTournamentMenu::m_successScreen, &QLTournamentMenu::m_successSubScreen, 1},
        {1, 2, &QLTournamentMenu::m_playAgainScreen, nullptr, 2},
        {2, 1, &QLTournamentMenu::m_allCompleteScreen, &QLTournamentMenu::m_allCompleteSubScreen, 2},
        {2, 2, &QLTournamentMenu::m_playAgainScreen, nullptr, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.played) + " of " + std::to_string(c.highest));
        Rig r;
        r.lay("55555555555555555555");
        r.t().m_currentDifficulty = (s8)c.played;
        r.t().m_highestDifficultyUnlocked = (s8)c.highest;
        r.menu->SetActiveScreen(r.menu->m_scoreScreen);
        // Counted after the setup, so that only a save made by the press can alter the difference.
        const int saves = r.saves();
        r.press(r.menu->m_scoreContinueButton);
        EXPECT_EQ(r.menu->*c.screen, r.menu->GetActiveScreen());
        // A null member pointer must not be applied with ->*, so rows without a sub-screen compare
        // against a plain nullptr.
        EXPECT_EQ(c.subScreen ? r.menu->*c.subScreen : nullptr, r.menu->m_activeSubScreen);
        EXPECT_EQ(c.highestAfter, r.t().m_highestDifficultyUnlocked);
        // Only the row {2, 1} changes the highest, from 1 to 2, so it alone expects one save more;
        // the others expect the count to stay put.
        EXPECT_EQ(saves + (c.highestAfter != c.highest ? 1 : 0), r.saves()) << "only the unlock saves";
        EXPECT_LT(r.menu->m_fadeMusicTimer, 0.0f) << "the music fades back in";
    }
}

// Rank and jingle climb by separate steps, and the rows sit at their edges. 5000 and 5001 share
// rank text 404 but sound 43 and 42; 17999 and 18000 share jingle 40 but differ in rank, 398
// against 397. A jingle changes just above its round number, while the top rank starts on 18000
// itself. Above 20000 there is no rating effect.
TEST(TournamentMenu, TheTotalGivesTheRankAndTheJingleAtTheEndOfTheFade) {
    struct {
        int total;
        Screen screen;
        int rank;                 // text id
        std::vector<int> sounds;  // rating effects from the check to the fade's end
    } const cases[] = {
        {700, &QLTournamentMenu::m_failedScreen, 406, {43, 43}},
        {701, &QLTournamentMenu::m_scoreScreen, 406, {43}},
        {3000, &QLTournamentMenu::m_scoreScreen, 405, {43}},
        {5000, &QLTournamentMenu::m_scoreScreen, 404, {43}},
        {5001, &QLTournamentMenu::m_scoreScreen, 404, {42}},
        {10001, &QLTournamentMenu::m_scoreScreen, 402, {41}},
        {15001, &QLTournamentMenu::m_scoreScreen, 399, {40}},
        {17999, &QLTournamentMenu::m_scoreScreen, 398, {40}},
        {18000, &QLTournamentMenu::m_scoreScreen, 397, {40}},
        {20000, &QLTournamentMenu::m_scoreScreen, 397, {40}},
        {20001, &QLTournamentMenu::m_scoreScreen, 397, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        Rig r;
        r.lay("44444444444444444444");
        r.total(c.total);
        r.menu->PostGameMenu();
        // The list runs from the press to the end of the fade, which is why 700 shows 43 twice:
        // once as the check fails, once as the fade ends.
        r.kit.log.clear();
        r.press(r.menu->m_resultsContinueButton);
        EXPECT_EQ(r.menu->*c.screen, r.menu->GetActiveScreen());
        EXPECT_EQ(c.total, r.menu->m_score);
        EXPECT_STREQ(FixtureDisc::text(c.rank).c_str(), r.menu->m_rankString);
        // Enough ticks for the fade to finish; the exact zero checked next shows that it did, so
        // the jingle at its end is in the log.
        r.kit.driver.run(70);
        EXPECT_EQ(0.0f, r.menu->m_fadeMusicTimer);
        EXPECT_EQ(c.sounds, jingles(r.kit.log.ids()));
    }
}

TEST(TournamentMenu, TheMusicFadesOutToTheJingleAndBackToTheProfilesLevelAfterSuccessAndFailure) {
    struct {
        int total;
        TUIButton* QLTournamentMenu::*onward;
    } const cases[] = {{9000, &QLTournamentMenu::m_scoreContinueButton}, {700, &QLTournamentMenu::m_failedContinueButton}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        Rig r;
        // A known starting level: from 5 the first step down is 4, and the way back has to end on
        // 5.
        QLProfileManager::GetProfile(0)->SetMusicVolume(5);
        r.lay("44444444444444444444");
        r.total(c.total);
        r.menu->PostGameMenu();
        r.kit.log.clear();
        r.press(r.menu->m_resultsContinueButton);
        r.kit.driver.run(70);
        std::vector<int> out = r.musicLevels();
        // An empty list would make front() and back() undefined, and would pass the sorted check
        // without proving anything.
        ASSERT_FALSE(out.empty());
        // Sorted when read backwards means non-increasing forwards, so repeated levels are allowed
        // but a rise is not.
        EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend())) << "never louder while fading out";
        EXPECT_EQ(4, out.front());
        EXPECT_EQ(0, out.back());

        // Separates the two fades, so the second list holds the way up alone and can be checked as
        // rising.
        r.kit.log.clear();
        r.press(r.menu->*c.onward);
        r.kit.driver.run(70);
        std::vector<int> in = r.musicLevels();
        ASSERT_FALSE(in.empty());
        EXPECT_TRUE(std::is_sorted(in.begin(), in.end())) << "never softer while fading in";
        EXPECT_EQ(5, in.back()) << "the profile's level, not one short of it";
        EXPECT_EQ(0.0f, r.menu->m_fadeMusicTimer);
    }
}

TEST(TournamentMenu, TheDetailsFollowThePointerOverTheGridAndGoBackWhenItLeaves) {
    Rig r;
    r.lay("14");  // puzzle 1 open, 2 completed, the rest locked
    r.slot(1).m_puzzleType = QL_PUZZLE_WORDSEARCH;
    r.menu->Open();
    r.press(r.menu->m_resumeButton);
    ASSERT_EQ(r.menu->m_selectScreen, r.menu->GetActiveScreen());
    // The press records the button that the selection returns to when the pointer leaves the grid.
    r.press(r.menu->m_buttonList[0]);
    EXPECT_EQ(r.menu->m_buttonList[0], r.menu->m_lastPuzzleButton);

    r.kit.log.clear();
    r.hover(r.menu->m_buttonList[1]);  // a completed puzzle: disabled, but its details show
    r.kit.driver.run(5);
    EXPECT_EQ(2, r.menu->m_puzzleNumber);
    // While another puzzle is hovered, this holds the number to go back to; -1 means there is
    // nothing to restore.
    EXPECT_EQ(1, r.menu->m_lastPuzzleNumber);
    EXPECT_STREQ(FixtureDisc::text(368).c_str(), r.menu->m_puzzleStatusString);
    EXPECT_STREQ(FixtureDisc::text(57).c_str(), r.menu->m_puzzleTypeString);
    EXPECT_EQ(std::vector<int>{5}, r.kit.log.ids()) << "one sound however long it rests there";
    EXPECT_FALSE(r.menu->m_confirmPlayButton->m_bEnabled);

    // Off the grid: the next tick goes back to the puzzle last pressed; the tick after stays.
    r.kit.play("point 320 20\n");
    EXPECT_EQ(1, r.menu->m_puzzleNumber);
    EXPECT_EQ(-1, r.menu->m_lastPuzzleNumber);
    EXPECT_EQ(r.menu->m_buttonList[0], r.menu->m_selectScreen->m_activeComponent);
    EXPECT_STREQ(FixtureDisc::text(366).c_str(), r.menu->m_puzzleStatusString);
    // The play and pass buttons are checked only after this second tick, since they take their
    // state from the selection a tick later.
    r.kit.driver.run(1);
    EXPECT_EQ(1, r.menu->m_puzzleNumber);
    EXPECT_TRUE(r.menu->m_confirmPlayButton->m_bEnabled);
    EXPECT_TRUE(r.menu->m_confirmPassButton->m_bEnabled);

    // A sound only when the button selected changes, by whether it is enabled: the pointer left
    // the grid from puzzle 2, so resting there again is no change.
    r.kit.log.clear();
    // Five hovers give two sounds. Puzzle 2 again is silent, the enabled play button sounds 1 and
    // its repeat is silent, then the disabled puzzle 2 sounds 5 and its repeat is silent.
    r.hover(r.menu->m_buttonList[1]);
    r.kit.play("point 320 20\nwait 2\n");
    r.hover(r.menu->m_confirmPlayButton);
    r.hover(r.menu->m_confirmPlayButton);
    r.hover(r.menu->m_buttonList[1]);
    r.hover(r.menu->m_buttonList[1]);
    EXPECT_EQ((std::vector<int>{1, 5}), r.kit.log.ids());
}

// Covers the three groups of buttons whose state depends on the save: difficulties up to the
// highest unlocked, grid slots with status 1, 2 or 3, and play and pass for the selected slot.
TEST(TournamentMenu, UpdateEnablesTheUnlockedDifficultiesAndThePlayableSlots) {
    Rig r;
    for (int highest = 0; highest <= 2; ++highest) {
        r.t().m_highestDifficultyUnlocked = (s8)highest;
        r.menu->Update();
        EXPECT_TRUE(r.menu->m_beginnerButton->m_bEnabled);
        EXPECT_EQ(highest >= 1, r.menu->m_intermediateButton->m_bEnabled) << highest;
        EXPECT_EQ(highest >= 2, r.menu->m_proButton->m_bEnabled) << highest;
    }
    // Slot i gets status i, so the index into the expected array below is both the slot and its
    // status.
    r.lay("012345");
    r.menu->Update();
    const bool enabled[] = {false, true, true, true, false, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(enabled[i], r.menu->m_buttonList[i]->m_bEnabled) << "status " << i;

    // Play and pass follow the selected slot at the next tick: a passed one can be played only.
    struct {
        // Puzzle numbers start at 1, so with this layout number n has status n - 1: number 4 is
        // the passed slot with status 3, which allows play but not another pass.
        int number;
        bool play, pass;
    } const selected[] = {{1, false, false}, {2, true, true}, {3, true, true}, {4, true, false}, {5, false, false}};
    for (const auto& s : selected) {
        r.menu->m_puzzleNumber = s.number;
        r.kit.driver.run(1);
        EXPECT_EQ(s.play, r.menu->m_confirmPlayButton->m_bEnabled) << s.number;
        EXPECT_EQ(s.pass, r.menu->m_confirmPassButton->m_bEnabled) << s.number;
    }
}

// A pass sets the slot to 3 and opens the next one if it was locked. The three blocks cover the
// ordinary pass, a press with all 7 used, which changes neither slot nor counter, and a pass on
// puzzle 20, which has no slot after it.
TEST(TournamentMenu, PassingMovesTheSelectionOnExceptFromTheLastPuzzle) {
    {
        Rig r;
        r.lay("1");
        r.menu->Open();
        r.press(r.menu->m_resumeButton);
        r.press(r.menu->m_confirmPassButton);
        EXPECT_EQ(3, r.slot(0).m_puzzleStatus);
        EXPECT_EQ(1, r.slot(1).m_puzzleStatus) << "the next slot opens";
        EXPECT_EQ(2, r.menu->m_puzzleNumber);
        EXPECT_STREQ(FixtureDisc::text(366).c_str(), r.menu->m_puzzleStatusString);
    }
    {
        Rig r;
        // Several slots are open here; the last of them, index 9, is the one selected, so that is
        // the slot which must stay at 1.
        r.lay("3333333111");
        r.t().m_numPassesUsed = 7;
        r.menu->Open();
        r.press(r.menu->m_resumeButton);
        r.press(r.menu->m_confirmPassButton);
        EXPECT_EQ(r.menu->m_noMorePassesScreen, r.menu->GetActiveScreen()) << "none left";
        EXPECT_EQ(1, r.slot(9).m_puzzleStatus);
        EXPECT_EQ(7, r.t().m_numPassesUsed);
    }
    Rig r;
    r.lay("5555555555555555551");
    // Index 19 is puzzle 20, the end of the grid, so after passing it the selection has nowhere
    // further to go.
    r.slot(19).m_puzzleStatus = 1;
    r.menu->Open();
    r.press(r.menu->m_resumeButton);
    EXPECT_EQ(20, r.menu->m_puzzleNumber) << "the last open slot is selected";
    r.press(r.menu->m_confirmPassButton);
    EXPECT_EQ(r.menu->m_selectScreen, r.menu->GetActiveScreen());
    EXPECT_EQ(20, r.menu->m_puzzleNumber);
    EXPECT_EQ(3, r.slot(19).m_puzzleStatus);
    EXPECT_EQ(1, r.menu->m_passesUsed);
}

// The current puzzle is a zero-based index, while the completed and selected numbers count from 1.
// In "4541" with current 1, puzzle 2 was just played; puzzle 3 has status 4 and is skipped, so
// puzzle 4 is selected. A status of 2 brings up the failed sub-screen, 4 or 5 the complete one.
TEST(TournamentMenu, AfterAPuzzleTheResultsShowItAndTheSelectionMovesOn) {
    struct {
        const char* statuses;
        int current;
        int selected;  // afterwards
        Screen subScreen;
    } const cases[] = {
        {"5211", 0, 2, &QLTournamentMenu::m_puzzleCompleteScreen},   // the next playable from 2 on
        {"4541", 1, 4, &QLTournamentMenu::m_puzzleCompleteScreen},   // past the completed one
        {"2", 0, 2, &QLTournamentMenu::m_puzzleFailedScreen},        // none playable: the next stays
        {"55555555555555555554", 19, 20, &QLTournamentMenu::m_puzzleCompleteScreen},  // the last: 20 again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statuses);
        Rig r;
        r.lay(c.statuses);
        r.t().m_currentPuzzle = c.current;
        // 75.9 seconds is 1 minute 15.9 and must show as 01:15: the fraction is cut off, as
        // rounding would give 01:16.
        r.slot(c.current).m_fCompleteTime = 75.9f;
        r.menu->PostGameMenu();
        EXPECT_EQ(r.menu->m_resultsScreen, r.menu->GetActiveScreen());
        EXPECT_EQ(r.menu->*c.subScreen, r.menu->m_activeSubScreen);
        EXPECT_EQ(c.current + 1, r.menu->m_completePuzzleNumber);
        EXPECT_EQ(c.selected, r.menu->m_puzzleNumber);
        EXPECT_STREQ("01:40", r.menu->m_completeTimeLimitString);
        EXPECT_STREQ("01:15", r.menu->m_completeTimeTakenString);
        // Subtracting '0' turns the laid digit back into its status number, so '5' becomes 5.
        EXPECT_STREQ(QLTournamentMenu::StatusName(c.statuses[c.current] - '0'), r.menu->m_completePuzzleStatusString);
        // Open was not called in this test, so PostGameMenu has to open the menu by itself.
        EXPECT_TRUE(r.menu->IsOpen());
    }
}

// Statuses 5 and 4 get a tick, in different colours, and 3 an exclamation mark; 2, 1 and 0 get
// none. The eight slots laid therefore give five marks.
TEST(TournamentMenu, TheGridMarksSolvedAndPassedPuzzles) {
    Rig r;
    r.lay("54321054");
    r.menu->Open();
    r.press(r.menu->m_resumeButton);
    // Room for a mark on every slot. GridMarks returns how many it filled, and only that many
    // entries are read.
    QLTournamentMenu::GridMark marks[QLTournamentMenu::kNumSlots];
    const int count = r.menu->GridMarks(marks);
    std::vector<std::string> drawn;
    for (int i = 0; i < count; ++i) {
        char line[64];
        // One decimal place makes the float positions comparable as text. Slot 2 starts at 0.26 *
        // 640 = 166.4, and its exclamation mark is drawn at 173.4, 7 to the right; a tick keeps
        // the column's x and sits 7 lower, 345.6 + 7 = 352.6.
        snprintf(line, sizeof line, "%d %s %.1f %.1f %08X", marks[i].slot, marks[i].tick ? "tick" : "exclam",
                 (double)marks[i].x, (double)marks[i].y, (unsigned)marks[i].colour);
        drawn.push_back(line);
    }
    // Bottom row, puzzles 1-5 at x 0.1 + 0.08 c of 640 and y 0.72 of 480; 6-10 a row above.
    EXPECT_EQ((std::vector<std::string>{"0 tick 64.0 352.6 FF000000", "1 tick 115.2 352.6 FF808080",
                                        "2 exclam 173.4 345.6 FFFF8000", "6 tick 115.2 280.6 FF000000",
                                        "7 tick 166.4 280.6 FF808080"}),
              drawn);
    // The details follow the pointer, so it is put at a fixed place before the picture is
    // compared.
    r.kit.play("point 420 320\n");
    EXPECT_TRUE(r.kit.driver.matchesGolden("game/tournament_grid"));
}

// Bad values have to end as bounded text and totals: NaN and negative times show 00:00, and a huge
// time stops at 5999:59, which is 359999 seconds.
TEST(TournamentMenu, TimesAndScoresFromADamagedSaveShowWithinBounds) {
    Rig r;
    r.lay("1");
    r.slot(0).m_fTargetTime = std::numeric_limits<float>::quiet_NaN();
    r.slot(0).m_fCompleteTime = 1e30f;
    // Two such scores already overflow an int, so the total has to stop at the limit instead of
    // wrapping; the minimum is tried the same way further down.
    for (int i = 0; i < QLTournamentMenu::kNumSlots; ++i) r.slot(i).m_score = std::numeric_limits<int>::max();
    r.t().m_currentPuzzle = 0;
    r.menu->PostGameMenu();
    EXPECT_STREQ("00:00", r.menu->m_completeTimeLimitString);
    EXPECT_STREQ("5999:59", r.menu->m_completeTimeTakenString);
    EXPECT_EQ(std::numeric_limits<int>::max(), r.menu->m_score);
    r.slot(0).m_fCompleteTime = -5.0f;
    for (int i = 0; i < QLTournamentMenu::kNumSlots; ++i) r.slot(i).m_score = std::numeric_limits<int>::min();
    // PostGameMenu moves the selection on from the puzzle just played, so it is set back to 1 for
    // Update to show the time of slot 0.
    r.menu->m_puzzleNumber = 1;
    r.menu->Update();
    EXPECT_STREQ("00:00", r.menu->m_timeTakenString);
    EXPECT_EQ(std::numeric_limits<int>::min(), r.menu->m_score);
}
