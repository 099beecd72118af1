// Head to Head on the mode kit with the real UI manager: the two players' choice and its way
// back, the rotation of types, turn screens over the puzzle, Sprint lives and Marathon clocks to
// their ends, abandon; and its menu's set-up screens, done buttons, turn and result screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "mode_kit.h"
#include "qlbackgroundwidget.h"
#include "qlheadtohead.h"
#include "qlheadtoheadmenu.h"
#include "qlmodeui.h"
#include "qlprofileui.h"
#include "qlsudoku.h"
#include "qlsudokuui.h"
#include "qlsudokuwidget.h"
#include "sudoku_fixture.h"

using namespace Tarko_lib;
using modekit::ModeKit;
using Menu = QLHeadToHeadMenu;

namespace {

// One puzzle of each kind at bank difficulty 1, a Wordsearch at 2 and a Sudoku at 3.
std::vector<qtools::BankPuzzle> Bank() {
    // The Sudoku at difficulty 1 has one blank, cell 40, so a single right entry fills its grid.
    // The one at difficulty 3 has cells 0 and 1 blank, so that after player 1's right entry there
    // is still a cell for player 2. Changing these blanks breaks the tests that run the real
    // Sudoku screen.
    return {{1, -1, 1, puzzlefixtures::sudoku(9, {40})},   {2, -1, 1, puzzlefixtures::wordsearch()},
            {3, -1, 1, puzzlefixtures::crossword(false)},  {5, -1, 1, puzzlefixtures::fitword(false)},
            {6, -1, 3, puzzlefixtures::sudoku(9, {0, 1})}, {7, -1, 2, puzzlefixtures::wordsearch()}};
}

// Two texts need a fixed wording here: 523 takes a %s, so a turn screen can be checked for the
// name put into it, and 474 is the guest's name. Other texts show as their number, such as "T514".
const std::map<int, std::string> kTexts = {{523, "T523 %s"}, {474, "GUEST"}};

// The Sudoku fixture's sprites are the base because some tests switch on the real Sudoku screen,
// whose widget is clicked through its sprites.
std::vector<std::string> Sprites() {
    std::vector<std::string> names = sudokufixture::sprites();
    for (const char* name : {"fe_keyboard_key_02", "fe_keyboard_key_03", "wii_fe_box_348"}) names.push_back(name);
    return names;
}

// Layers as the kit prints them: bottom first, each with its screens in brackets. Comparing the
// whole string also catches a layer left behind or pushed twice.
const char* const kPlay = "bg[head_to_head_bg] game[game]";
// The backdrop appears a second time, above the puzzle. With the backdrop on top of layer 2
// (counted from 0) the world draws nothing below that layer, so the puzzle stays on the stack but
// cannot be seen by the next player before continue.
const char* const kTurn = "bg[head_to_head_bg] game[game] bg[head_to_head_bg] menu[head_to_head_menu]";
const char* const kMenu = "bg[head_to_head_bg] menu[head_to_head_menu]";
const char* const kChoosing = "bg[head_to_head_bg] profile[head_to_head_profile_select]";

// Each test builds its own. Entering the mode comes last, after the mode is added and its menu
// fetched, and leaves the profile choice open for player 1; nothing about a match is set yet.
struct Rig {
    Rig() : kit(Bank(), ModeKit::kPlayerName, Sprites(), kTexts) {
        mode = kit.add<QLHeadToHead>();
        menu = mode->GetMenu();
        kit.enter();
    }
    QLProfileMenu* profiles() const { return mode->GetProfileUI()->GetMenu(); }
    // The block in which the mode leaves names, lives, times and the player on turn for the menu
    // and widgets to read. It is looked up through the active profile on each call.
    QLHeadToHeadData& data() const { return *QLProfileManager::GetActiveProfile()->GetHeadToHeadData(); }
    // The fake screen of the latest puzzle. Each deal makes another one, so call this again after
    // a puzzle change instead of keeping the pointer. Tests that set realScreens go through the
    // mode's GetPuzzleScreen instead.
    modekit::FakePuzzleScreen* screen() const { return kit.services.screen(); }
    // A button of the profile choice pressed twice: selected, then chosen.
    void pick(TUIButton* button) {
        // Both presses are worked out before the first is played, so this relies on the button
        // staying where it is once selected.
        kit.play(modekit::press(*profiles(), button) + modekit::press(*profiles(), button));
    }
    // Player 1 takes the profile ANNA, player 2 the guest: the menu opens.
    void players() {
        // Must start at player 1's choice. It may be called again after stepping back to that
        // point, as the test of the back button does.
        pick(profiles()->m_profileButton1);
        pick(profiles()->m_guestButton);
        kit.driver.run(1);
    }
    // The arrow matters for spinners: the default of 1 presses the right arrow, one entry up the
    // list.
    void press(TUIComponent* component, int arrow = 1) { kit.play(modekit::press(*menu, component, arrow)); }
    // The radio buttons in the order of the screen's component list, which is what the place
    // constants index. Fetch them again after the menu is rebuilt.
    std::vector<TUIRadioButton*> radios(TUIScreen* screen) const {
        return modekit::componentsOf<TUIRadioButton>(screen, TUI_COMPONENT_TYPE_RADIO_BUTTON);
    }
    // The players, then a match set up through the menu: the kind's screen, the radio buttons of
    // the places given (Crossword, Fitword, Sudoku, Wordsearch), done.
    void match(bool sprint, const std::vector<int>& places) {
        // A press toggles a radio button, so each place may be given once and must not be ticked
        // already; a second press would switch it off. The spinners stay on their first entries: 3
        // lives or 2:00, at difficulty 1.
        players();
        press(sprint ? menu->m_modeSprintButton : menu->m_modeMarathonButton);
        TUIScreen* screen = sprint ? menu->m_sprintScreen : menu->m_marathonScreen;
        for (int place : places) press(radios(screen)[(size_t)place]);
        press(sprint ? menu->m_sprintDoneButton : menu->m_marathonDoneButton);
    }
    // The players, then a match set up as the menu's done button does, without a frame between.
    void start(bool sprint, int mask, int livesOrSeconds) {
        // The last argument is lives for a Sprint and seconds for a Marathon. The menu's state is
        // set by hand because no done button is pressed. With no frame in between, a Marathon
        // clock is still exactly 0 on return, so tests can compare it after their own Tick calls.
        players();
        menu->m_state = QLModeMenu::kInGame;
        if (sprint) mode->OnNewSprint(livesOrSeconds, mask, 1);
        else mode->OnNewMarathon((float)livesOrSeconds, mask, 1);
        mode->OnPlay();
    }
    // The continue button of the screen the menu shows.
    void carryOn() {
        // Presses the first button that is neither back nor help, then leaves the loop at once,
        // since the press may change the screen the list came from. The press plays frames, so a
        // Marathon clock has moved a little by the time this returns.
        TUIScreen* shown = menu->GetActiveScreen();
        for (TUIButton* b : modekit::componentsOf<TUIButton>(shown, TUI_COMPONENT_TYPE_BUTTON))
            if (!b->m_bBack && !b->m_bHelp) {
                press(b);
                return;
            }
        ADD_FAILURE() << "no continue button";
    }
    // A counted mistake of the player on turn.
    void mistake() {
        // The error count must be set before the signal: the mode takes a life or adds time only
        // if the screen reports an error at that moment. The same signal with a count of 0 costs
        // nothing.
        screen()->errors = 1;
        screen()->FireInvalidEntry();
    }
    // The index is a place in the screen's component list and the cast is unchecked, so it must be
    // the place of a text. A new component ahead of it shifts the numbers used in the tests.
    std::string text(TUIScreen* screen, int index) const {
        return static_cast<TUIText*>(screen->m_componentList((int)index))->m_text.CStr();
    }
    // The backdrop's mode tells who plays what: 5 is player 1 on a Sudoku, 7 player 2 on a Sudoku,
    // 8 player 2 on a word puzzle, and 0 stands while no puzzle is in play, as on turn screens, in
    // pause and after the match.
    int backdrop() const { return kit.backdrop(mode)->GetMode(); }

    ModeKit kit;
    QLHeadToHead* mode = nullptr;
    Menu* menu = nullptr;
};

// Places of the radio buttons on a set-up screen, not type bits. Sudoku is at place 2 but has bit
// 8, and Crossword is at place 0 with bit 2.
enum { kCrossword = 0, kFitword = 1, kSudoku = 2, kWordsearch = 3 };

} // namespace

TEST(HeadToHead, ThePlayersChooseInTurnAndBackGoesOneStepBack) {
    Rig r;
    EXPECT_EQ(kChoosing, r.kit.layers());
    EXPECT_EQ(1, r.mode->GetCurrentProfileSelect());
    EXPECT_EQ(1, r.profiles()->m_headToHeadPlayerNum);
    r.pick(r.profiles()->m_profileButton1);
    r.kit.driver.run(1);
    EXPECT_EQ(2, r.mode->GetCurrentProfileSelect());
    EXPECT_STREQ("ANNA", r.data().m_player1Name);
    EXPECT_FALSE(r.profiles()->m_profileButton1->m_bEnabled) << "player 1's profile is taken";

    // Going back must also undo player 1's pick; otherwise ANNA would stay disabled for the very
    // player who had taken it.
    r.kit.play(modekit::press(*r.profiles(), r.profiles()->m_backButton));
    r.kit.driver.run(1);
    EXPECT_EQ(1, r.mode->GetCurrentProfileSelect());
    EXPECT_TRUE(r.profiles()->m_profileButton1->m_bEnabled);

    r.players();
    EXPECT_STREQ("ANNA", r.data().m_player1Name);
    EXPECT_STREQ("GUEST", r.data().m_player2Name);
    EXPECT_EQ(kMenu, r.kit.layers());
    EXPECT_TRUE(r.menu->IsOpen());
    EXPECT_EQ(r.menu->m_modeScreen, r.menu->GetActiveScreen());

    // Back from the match choice: player 2 chooses again, the guest offered again.
    r.press(static_cast<TUIButton*>(r.menu->m_modeScreen->m_componentList.Last()));
    EXPECT_EQ(kChoosing, r.kit.layers());
    EXPECT_EQ(2, r.mode->GetCurrentProfileSelect());
    EXPECT_TRUE(r.profiles()->m_guestButton->m_bEnabled);
    EXPECT_EQ(r.mode, r.kit.driver.world()->GetCurrentSubGame()) << "the menu never leaves the mode";

    // Back twice: player 1, then the front end.
    r.kit.play(modekit::press(*r.profiles(), r.profiles()->m_backButton));
    r.kit.driver.run(1);
    EXPECT_EQ(1, r.mode->GetCurrentProfileSelect());
    r.kit.play(modekit::press(*r.profiles(), r.profiles()->m_backButton));
    r.kit.driver.run(1);
    // Sub-game 0 is the front end. There is no choice before player 1's, so Back there leaves the
    // mode.
    EXPECT_EQ(0, r.kit.current());
}

TEST(HeadToHead, TheTypesTickedComeInTheirRotation) {
    struct {
        int mask;
        std::vector<int> types;
    } const cases[] = {
        {QL_PUZZLE_WORDSEARCH, {4, 4, 4}},
        {QL_PUZZLE_CROSSWORD | QL_PUZZLE_SUDOKU, {8, 2, 8, 2}},
        {15, {8, 1, 2, 4, 8}},
        {QL_PUZZLE_FITWORD | QL_PUZZLE_WORDSEARCH, {1, 4, 1}},
    };
    // The rotation runs 8, 1, 2, 4 and round again, passing over types that are not in the mask.
    // Mask 10 therefore gives 8, 2, 8, 2, and mask 5 starts at 1 and gives 1, 4, 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // A new rig for each case, so that no case goes on from the place in the rotation where
        // the one before stopped.
        Rig r;
        r.players();
        r.mode->OnNewSprint(3, c.mask, 1);
        r.mode->OnPlay();
        std::vector<int> types;
        for (size_t i = 0; i < c.types.size(); ++i) {
            types.push_back(r.mode->GetCurrentPuzzleType());
            // State 4 followed by the game-over signal is how these tests play a solved puzzle.
            // The state comes first so that it is in place when the mode hears the signal. The
            // next puzzle is dealt in the following frame, not inside the signal.
            r.screen()->state = 4;
            r.screen()->FireGameOver();
            r.kit.driver.run(1);  // the next puzzle
            r.mode->OnPlay();     // past its turn screen
        }
        EXPECT_EQ(c.types, types);
    }
}

TEST(HeadToHead, AValidEntryShowsTheTurnScreenOverThePuzzleUntilContinue) {
    Rig r;
    r.match(true, {kSudoku});
    EXPECT_EQ(kPlay, r.kit.layers());
    // The type number in this call is not the mask bit: Sudoku is type 4 here but 8 in the mask.
    // Taking the calls also empties the list, so a later check sees just what came after.
    EXPECT_EQ(std::vector<std::string>{"random type 4 difficulty 1 language 0"}, r.kit.services.takeCalls());
    EXPECT_EQ((std::vector<std::string>{"SetPuzzle 1 mode 4", "Play"}), r.kit.services.takeScreenCalls());
    EXPECT_EQ(5, r.backdrop()) << "player 1 on a Sudoku";
    EXPECT_TRUE(r.data().m_player1Active);
    EXPECT_TRUE(r.data().m_sprintMode);
    EXPECT_EQ(3, r.data().m_player1Lives);

    // Drops what the start of the match logged, so that the ids below belong to this one entry.
    r.kit.log.clear();
    r.screen()->FireValidEntry();
    EXPECT_EQ(kTurn, r.kit.layers());
    EXPECT_EQ(r.menu->m_player1CorrectScreen, r.menu->GetActiveScreen());
    EXPECT_TRUE(r.data().m_player1Active) << "written before the turn passes";
    // The turn has already passed to player 2 while the data still names player 1 as active. The
    // turn screen relies on that older value; the data catches up on continue, as checked further
    // down.
    EXPECT_EQ(1, r.mode->GetTurn());
    EXPECT_TRUE(r.mode->IsPaused());
    EXPECT_EQ(std::vector<int>{33}, r.kit.log.ids());
    EXPECT_EQ(0, r.backdrop());
    EXPECT_EQ("T523 GUEST", r.text(r.menu->m_player1CorrectScreen, 2));

    r.carryOn();
    EXPECT_EQ(kPlay, r.kit.layers());
    EXPECT_FALSE(r.mode->IsPaused());
    EXPECT_FALSE(r.data().m_player1Active);
    EXPECT_EQ(7, r.backdrop()) << "player 2 on a Sudoku";
    EXPECT_NE(std::string::npos, r.kit.log.text().find("Swap ANNA -> GUEST\n"));

    // Player 2's right entry hands back to player 1.
    r.screen()->FireValidEntry();
    EXPECT_EQ(r.menu->m_player2CorrectScreen, r.menu->GetActiveScreen());
    EXPECT_EQ("T523 ANNA", r.text(r.menu->m_player2CorrectScreen, 2));
    EXPECT_EQ(0, r.mode->GetTurn());
}

TEST(HeadToHead, AFullGridBringsTheNextPuzzleOnWhichTheOtherPlayerStarts) {
    Rig r;
    r.match(true, {kCrossword, kSudoku});
    modekit::FakePuzzleScreen* first = r.screen();
    // An entry that fills the grid is also a valid entry, but no turn screen may come up over a
    // finished puzzle. The turn stays with player 1 until the next puzzle is dealt, and only then
    // passes.
    first->gridFull = true;
    r.kit.log.clear();
    first->FireValidEntry();
    EXPECT_EQ(kPlay, r.kit.layers()) << "no turn screen";
    EXPECT_EQ(std::vector<int>{33}, r.kit.log.ids());
    EXPECT_EQ(0, r.mode->GetTurn());
    first->state = 4;
    first->FireGameOver();
    // Between the game-over signal and the next frame there is no puzzle layer at all, only the
    // backdrop.
    EXPECT_EQ("bg[head_to_head_bg]", r.kit.layers());
    EXPECT_EQ(0, r.backdrop());

    r.kit.driver.run(1);
    EXPECT_NE(first, r.screen());
    EXPECT_EQ(QL_PUZZLE_CROSSWORD, r.mode->GetCurrentPuzzleType());
    // The turn screen held back on the full grid appears now, over the new puzzle, so player 2
    // starts that one.
    EXPECT_EQ(kTurn, r.kit.layers());
    EXPECT_EQ(r.menu->m_player1CorrectScreen, r.menu->GetActiveScreen());
    EXPECT_EQ(1, r.mode->GetTurn());
    r.carryOn();
    EXPECT_EQ(kPlay, r.kit.layers());
    EXPECT_EQ(8, r.backdrop()) << "player 2 on a word puzzle";
}

TEST(HeadToHead, SprintThreeMistakesOfPlayerOneEndTheMatchAndPlayerTwoWins) {
    Rig r;
    r.match(true, {kSudoku});
    // A mistake the screen does not count (its errors already cleared) costs nothing.
    r.kit.log.clear();
    r.screen()->FireInvalidEntry();
    EXPECT_EQ(3, r.mode->GetLives(0));
    EXPECT_EQ(kPlay, r.kit.layers());
    EXPECT_EQ(std::vector<int>{33}, r.kit.log.ids());

    // Player 1's lives go 3, 2, 1, 0. A mistake in a Sprint passes the turn, so in the first two
    // rounds player 2 makes a right entry to hand it back. The third round stops early because the
    // game-over screen is up and there is no turn to pass.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // Throws away the calls made by the deal or the round before, leaving RemoveErrors as the
        // one call the mistake makes.
        r.kit.services.takeScreenCalls();
        r.mistake();
        EXPECT_EQ(3 - round, r.mode->GetLives(0));
        EXPECT_EQ(std::vector<std::string>{"RemoveErrors"}, r.kit.services.takeScreenCalls());
        if (round == 3) break;
        EXPECT_EQ(r.menu->m_player1SprintErrorScreen, r.menu->GetActiveScreen());
        EXPECT_EQ(kTurn, r.kit.layers());
        EXPECT_EQ(0, r.backdrop());
        r.carryOn();
        r.screen()->FireValidEntry();  // player 2 is right
        r.carryOn();
    }
    EXPECT_EQ(r.menu->m_sprintGameOverScreen, r.menu->GetActiveScreen());
    EXPECT_EQ(kMenu, r.kit.layers());
    EXPECT_FALSE(r.data().m_player1Winner);
    // Times mean nothing in a Sprint and must read 0, not what an earlier Marathon may have left.
    EXPECT_EQ(0, r.data().m_player1Time);
    EXPECT_EQ(0, r.data().m_player2Time);
    EXPECT_TRUE(r.menu->IsGame());

    // The puzzle is no longer heard.
    r.screen()->state = 4;
    // If the mode still listened, a solved puzzle would deal the next one and a mistake would take
    // another life, replacing the game-over screen.
    r.screen()->FireGameOver();
    r.screen()->FireInvalidEntry();
    EXPECT_EQ(kMenu, r.kit.layers());
    EXPECT_EQ(r.menu->m_sprintGameOverScreen, r.menu->GetActiveScreen());

    r.carryOn();
    EXPECT_EQ(r.menu->m_sprintResultsScreen, r.menu->GetActiveScreen());
    // On the results screen, text 2 is player 1's line, text 3 player 2's and text 5 the winner.
    // Player 2 made no mistake and keeps all 3 lives.
    EXPECT_EQ("ANNA = 0", r.text(r.menu->m_sprintResultsScreen, 2));
    EXPECT_EQ("GUEST = 3", r.text(r.menu->m_sprintResultsScreen, 3));
    EXPECT_EQ("GUEST", r.text(r.menu->m_sprintResultsScreen, 5));
    r.carryOn();
    EXPECT_EQ(r.menu->m_modeScreen, r.menu->GetActiveScreen());
}

TEST(HeadToHead, MarathonAMistakeAddsThirtySecondsAndThePlayerLosesAtTheLimit) {
    Rig r;
    r.start(false, QL_PUZZLE_SUDOKU, 120);
    EXPECT_EQ(120.0f, r.mode->GetTimeLimit());
    r.mode->Tick(95.7f);
    EXPECT_FLOAT_EQ(95.7f, r.mode->GetClock(0));
    r.mistake();
    // The penalty leaves the clock on a whole second: 95.7 and 30 make 125.7, and the fraction is
    // dropped to give 125.
    EXPECT_EQ(125.0f, r.mode->GetClock(0));
    EXPECT_EQ(0, r.mode->GetTurn()) << "the same player goes on";
    EXPECT_EQ(r.menu->m_player1MarathonErrorScreen, r.menu->GetActiveScreen());
    EXPECT_EQ("ANNA T514", r.text(r.menu->m_player1MarathonErrorScreen, 2));
    // Time left does not go below zero: 120 - 125 is shown as 0. The match is not over yet,
    // though; the error screen comes first and the limit is acted on when the clock runs again.
    EXPECT_EQ(0, r.data().m_player1Time);
    EXPECT_EQ(120, r.data().m_player2Time);

    r.kit.log.clear();
    r.carryOn();  // the frames after it run the clock
    const std::vector<int> ids = r.kit.log.ids();
    // Several frames pass after the limit is reached, and the time-up id must be logged in just
    // one of them.
    EXPECT_EQ(1, std::count(ids.begin(), ids.end(), 34));
    EXPECT_EQ(r.menu->m_marathonGameOverScreen, r.menu->GetActiveScreen());
    EXPECT_EQ(kMenu, r.kit.layers());
    EXPECT_EQ(0, r.backdrop());
    EXPECT_TRUE(r.mode->IsMatchOver());
    EXPECT_FALSE(r.data().m_player1Winner);
    r.carryOn();
    EXPECT_EQ(r.menu->m_marathonResultsScreen, r.menu->GetActiveScreen());
    EXPECT_EQ("ANNA = 0", r.text(r.menu->m_marathonResultsScreen, 2));
    EXPECT_EQ("GUEST = 120", r.text(r.menu->m_marathonResultsScreen, 3));
    EXPECT_EQ("GUEST", r.text(r.menu->m_marathonResultsScreen, 5));

    // The clock stays stopped on the results.
    const float clock = r.mode->GetClock(0);
    // Thirty frames in which a clock that still ran would move.
    r.kit.driver.run(30);
    EXPECT_EQ(clock, r.mode->GetClock(0));
}

TEST(HeadToHead, TheClockRunsOnlyForThePlayerOnTurnInPlayAndCountsDownItsLastThirtySeconds) {
    Rig r;
    r.start(false, QL_PUZZLE_SUDOKU, 120);
    r.mode->Tick(1.0f);
    EXPECT_EQ(1.0f, r.mode->GetClock(0));
    // The intro panel, then a turn screen: held.
    r.screen()->continueOpen = true;
    // With the intro panel open, this second must not count. The panel is then closed and the turn
    // passed, and the second after that falls on the turn screen and must not count either.
    r.mode->Tick(1.0f);
    r.screen()->continueOpen = false;
    r.screen()->FireValidEntry();
    r.mode->Tick(1.0f);
    EXPECT_EQ(1.0f, r.mode->GetClock(0));
    EXPECT_EQ(0.0f, r.mode->GetClock(1));
    r.carryOn();
    // Continuing plays frames, so player 2's clock has already moved by an amount the test does
    // not fix. It is taken as the base for the checks that follow.
    float clock = r.mode->GetClock(1);
    EXPECT_GT(clock, 0.0f) << "player 2's clock runs from the turn screen's end";
    r.mode->Tick(1.0f);
    EXPECT_FLOAT_EQ(clock + 1.0f, r.mode->GetClock(1));
    EXPECT_EQ(1.0f, r.mode->GetClock(0));
    // The pause menu: held until the way back.
    r.screen()->FirePause();
    EXPECT_EQ("bg[head_to_head_bg] game[game pause_menu]", r.kit.layers());
    EXPECT_EQ(0, r.backdrop());
    clock = r.mode->GetClock(1);
    r.mode->Tick(1.0f);
    EXPECT_EQ(clock, r.mode->GetClock(1));
    // The test takes the pause menu off the layer itself, then calls the mode in the order of a
    // return to play. The backdrop is back on player 2's Sudoku, 7, after ResumePuzzle.
    r.kit.driver.layer("game")->RemoveUI(r.kit.pauseMenu.get());
    r.mode->UnPause();
    r.mode->ResumePuzzle();
    EXPECT_EQ(7, r.backdrop());
    r.mode->Tick(1.0f);
    EXPECT_FLOAT_EQ(clock + 1.0f, r.mode->GetClock(1));
}

TEST(HeadToHead, TheClockTicksOverItsLastThirtyWholeSecondsAndStopsAtTheLimit) {
    Rig r;
    r.start(false, QL_PUZZLE_SUDOKU, 120);
    r.mode->Tick(80.0f);
    r.kit.log.clear();
    std::vector<float> at;
    // Steps of 0.5 are exact in a float, so the clock values can be compared without a tolerance.
    while (!r.mode->IsMatchOver()) {
        const size_t before = r.kit.log.ids().size();
        r.mode->Tick(0.5f);
        const std::vector<int> ids = r.kit.log.ids();
        // The log keeps growing, so the id at the old size is the first one this tick added. Id 35
        // is the countdown.
        if (ids.size() > before && ids[before] == 35) at.push_back(r.mode->GetClock(0));
        // Stops the test if the clock runs past the limit without ending the match, which would
        // otherwise loop on.
        ASSERT_LE(r.mode->GetClock(0), 121.0f);
    }
    std::vector<float> expected;
    // The countdown sounds when the whole seconds left change. At 89.5 there are 30.5 left, cut to
    // 30, the first tick; at 90.0 it is still 30, so nothing. The last is at 118.5 with 1.5 left,
    // cut to 1; at 119.5 the cut gives 0 and there is no tick. That makes 30 values.
    for (float t = 89.5f; t < 119.0f; t += 1.0f) expected.push_back(t);  // 30 to 1 whole seconds left
    EXPECT_EQ(expected, at);
    EXPECT_EQ(120.0f, r.mode->GetClock(0));
    EXPECT_EQ(34, r.kit.log.ids().back()) << "time up";
    EXPECT_FALSE(r.data().m_player1Winner);
    EXPECT_EQ(0, r.data().m_player1Time);
}

// The clocks reach the widgets as whole seconds, cut toward zero: a player's right entry with
// under a second left hands the other player a puzzle that takes input, and only a clock that
// has really run out holds the puzzles still.
TEST(HeadToHead, MarathonARightEntryWithUnderASecondLeftHandsOverAPuzzleThatTakesInput) {
    Rig r;
    // Set before the match starts, because it decides which kind of screen the deal creates.
    r.kit.services.realScreens = QL_PUZZLE_SUDOKU;
    r.players();
    // The same steps as start(), written out because that helper always asks for difficulty 1,
    // whose Sudoku has a single blank.
    r.menu->m_state = QLModeMenu::kInGame;
    r.mode->OnNewMarathon(120.0f, QL_PUZZLE_SUDOKU, 3);  // the Sudoku with cells 0 and 1 blank
    r.mode->OnPlay();
    QLSudokuWidget* widget = static_cast<QLSudokuUI*>(r.mode->GetPuzzleScreen()->GetUI())->GetWidget();
    QLSudoku* sudoku = widget->GetSudoku();
    // The clock is held while the intro panel is open, so it has to be clicked away before the
    // time can be moved on.
    r.kit.play("click " + sudokufixture::centre(widget->m_introContinueButtonSprite) + "\nwait 1\n");
    ASSERT_FALSE(r.mode->GetPuzzleScreen()->IsContinueScreenOpen());

    // The frames after the click have already run the clock, so the amount to add is worked out
    // from where it stands, landing on 119.4. That leaves 0.6 s, which is 0 in whole seconds.
    r.mode->Tick(119.4f - r.mode->GetClock(0));
    sudoku->EnterPenNumber(0, sudokufixture::solution(9, 0));
    EXPECT_EQ(r.menu->m_player1CorrectScreen, r.menu->GetActiveScreen());
    EXPECT_EQ(0, r.data().m_player1Time) << "0.6 s left";
    // A time left of 0 is not enough to tell that time is up, so the widget has this separate flag
    // to go by.
    EXPECT_FALSE(r.data().m_timeUp);
    r.carryOn();
    EXPECT_FALSE(r.data().m_player1Active);
    // A pencil mark shows that the widget takes input without being a pen entry, which would pass
    // the turn or, in this last blank, fill the grid.
    r.kit.play(sudokufixture::clickCell(9, 1) + "click " + sudokufixture::centre(widget->m_pencilSprite) + "\n" +
               sudokufixture::clickKey(widget, 4));
    EXPECT_TRUE(sudoku->GetPencilNumber(1, 4)) << "player 2 plays";
    EXPECT_FALSE(r.data().m_timeUp);

    // Player 2's clock runs out: now it holds.
    r.mode->Tick(200.0f);
    EXPECT_TRUE(r.mode->IsMatchOver());
    EXPECT_TRUE(r.data().m_timeUp);
    EXPECT_TRUE(r.data().m_player1Winner);
}

TEST(HeadToHead, AbandonEndsTheMatchOnTheModeScreenWithTheClockHeld) {
    Rig r;
    r.start(false, QL_PUZZLE_WORDSEARCH, 240);
    r.mode->Tick(10.0f);
    r.screen()->FirePause();
    r.kit.driver.layer("game")->RemoveUI(r.kit.pauseMenu.get());  // as the pause menu does
    r.kit.log.clear();
    // The pause menu has already left its layer, so the mode has only the puzzle to take down.
    // Leftovers of either would show in the layers checked below.
    r.mode->AbandonPuzzle();
    EXPECT_NE(std::string::npos, r.kit.log.text().find("Quit\n"));
    EXPECT_EQ(r.menu->m_modeScreen, r.menu->GetActiveScreen());
    EXPECT_EQ(r.menu->m_modeDetailsScreen, r.menu->m_activeSubScreen);
    EXPECT_EQ(kMenu, r.kit.layers());
    EXPECT_TRUE(r.menu->IsGame());
    r.kit.driver.run(20);
    // The abandoned match must not go on in the background: 20 frames later the clock still reads
    // the 10 seconds played.
    EXPECT_EQ(10.0f, r.mode->GetClock(0));

    // A new match from the mode screen, with the same two names.
    r.press(r.menu->m_modeSprintButton);
    r.press(r.radios(r.menu->m_sprintScreen)[kSudoku]);
    r.press(r.menu->m_sprintDoneButton);
    EXPECT_EQ(kPlay, r.kit.layers());
    EXPECT_EQ(QL_PUZZLE_SUDOKU, r.mode->GetCurrentPuzzleType());
    // The next match starts from the mode screen without a new profile choice, so the names have
    // to survive the abandon.
    EXPECT_STREQ("GUEST", r.data().m_player2Name);
}

TEST(HeadToHead, NoPuzzleToDealEndsTheMatchOnTheModeScreen) {
    Rig r;
    r.kit.services.exhausted = true;
    // The deal fails inside the done button's own press, so the players are back at the mode
    // screen without having seen a puzzle.
    r.match(true, {kSudoku});
    EXPECT_EQ(kMenu, r.kit.layers());
    EXPECT_EQ(r.menu->m_modeScreen, r.menu->GetActiveScreen());

    // The same after a solved puzzle.
    r.kit.services.exhausted = false;
    r.press(r.menu->m_modeSprintButton);
    // Sudoku is still ticked from the first set-up, and pressing it again would switch it off, so
    // done is pressed directly.
    r.press(r.menu->m_sprintDoneButton);
    EXPECT_EQ(kPlay, r.kit.layers());
    r.kit.services.exhausted = true;
    r.screen()->state = 4;
    r.screen()->FireGameOver();
    // The next puzzle is asked for in the frame after game over, and that is where this failure
    // turns up.
    r.kit.driver.run(1);
    EXPECT_EQ(kMenu, r.kit.layers());
    EXPECT_EQ(r.menu->m_modeScreen, r.menu->GetActiveScreen());
    EXPECT_TRUE(r.mode->IsMatchOver());
}

// The screen a Marathon's time-up leaves is kept, deaf, and goes with the next puzzle; on the
// sanitizer build a leak would show.
TEST(HeadToHead, TheScreenATimeUpLeavesGoesWithTheNextPuzzle) {
    Rig r;
    r.kit.services.realScreens = QL_PUZZLE_SUDOKU;
    r.match(false, {kSudoku});
    QLPuzzleScreen* kept = r.mode->GetPuzzleScreen();
    ASSERT_NE(nullptr, kept);
    QLSudokuWidget* widget = static_cast<QLSudokuUI*>(kept->GetUI())->GetWidget();
    // Without this click the intro panel would hold the clock, and the 200 seconds below would not
    // end the match.
    r.kit.play("click " + sudokufixture::centre(widget->m_introContinueButtonSprite) + "\nwait 1\n");
    ASSERT_FALSE(kept->IsContinueScreenOpen());
    r.mode->Tick(200.0f);
    EXPECT_TRUE(r.mode->IsMatchOver());
    // The screen is still the mode's and still registered as "game", although its layer is gone
    // from the stack. It may be replaced only when the next puzzle is dealt.
    EXPECT_EQ(kept, r.mode->GetPuzzleScreen());
    EXPECT_EQ(kept->GetUI(), r.kit.driver.ui()->FindUI("game"));
    EXPECT_EQ(kMenu, r.kit.layers());
    // Its signals no longer reach the mode.
    static_cast<QLSudokuUI*>(kept->GetUI())->GetWidget()->GetSudoku()->GameOverSignal();
    EXPECT_EQ(kMenu, r.kit.layers());

    // The first continue leaves the game-over screen, the second the results.
    r.carryOn();
    r.carryOn();
    r.press(r.menu->m_modeMarathonButton);
    r.press(r.menu->m_marathonDoneButton);
    EXPECT_EQ(kPlay, r.kit.layers());
    EXPECT_FALSE(r.mode->IsMatchOver());
    // The name "game" must now lead to the new puzzle's screen. An entry left over from the old
    // one would point to a screen that is gone.
    EXPECT_EQ(r.mode->GetPuzzleScreen()->GetUI(), r.kit.driver.ui()->FindUI("game"));
}

TEST(HeadToHead, ARealSudokuMistakeThatEndsTheSprintIsHeardOnce) {
    Rig r;
    r.kit.services.realScreens = QL_PUZZLE_SUDOKU;
    r.match(true, {kSudoku});
    QLSudoku* sudoku = static_cast<QLSudokuUI*>(r.mode->GetPuzzleScreen()->GetUI())->GetWidget()->GetSudoku();
    // Player 1 errs on every turn; player 2 passes with right entries in between.
    const int blank = 40;
    // The digit after the right one, with 9 going round to 1: 5 gives 6 and 9 gives 1. It stays
    // within 1 to 9 and is never the solution.
    const int wrong = sudokufixture::solution(9, blank) % 9 + 1;
    // Both players start with 3 lives. After two rounds each has 1, and player 1's third mistake
    // ends the match at 0 to 1. Cell 40 is the only blank, so a right entry by player 2 would fill
    // the grid instead of just passing the turn.
    for (int i = 0; i < 3; ++i) {
        r.kit.log.clear();
        // The entry goes straight to the puzzle and not through the widget, so the intro panel
        // need not be closed first.
        sudoku->EnterPenNumber(blank, wrong);
        if (i == 2) break;
        r.carryOn();
        sudoku->EnterPenNumber(blank, wrong);  // player 2's mistake: a life too
        r.carryOn();
    }
    const std::vector<int> ids = r.kit.log.ids();
    EXPECT_EQ(1, std::count(ids.begin(), ids.end(), 33));
    EXPECT_EQ(0, r.mode->GetLives(0));
    EXPECT_EQ(1, r.mode->GetLives(1));
    EXPECT_EQ(r.menu->m_sprintGameOverScreen, r.menu->GetActiveScreen());
    sudoku->GameOverSignal();
    EXPECT_EQ(kMenu, r.kit.layers());
    // The log was cleared before the last mistake, so this covers the end of the match as well as
    // the signal sent by hand above.
    EXPECT_EQ(0, countOf(r.kit.log.text(), "OnGameOver\n"));
}

// ---- The menu ----------------------------------------------------------------------------------

TEST(HeadToHeadMenu, TheSetUpScreensSendLivesOrTimeTheTypeMaskAndTheDifficulty) {
    // Each spinner step moves one entry on from the first. Four steps give 3 + 4 = 7 lives or 2:00
    // + 4 x 2:00 = 600 seconds, and two steps give difficulty 3. The mask adds the type bits:
    // Crossword 2 and Sudoku 8 make 10. The value of the other kind of match is expected to be 0.
    struct {
        bool sprint;
        int steps;            // right-arrow presses on the lives or time spinner
        int difficultySteps;  // and on the difficulty spinner
        std::vector<int> places;
        int lives;
        float limit;
        int mask, difficulty;
    } const cases[] = {
        {true, 0, 2, {kCrossword, kSudoku}, 3, 0.0f, 10, 3},
        {false, 4, 0, {kCrossword, kFitword, kSudoku, kWordsearch}, 0, 600.0f, 15, 1},
        {true, 4, 1, {kWordsearch}, 7, 0.0f, 4, 2},
        {false, 1, 0, {kFitword}, 0, 240.0f, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        Rig r;
        r.players();
        r.press(c.sprint ? r.menu->m_modeSprintButton : r.menu->m_modeMarathonButton);
        TUIScreen* screen = c.sprint ? r.menu->m_sprintScreen : r.menu->m_marathonScreen;
        for (int i = 0; i < c.steps; ++i) r.press(c.sprint ? r.menu->m_sprintSpinner : r.menu->m_marathonSpinner);
        TUISpinner* difficulty = c.sprint ? r.menu->m_sprintDifficultySpinner : r.menu->m_marathonDifficultySpinner;
        for (int i = 0; i < c.difficultySteps; ++i) r.press(difficulty);
        for (int place : c.places) r.press(r.radios(screen)[(size_t)place]);
        EXPECT_EQ(c.mask, Menu::TypeMask(screen));
        r.press(c.sprint ? r.menu->m_sprintDoneButton : r.menu->m_marathonDoneButton);
        EXPECT_TRUE(r.menu->IsGame());
        EXPECT_EQ(c.sprint, r.mode->IsSprint());
        EXPECT_EQ(c.lives, r.mode->GetLives(0));
        EXPECT_EQ(c.lives, r.mode->GetLives(1));
        EXPECT_EQ(c.limit, r.mode->GetTimeLimit());
        EXPECT_EQ(c.mask, r.mode->GetPuzzles());
        EXPECT_EQ(c.difficulty, r.mode->GetDifficulty());
        EXPECT_EQ(kPlay, r.kit.layers()) << "the first puzzle is dealt";
    }
}

TEST(HeadToHeadMenu, TheSpinnersOfferTheTablesEntries) {
    // The screens are built before the players have chosen, so the lists can be read straight
    // away.
    Rig r;
    std::vector<std::string> lives, times, difficulties;
    for (int i = 0; i < r.menu->m_sprintSpinner->m_textList.Size(); ++i)
        lives.push_back(r.menu->m_sprintSpinner->m_textList(i).CStr());
    for (int i = 0; i < r.menu->m_marathonSpinner->m_textList.Size(); ++i)
        times.push_back(r.menu->m_marathonSpinner->m_textList(i).CStr());
    for (int i = 0; i < r.menu->m_sprintDifficultySpinner->m_textList.Size(); ++i)
        difficulties.push_back(r.menu->m_sprintDifficultySpinner->m_textList(i).CStr());
    EXPECT_EQ((std::vector<std::string>{"3", "4", "5", "6", "7"}), lives);
    EXPECT_EQ((std::vector<std::string>{"2:00", "4:00", "6:00", "8:00", "10:00"}), times);
    EXPECT_EQ((std::vector<std::string>{"T37", "T39", "T41"}), difficulties);
}

TEST(HeadToHeadMenu, ADoneButtonIsEnabledWhileATypeOnItsOwnScreenIsTicked) {
    Rig r;
    r.players();
    r.press(r.menu->m_modeSprintButton);
    EXPECT_FALSE(r.menu->m_sprintDoneButton->m_bEnabled);
    r.press(r.menu->m_sprintDoneButton);
    EXPECT_TRUE(r.menu->IsOpen()) << "a disabled button starts nothing";
    EXPECT_EQ(kMenu, r.kit.layers());
    r.press(r.radios(r.menu->m_sprintScreen)[kFitword]);
    EXPECT_TRUE(r.menu->m_sprintDoneButton->m_bEnabled);
    // A second type is ticked so that the next press can switch Fitword off while one remains. The
    // button must follow the whole set: on with both, on with Sudoku alone, off with none.
    r.press(r.radios(r.menu->m_sprintScreen)[kSudoku]);
    r.kit.log.clear();
    r.press(r.radios(r.menu->m_sprintScreen)[kFitword]);
    EXPECT_EQ(9, r.kit.log.ids().back()) << "switched off";
    EXPECT_TRUE(r.menu->m_sprintDoneButton->m_bEnabled);
    r.press(r.radios(r.menu->m_sprintScreen)[kSudoku]);
    EXPECT_FALSE(r.menu->m_sprintDoneButton->m_bEnabled);
    // Left ticked on purpose: the Marathon screen must come up with nothing ticked and its done
    // button disabled, while the Sprint one stays enabled.
    r.press(r.radios(r.menu->m_sprintScreen)[kSudoku]);

    // The Marathon screen keeps its own.
    r.press(static_cast<TUIButton*>(r.menu->m_sprintScreen->m_componentList.Last()));
    r.press(r.menu->m_modeMarathonButton);
    EXPECT_FALSE(r.menu->m_marathonDoneButton->m_bEnabled);
    for (TUIRadioButton* radio : r.radios(r.menu->m_marathonScreen)) EXPECT_FALSE(radio->m_bOn);
    EXPECT_TRUE(r.menu->m_sprintDoneButton->m_bEnabled);
}

TEST(HeadToHeadMenu, TheModeScreenDescribesTheKindUnderThePointer) {
    Rig r;
    r.players();
    // The Sprint texts are shown before the pointer has touched either button.
    EXPECT_STREQ("T481", r.menu->m_modeString);
    EXPECT_STREQ("T482", r.menu->m_modeDetailsString);
    r.kit.play(modekit::hover(*r.menu, r.menu->m_modeMarathonButton));
    EXPECT_STREQ("T483", r.menu->m_modeString);
    EXPECT_STREQ("T484", r.menu->m_modeDetailsString);
    // Moves the pointer off both buttons. The text must stay with the last one highlighted and not
    // fall back to the Sprint.
    r.kit.play("point 320 20\nwait 2\n");
    EXPECT_STREQ("T484", r.menu->m_modeDetailsString) << "until the Sprint button is highlighted";
    r.kit.play(modekit::hover(*r.menu, r.menu->m_modeSprintButton));
    EXPECT_STREQ("T482", r.menu->m_modeDetailsString);
}

TEST(HeadToHeadMenu, PostGameMenuShowsTheScreenOfEachCodeWithTheMatchData) {
    Rig r;
    Menu* m = r.menu;
    EXPECT_STREQ("NO NAME 1", m->m_player1Name);
    EXPECT_STREQ("NO NAME 2", m->m_player2Name);
    EXPECT_STREQ("No Winner", m->m_winnerName);
    EXPECT_EQ("NO NAME 1 = 0", r.text(m->m_sprintResultsScreen, 2));

    // Written directly, in place of the mode, so that each value is distinct and a swapped player
    // or a mix-up of lives and times would show.
    QLHeadToHeadData& d = r.data();
    snprintf(d.m_player1Name, sizeof d.m_player1Name, "ZOE");
    snprintf(d.m_player2Name, sizeof d.m_player2Name, "MAX");
    d.m_player1Winner = false;
    d.m_player1Lives = 2;
    d.m_player2Lives = 4;
    d.m_player1Time = 30;
    d.m_player2Time = 45;
    // The order is the meaning: the place in this array is the code passed to PostGameMenu, 0 to
    // 8.
    TUIScreen* Menu::*const screens[] = {
        &Menu::m_player1CorrectScreen,     &Menu::m_player2CorrectScreen,       &Menu::m_player1SprintErrorScreen,
        &Menu::m_player2SprintErrorScreen, &Menu::m_player1MarathonErrorScreen, &Menu::m_player2MarathonErrorScreen,
        &Menu::m_sprintGameOverScreen,     &Menu::m_marathonGameOverScreen,     &Menu::m_modeScreen};
    // PostGameMenu may change screens but not the menu's state; opening the menu or marking a game
    // is left to the caller.
    const int state = m->m_state;
    for (int code = 0; code <= 8; ++code) {
        m->PostGameMenu(code);
        EXPECT_EQ(m->*screens[code], m->GetActiveScreen()) << code;
        // The mode screen, code 8, is the one that comes with a second screen for the details. The
        // others must clear it, or it would stay beside them.
        EXPECT_EQ(code == 8 ? m->m_modeDetailsScreen : nullptr, m->m_activeSubScreen) << code;
        EXPECT_EQ(state, m->m_state) << code;
    }
    EXPECT_STREQ("MAX", m->m_winnerName);
    // The Sprint results show lives and the Marathon results show time, both filled by every call
    // whatever its code.
    EXPECT_EQ("ZOE = 2", r.text(m->m_sprintResultsScreen, 2));
    EXPECT_EQ("MAX = 45", r.text(m->m_marathonResultsScreen, 3));
    // Who is named on each turn screen: the next player, or the one who erred in a Marathon.
    EXPECT_EQ("MAX", r.text(m->m_player1CorrectScreen, 3));
    EXPECT_EQ("ZOE", r.text(m->m_player2SprintErrorScreen, 4));
    EXPECT_EQ("ZOE T514", r.text(m->m_player1MarathonErrorScreen, 2));
    EXPECT_EQ("MAX T514", r.text(m->m_player2MarathonErrorScreen, 2));

    // Another code only refreshes the names and numbers.
    d.m_player1Winner = true;
    m->PostGameMenu(9);
    // Code 9 picks no screen, so the one from code 8 stays while the winner changes to ZOE.
    EXPECT_EQ(m->m_modeScreen, m->GetActiveScreen());
    EXPECT_STREQ("ZOE", m->m_winnerName);
}

TEST(HeadToHeadMenu, ALanguageChangeBuildsTheScreensAgainFromTheirDefaults) {
    Rig r;
    r.players();
    r.press(r.menu->m_modeMarathonButton);
    r.press(r.menu->m_marathonSpinner);
    r.press(r.radios(r.menu->m_marathonScreen)[kSudoku]);
    // Copies the match data into the menu, so that the names and times have something to be reset
    // from when the screens are rebuilt.
    r.menu->PostGameMenu(8);
    QLProfileManager::SetLanguage(QL_LANGUAGE_FRENCH, false, false);
    r.menu->Rebuild();
    // Every component is read through the menu again after the rebuild; a pointer kept from before
    // would belong to the old screens.
    EXPECT_EQ(0, r.menu->m_marathonSpinner->m_index);
    EXPECT_FALSE(r.radios(r.menu->m_marathonScreen)[kSudoku]->m_bOn);
    EXPECT_FALSE(r.menu->m_marathonDoneButton->m_bEnabled);
    EXPECT_STREQ("T482", r.menu->m_modeDetailsString);
    EXPECT_STREQ("NO NAME 1", r.menu->m_player1Name);
    EXPECT_EQ(0, r.menu->m_player1Time);
}

// The turn screen over the puzzle (the world draws only the top two layers) and the results.
TEST(HeadToHeadMenu, TheTurnScreenAndTheResultsAsDrawn) {
    Rig r;
    // A fixed seed, so that what is drawn at random comes out the same on every run and the images
    // can be compared.
    QLProfile::GetRandomGen().seed(7);
    r.match(true, {kSudoku});
    r.screen()->FireValidEntry();
    // Moves the pointer away from the button and lets two frames pass, so that no highlight gets
    // into the image.
    r.kit.play("point 600 20\nwait 2\n");
    EXPECT_TRUE(r.kit.driver.matchesGolden("game/headtohead_turn"));
    r.carryOn();
    // Player 2 is on turn here, after player 1's right entry above, so it is player 2 who loses
    // the three lives while player 1's right entries hand the turn back. The results therefore
    // show player 1 as the winner.
    for (int i = 0; i < 3; ++i) {
        r.mistake();
        if (r.menu->GetActiveScreen() == r.menu->m_sprintGameOverScreen) break;
        r.carryOn();
        r.screen()->FireValidEntry();
        r.carryOn();
    }
    r.carryOn();
    r.kit.play("point 600 20\nwait 2\n");
    EXPECT_EQ(r.menu->m_sprintResultsScreen, r.menu->GetActiveScreen());
    EXPECT_TRUE(r.kit.driver.matchesGolden("game/headtohead_results"));
}
